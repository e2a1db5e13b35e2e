#!/usr/bin/env bash
# Renders every picture set as the player sees it on the largest board: each
# picture on the tile face at the smallest tile size (a 9 x 16 board in the
# default window gives tiles of about 31 px), one block per set, named, so
# that pictures too alike at that size can be found by eye.
#
#   tools/content/make_contact_sheet.sh [OUT.png] [TILE_PIXELS]
#
# Reads the baked sets under assets/resources/Tiles/ (run make_tiles.sh
# first); writes build/tiles_contact_sheet.png unless told otherwise.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/tiles_contact_sheet.png}
size=${2:-31}
res="$root/assets/resources"
face="$res/UI/tile_face.png"
font="$root/assets/fonts/Quicksand-Bold.ttf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

blocks=()
for pack in "$res"/Tiles/*/pack.json; do
  set=$(basename "$(dirname "$pack")")
  tiles=()
  # One picture per line of the set's list, in deal order.
  while read -r path; do
    name=$(basename "$path")
    tile="$work/$set-$name.png"
    convert "$face" "$res/$path.png" -gravity center -composite \
      -filter Lanczos -resize "${size}x${size}" "$tile"
    tiles+=(-label "$name" "$tile")
  done < <(python3 -c 'import json,sys; print("\n".join(json.load(open(sys.argv[1]))["paths"]))' "$pack")
  block="$work/block-$set.png"
  montage "${tiles[@]}" -font "$font" -tile 12x -geometry "${size}x${size}+14+3" -pointsize 9 \
    -background white -title "$set" "$block"
  blocks+=("$block")
done
mkdir -p "$(dirname "$out")"
convert "${blocks[@]}" -background white -append +repage -depth 8 -strip \
  -define png:exclude-chunk=date,time,tEXt,zTXt,iTXt "$out"
echo "contact sheet: $out"
