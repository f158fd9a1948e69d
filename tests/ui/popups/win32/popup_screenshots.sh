#!/usr/bin/env bash
# Screenshots of every popup under Wine and Xvfb, in English and in Chinese,
# at 100 % and 150 % (or the scales given).
#   tests/ui/popups/win32/popup_screenshots.sh <windows build dir> [output dir] [scale ...]
# Output: <output dir>/popup_<scale>_<lang>_<popup>.png (default build/windows/screenshots).
# Needs: xvfb (with xwininfo), imagemagick (import), fonts-wqy-microhei (CJK text).
set -euo pipefail
build="$(cd "$1" && pwd)"; out="${2:-$build/screenshots}"; shift $(( $# >= 2 ? 2 : 1 ))
scales=("$@"); [ ${#scales[@]} -eq 0 ] && scales=(100 150)
exe="$build/tests/ui/popups/win32/popup_gallery.exe"
[ -f "$exe" ] || { echo "build popup_gallery first: $exe" >&2; exit 1; }
mkdir -p "$out"
. "$(dirname "$0")/../../../../cmake/wine-prefix.sh"
. "$(dirname "$0")/../../../../cmake/virtual-display.sh"
prefix="$build/gallery-wineprefix"
pos_wine_prefix "$prefix"

# The gallery's owner window comes up first; the popup opens over it (the
# progress window in its place) and has painted SHOT_DELAY seconds later.
shoot() {  # scale lang popup
  SHOT_DELAY="${SHOT_DELAY:-3}" pos_window_shot "$out/popup_$1_$2_$3.png" "Popup gallery" -- \
    "$exe" --popup "$3" --lang "$2" --quit-after 30000
}

# One virtual screen for the whole run; the Wine server stays up between the
# shots of one scale.
pos_virtual_display 1600x1100

for scale in "${scales[@]}"; do
  pos_wine_prefix "$prefix" "$scale"
  wineserver -p 60
  for popup in msg net ble info usb progress; do
    for lang in en cn; do
      shoot "$scale" "$lang" "$popup"
    done
  done
done
