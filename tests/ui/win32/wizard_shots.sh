#!/usr/bin/env bash
# Screenshots of the wizard under Wine and Xvfb at each scale given (percent;
# default 100 and 150): the settings page as the product exe starts it, and
# the installing page after a finished install (wizard_shot.exe --page 1).
#   tests/ui/win32/wizard_shots.sh <windows build dir> [output dir] [scale ...]
# The output dir defaults to <build>/screenshots.
# Needs: xvfb, imagemagick (import), fonts-wqy-microhei (CJK text).
set -euo pipefail
build="$(cd "$1" && pwd)"; out="${2:-$build/screenshots}"; shift $(( $# >= 2 ? 2 : 1 ))
scales=("$@"); [ ${#scales[@]} -eq 0 ] && scales=(100 150)
product="$build/src/product/PosPrinterSetup.exe"
shot="$build/tests/ui/win32/wizard_shot.exe"
for exe in "$product" "$shot"; do
  [ -f "$exe" ] || { echo "build it first: $exe" >&2; exit 1; }
done
mkdir -p "$out"
. "$(dirname "$0")/../../../cmake/wine-prefix.sh"
pos_wine_prefix "$build/wizard-wineprefix"

shoot() {  # scale name exe args...
  local scale="$1" name="$2" exe="$3"; shift 3
  local png="$out/wizard_${scale}_${name}.png"
  xvfb-run -a -s "-screen 0 1600x1100x24" bash -c '
    wine "$0" "${@:2}" & app=$!
    sleep 8; import -window root "$1"
    wineserver -k 2>/dev/null || true; wait $app 2>/dev/null || true' "$exe" "$png" "$@"
  [ -s "$png" ] || { echo "no screenshot: $png" >&2; exit 1; }
  echo "$png"
}

for scale in "${scales[@]}"; do
  pos_wine_prefix "$build/wizard-wineprefix" "$scale"
  shoot "$scale" settings "$product"
  shoot "$scale" installing "$shot" --page 1 --quit-after 12000
done
