#!/usr/bin/env bash
# Bakes the tile picture sets from the Noto Color Emoji font into
# assets/resources/Tiles/<set>/, writes each set's picture list (pack.json)
# and five chooser thumbnails, and the picture-set catalogue
# assets/resources/texture_packs.json.
#
#   tools/content/make_tiles.sh EMOJI_RENDER
#
# The sets and their order come from tools/content/tiles/<set>.txt; the
# catalogue's titles and flags from the table below. Run make_ui.sh first:
# the thumbnails show the pictures on the tile face.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
render=${1:?usage: make_tiles.sh EMOJI_RENDER}
font=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
res="$root/assets/resources"
face="$res/UI/tile_face.png"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -f $face ]] || { echo "run make_ui.sh first ($face is missing)" >&2; exit 1; }

save() {
  local args=("$@")
  local dest=${args[-1]}
  unset 'args[-1]'
  convert "${args[@]}" -depth 8 -strip -define png:exclude-chunk=date,time,tEXt,zTXt,iTXt \
    -define png:compression-level=9 -define png:compression-filter=5 "$dest"
}

# set, title, enabled, unlocked. The first sets come open; the rest wait for
# a rewarded video, so unlocking has something to offer.
sets=(
  "animals|Animals|true|true"
  "fruit|Food|true|true"
  "treats|Sweets & Treats|true|true"
  "nature|Nature|false|true"
  "sport|Sport & Games|false|false"
  "travel|Travel|false|false"
  "toys|Toys & Things|false|false"
)

rm -rf "$res/Tiles"
catalogue="$work/texture_packs.json"
printf '{\n "packs": [' >"$catalogue"
first=1
for entry in "${sets[@]}"; do
  IFS='|' read -r set title enable unlocked <<<"$entry"
  list="$here/tiles/$set.txt"
  dir="$res/Tiles/$set"
  mkdir -p "$dir" "$work/$set"
  "$render" "$font" "$work/$set" <"$list"

  names=()
  while read -r name _; do
    [[ -z $name || $name == \#* ]] && continue
    names+=("$name")
    # Trimmed, fitted into 104 px and centred on a transparent 128 px square,
    # so every picture fills its tile alike.
    save "$work/$set/$name.png" -trim +repage -filter Lanczos -resize 104x104 \
      -background none -gravity center -extent 128x128 "$dir/$name.png"
  done <"$list"

  for i in 1 2 3 4 5; do
    save "$face" "$dir/${names[$((i - 1))]}.png" -gravity center -composite \
      -filter Lanczos -resize 96x96 "$dir/thumb$i.png"
  done

  {
    printf '{\n "paths": ['
    sep=""
    for name in "${names[@]}"; do
      printf '%s\n  "Tiles/%s/%s"' "$sep" "$set" "$name"
      sep=","
    done
    printf '\n ]\n}\n'
  } >"$dir/pack.json"

  ((first)) || printf ',' >>"$catalogue"
  first=0
  cat >>"$catalogue" <<JSON

  {
   "Title": "$title",
   "Count": ${#names[@]},
   "Thumb1": "Tiles/$set/thumb1",
   "Thumb2": "Tiles/$set/thumb2",
   "Thumb3": "Tiles/$set/thumb3",
   "Thumb4": "Tiles/$set/thumb4",
   "Thumb5": "Tiles/$set/thumb5",
   "Textures": "Tiles/$set/pack",
   "Enable": $enable,
   "Editable": true,
   "Unlocked": $unlocked
  }
JSON
  echo "$set: ${#names[@]} pictures"
done
printf ' ]\n}\n' >>"$catalogue"
cp "$catalogue" "$res/texture_packs.json"
