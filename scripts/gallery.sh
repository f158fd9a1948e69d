#!/usr/bin/env bash
# Screenshots of the skin (main window pages and every popup) under Wine and
# Xvfb (100 % and 150 % scale unless other scales are given), saved as PNG
# files in OUT_DIR. SHOTS="settings popup_msg ..." takes only those views.
#   scripts/gallery.sh OUT_DIR [scale ...]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(mkdir -p "$1" && cd "$1" && pwd)"; shift
scripts/install-deps.sh
extra=()
for p in imagemagick fonts-wqy-microhei x11-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || extra+=("$p")
done
if [ ${#extra[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${extra[@]}"
fi
cmake --preset windows
cmake --build --preset windows -j "${JOBS:-$(nproc)}" --target toolkit_gallery
tests/toolkit/win32/gallery.sh build/windows "$out" "$@"
