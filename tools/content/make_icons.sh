#!/usr/bin/env bash
# Makes the desktop icons of the installed game, in the hicolor theme's sizes,
# from the game's own app icon (assets/resources/UI/app_icon.png, drawn by
# make_ui.sh): packaging/icons/NxN/zunder.png.
#
#   tools/content/make_icons.sh
#
# Rerunning gives the same files (no time stamps or comments in the PNGs).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source="$root/assets/resources/UI/app_icon.png"
out="$root/packaging/icons"

for size in 16 24 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}"
  /usr/bin/convert "$source" -filter Lanczos -resize "${size}x${size}" -depth 8 -strip \
    -define png:exclude-chunk=date,time,tEXt,zTXt,iTXt -define png:compression-level=9 \
    "$out/${size}x${size}/zunder.png"
done
