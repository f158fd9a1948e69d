# Sourced by the scripts that take many pictures of this build's windows
# under Wine, after cmake/wine-prefix.sh: one virtual screen (Xvfb) for the
# whole run, and a picture of the screen once a program's window is up.
#   . cmake/wine-prefix.sh; . cmake/virtual-display.sh
#   pos_virtual_display <width>x<height> [Xvfb option ...]
#   pos_window_shot <png> <window title> <import option ...> -- <exe> [argument ...]
# On exit the screen and the Wine server of the selected prefix go.

pos_virtual_display() {
  local size="$1" number_file; shift
  number_file="$(mktemp)"
  # Xvfb picks a free display number and writes it once it listens.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$number_file" >/dev/null 2>&1 &
  pos_xvfb_pid=$!
  trap 'wineserver -k 2>/dev/null || true; kill $pos_xvfb_pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    kill -0 "$pos_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$number_file" ] || { rm -f "$number_file"; echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
  rm -f "$number_file"
}

# Starts the program under Wine, waits (up to 30 s) for its window of that
# title, lets it paint (SHOT_DELAY seconds, default 2), saves the screen and
# ends the program. The first window of a fresh prefix can fail to come up
# while Wine is still setting the prefix up: one more try before it fails.
pos_window_shot() {
  local png="$1" title="$2"; shift 2
  local import_options=()
  while [ "$1" != "--" ]; do import_options+=("$1"); shift; done
  shift
  local attempt app up
  rm -f "$png"
  for attempt in 1 2; do
    wine "$@" & app=$! up=""
    for _ in $(seq 60); do
      xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\"" && { up=1; break; }
      kill -0 $app 2>/dev/null || break
      sleep 0.5
    done
    if [ -n "$up" ]; then
      sleep "${SHOT_DELAY:-2}"
      # A program that ended before the picture failed to show its window.
      if kill -0 $app 2>/dev/null; then
        import -window root "${import_options[@]}" "$png" || up=""
      else
        up=""
      fi
    fi
    kill $app 2>/dev/null || true; wait $app 2>/dev/null || true
    [ -n "$up" ] && [ -s "$png" ] && { echo "$png"; return 0; }
    echo "no window \"$title\" from $(basename "$1") ${*:2} (attempt $attempt)" >&2
  done
  return 1
}
