#!/usr/bin/env bash
# Screenshots of the skin under Wine and Xvfb, at each scale given (percent;
# default 100 and 150): the settings page, the installing page with log
# lines, both in English and Chinese, each popup layout in both languages,
# and the stress views (long Chinese names, hundreds of ports).
#   tests/toolkit/win32/gallery.sh <windows build dir> <output dir> [scale ...]
# SHOTS="name ..." limits the run to some of the views below.
# Needs: xvfb (with xwininfo), imagemagick (import), fonts-wqy-microhei (CJK text).
set -euo pipefail
build="$(cd "$1" && pwd)"; out="$2"; shift 2
scales=("$@"); [ ${#scales[@]} -eq 0 ] && scales=(100 150)
exe="$build/tests/toolkit/win32/toolkit_gallery.exe"
[ -f "$exe" ] || { echo "build toolkit_gallery first: $exe" >&2; exit 1; }
mkdir -p "$out"
. "$(dirname "$0")/../../../cmake/wine-prefix.sh"
. "$(dirname "$0")/../../../cmake/virtual-display.sh"
prefix="$build/gallery-wineprefix"
pos_wine_prefix "$prefix"

# name: gallery arguments
views=(
  "settings:--page 0"
  "settings_cn:--page 0 --lang cn"
  "installing:--page 1"
  "installing_cn:--page 1 --lang cn"
  "stress_settings:--page 0 --lang cn --stress"
  "stress_finished:--page 1 --lang cn --stress"
)
for popup in msg addnet ble info usb; do
  views+=("popup_${popup}:--popup $popup" "popup_${popup}_cn:--popup $popup --lang cn")
done
views+=("stress_popup_msg:--popup msg --lang cn --stress" "stress_popup_usb:--popup usb --lang cn --stress")
# Keyboard focus after the first Tab, and after two.
views+=("focus_settings:--page 0 --tab 1" "focus_popup_addnet:--popup addnet --tab 2")

wanted() {  # name
  [ -z "${SHOTS:-}" ] && return 0
  for s in $SHOTS; do [ "$s" = "$1" ] && return 0; done
  return 1
}

shoot() {  # scale name args...
  local scale="$1" name="$2"; shift 2
  # Wait for the window (and its popup), then for the first paints.
  local title="Toolkit gallery"; case " $* " in *" --popup "*) title="Popup" ;; esac
  # The screen around the window is left out.
  local w=$((800 * scale / 100 + 120)) h=$((600 * scale / 100 + 80))
  pos_window_shot "$out/gallery_${scale}_${name}.png" "$title" \
    -crop "${w}x${h}+$(((screen_w - w) / 2))+$(((screen_h - h) / 2))" +repage -- "$exe" "$@" --quit-after 30000
}

# One virtual screen for the whole run; the Wine server stays up between shots.
screen_w=2200 screen_h=1500
pos_virtual_display "${screen_w}x${screen_h}" -wr

for scale in "${scales[@]}"; do
  pos_wine_prefix "$prefix" "$scale"
  wineserver -p 60
  for view in "${views[@]}"; do
    name="${view%%:*}"; args="${view#*:}"
    wanted "$name" || continue
    # shellcheck disable=SC2086
    shoot "$scale" "$name" $args
  done
done
