#!/usr/bin/env bash
# Draws the skin's pictures (banner, shadow, caption buttons, check boxes,
# busy animation) into skin/ at 100 % and 200 %, and the program's icon
# (16 to 256 px) into src/product/app.ico.
#   scripts/skinart.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset host >/dev/null
cmake --build --preset host --target skinart
build/host/tools/skinart/skinart skin
build/host/tools/skinart/skinart --icon src/product/app.ico
