#!/usr/bin/env bash
# Screenshots of the toolkit gallery under Wine and Xvfb, at each scale given
# (percent; default 100 and 150), of the settings page, the settings page
# with the message popup, and the installing page.
#   tests/toolkit/win32/gallery.sh <windows build dir> <output dir> [scale ...]
# Needs: xvfb, imagemagick (import), fonts-wqy-microhei (CJK text).
set -euo pipefail
build="$(cd "$1" && pwd)"; out="$2"; shift 2
scales=("$@"); [ ${#scales[@]} -eq 0 ] && scales=(100 150)
exe="$build/tests/toolkit/win32/toolkit_gallery.exe"
[ -f "$exe" ] || { echo "build toolkit_gallery first: $exe" >&2; exit 1; }
mkdir -p "$out"
export WINEPREFIX="$build/gallery-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1 || true; wineserver -w || true; }
# "宋体" (SimSun) is drawn with the CJK font Debian has.
for face in "宋体" "SimSun"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
done

shoot() {  # scale name args...
  local scale="$1" name="$2"; shift 2
  xvfb-run -a -s "-screen 0 1600x1100x24" bash -c '
    wine "$0" "${@:2}" --quit-after 9000 & app=$!
    sleep 6; import -window root "$1"; wait $app' "$exe" "$out/gallery_${scale}_${name}.png" "$@"
  echo "$out/gallery_${scale}_${name}.png"
}

for scale in "${scales[@]}"; do
  wineserver -k 2>/dev/null || true
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * scale / 100)) /f >/dev/null 2>&1
  wineserver -w || true
  shoot "$scale" settings --page 0
  shoot "$scale" message --page 0 --popup
  shoot "$scale" installing --page 1 --lang cn
done
