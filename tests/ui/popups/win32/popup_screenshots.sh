#!/usr/bin/env bash
# Screenshots of every popup under Wine and Xvfb, at 100 % and 150 % (or the
# scales given), in English, and at 100 % in Chinese; the command line's
# progress window in Chinese at every scale.
#   tests/ui/popups/win32/popup_screenshots.sh <windows build dir> [output dir] [scale ...]
# Output: <output dir>/popup_<scale>_<lang>_<popup>.png (default build/windows/screenshots).
# Needs: xvfb, imagemagick (import), fonts-wqy-microhei (CJK text).
set -euo pipefail
build="$(cd "$1" && pwd)"; out="${2:-$build/screenshots}"; shift $(( $# >= 2 ? 2 : 1 ))
scales=("$@"); [ ${#scales[@]} -eq 0 ] && scales=(100 150)
exe="$build/tests/ui/popups/win32/popup_gallery.exe"
[ -f "$exe" ] || { echo "build popup_gallery first: $exe" >&2; exit 1; }
mkdir -p "$out"
export WINEPREFIX="$build/gallery-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1 || true; wineserver -w || true; }
for face in "宋体" "SimSun" "微软雅黑" "Microsoft YaHei"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1 || true
done

shoot() {  # scale lang popup
  local file="$out/popup_$1_$2_$3.png" attempt
  # The first window of a fresh prefix can fail to come up while Wine is
  # still setting the prefix up: one more try before the step fails.
  for attempt in 1 2; do
    if xvfb-run -a -s "-screen 0 1600x1100x24" bash -c '
      wine "$0" --popup "$2" --lang "$3" --quit-after 11000 & app=$!
      sleep 8; import -window root "$1"; wait $app' "$exe" "$file" "$3" "$2"; then
      echo "$file"
      return 0
    fi
    echo "popup gallery: $3 ($2, $1 %) failed on attempt $attempt" >&2
  done
  return 1
}

for scale in "${scales[@]}"; do
  wineserver -k 2>/dev/null || true
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale / 100)) /f >/dev/null 2>&1 || true
  wineserver -w || true
  wine cmd /c exit >/dev/null 2>&1 || true  # a warm start for the first shot
  for popup in msg net ble info usb progress; do
    shoot "$scale" en "$popup"
    [ "$scale" = 100 ] || [ "$popup" = progress ] && shoot "$scale" cn "$popup"
  done
done
wineserver -k 2>/dev/null || true
