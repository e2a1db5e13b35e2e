#!/usr/bin/env bash
# Paints the board backgrounds (1080 x 1920 JPEG, portrait) and their chooser
# thumbnails into assets/resources/Backgrounds/, and writes the background
# catalogue assets/resources/backgrounds.json.
#
#   tools/content/make_backgrounds.sh
#
# Each background is a soft gradient with a quiet pattern, so the tiles stay
# the brightest thing on screen. Patterns that scatter shapes draw them from
# a fixed seed: rerunning gives the same pictures.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
res="$root/assets/resources"
out="$res/Backgrounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"
W=1080
H=1920

# scatter SEED COUNT RMIN RMAX COLOUR: draw arguments for soft round spots.
scatter() {
  awk -v seed="$1" -v n="$2" -v rmin="$3" -v rmax="$4" -v w="$W" -v h="$H" 'BEGIN {
    srand(seed)
    for (i = 0; i < n; i++) {
      x = rand() * w; y = rand() * h; r = rmin + rand() * (rmax - rmin)
      printf "circle %.0f,%.0f %.0f,%.0f\n", x, y, x + r, y
    }
  }'
}

# spots OUT SEED COUNT RMIN RMAX FILL BLUR: a layer of blurred spots.
spots() {
  local args=()
  while read -r shape; do args+=(-draw "$shape"); done < <(scatter "$2" "$3" "$4" "$5")
  convert -size ${W}x${H} xc:none -fill "$6" "${args[@]}" -blur "0x$7" "$1"
}

# stars OUT SEED COUNT: small sharp twinkles for the night sky.
stars() {
  local args=()
  while read -r shape; do args+=(-draw "$shape"); done < <(scatter "$2" "$3" 1 4)
  convert -size ${W}x${H} xc:none -fill 'rgba(255,255,240,0.85)' "${args[@]}" -blur 0x0.6 "$1"
}

gradient() { convert -size ${W}x${H} gradient:"$1"-"$2" "$3"; }

# Thumbnails are PNG, which keeps their small gradients free of JPEG blocks.
png() {
  local args=("$@")
  local dest=${args[-1]}
  unset 'args[-1]'
  convert "${args[@]}" -alpha off -depth 8 -strip -define png:exclude-chunk=date,time,tEXt,zTXt,iTXt \
    -define png:compression-level=9 -define png:compression-filter=5 "$dest"
}

# The full-size pictures are JPEG: shown at start-up, they decode several
# times faster than the same picture as PNG, and soft gradients hide JPEG's losses.
jpeg() {
  convert "$1" -alpha off -strip -sampling-factor 4:2:0 -quality 88 "$2"
}

finish() {
  local base=$1 id=$2
  jpeg "$base" "$out/$id.jpg"
  png "$base" -resize 216x384 "$out/${id}_thumb.png"
}

# 01 meadow morning: sky blue into mint with floating light.
gradient '#BDE6FF' '#CFF5DC' "$work/g.png"
spots "$work/s.png" 11 26 30 140 'rgba(255,255,255,0.35)' 18
convert "$work/g.png" "$work/s.png" -composite "$work/b.png" && finish "$work/b.png" background01

# 02 peach sunset: peach into rose with a low warm sun and rays.
gradient '#FFD9B0' '#F7A6B8' "$work/g.png"
rays=()
for a in $(seq -80 20 80); do
  rays+=(-draw "$(awk -v a="$a" 'BEGIN { r = 2600; t1 = (a - 5 - 90) * 3.14159265 / 180; t2 = (a + 5 - 90) * 3.14159265 / 180;
    printf "polygon 540,1500 %.0f,%.0f %.0f,%.0f", 540 + r * cos(t1), 1500 + r * sin(t1), 540 + r * cos(t2), 1500 + r * sin(t2) }')")
done
convert -size ${W}x${H} xc:none -fill 'rgba(255,255,255,0.12)' "${rays[@]}" -blur 0x6 "$work/r.png"
convert -size ${W}x${H} xc:none -fill 'rgba(255,240,200,0.55)' -draw 'circle 540,1500 540,1260' -blur 0x40 "$work/sun.png"
convert "$work/g.png" "$work/r.png" -composite "$work/sun.png" -composite "$work/b.png" && finish "$work/b.png" background02

# 03 lavender: lilac with a quiet grid of dots.
gradient '#E6D8FF' '#C7B5F2' "$work/g.png"
dots=()
for y in $(seq 60 120 1900); do
  for x in $(seq 60 120 1080); do
    off=$(((y / 120) % 2 * 60))
    dots+=(-draw "circle $((x + off)),$y $((x + off + 9)),$y")
  done
done
convert -size ${W}x${H} xc:none -fill 'rgba(255,255,255,0.35)' "${dots[@]}" "$work/d.png"
convert "$work/g.png" "$work/d.png" -composite "$work/b.png" && finish "$work/b.png" background03

# 04 lagoon: turquoise into deep blue with soft wave bands.
gradient '#9FF0E6' '#3E8FD8' "$work/g.png"
waves=()
for y0 in $(seq 120 220 1900); do
  while read -r seg; do waves+=(-draw "$seg"); done < <(awk -v y0="$y0" 'BEGIN {
    for (x = -20; x < 1100; x += 10)
      printf "line %d,%.1f %d,%.1f\n", x, y0 + 28 * sin(x / 90.0 + y0 / 50.0), x + 10, y0 + 28 * sin((x + 10) / 90.0 + y0 / 50.0) }')
done
convert -size ${W}x${H} xc:none -stroke 'rgba(255,255,255,0.22)' -strokewidth 14 "${waves[@]}" -blur 0x3 "$work/w.png"
convert "$work/g.png" "$work/w.png" -composite "$work/b.png" && finish "$work/b.png" background04

# 05 candy: pink with broad diagonal stripes.
gradient '#FFD6E8' '#FFB3D1' "$work/g.png"
stripes=()
for x in $(seq -2000 160 1100); do
  stripes+=(-draw "polygon $x,0 $((x + 70)),0 $((x + 70 + 1920)),1920 $((x + 1920)),1920")
done
convert -size ${W}x${H} xc:none -fill 'rgba(255,255,255,0.22)' "${stripes[@]}" -blur 0x2 "$work/s.png"
convert "$work/g.png" "$work/s.png" -composite "$work/b.png" && finish "$work/b.png" background05

# 06 forest glade: fresh green into deep green with dappled light.
gradient '#D8F5B0' '#6FBF73' "$work/g.png"
spots "$work/s.png" 66 34 30 100 'rgba(255,255,210,0.30)' 24
spots "$work/t.png" 67 10 160 300 'rgba(40,110,60,0.16)' 60
convert "$work/g.png" "$work/t.png" -composite "$work/s.png" -composite "$work/b.png" && finish "$work/b.png" background06

# 07 starry night: navy into violet with stars and a moon glow.
gradient '#1B2459' '#5B3D8F' "$work/g.png"
stars "$work/s.png" 77 260
convert -size ${W}x${H} xc:none -fill 'rgba(255,250,220,0.40)' -draw 'circle 820,300 820,160' -blur 0x50 "$work/m.png"
convert "$work/g.png" "$work/m.png" -composite "$work/s.png" -composite "$work/b.png" && finish "$work/b.png" background07

# 08 lemonade: lemon into tangerine with polka dots.
gradient '#FFF3A8' '#FFC46B' "$work/g.png"
dots=()
for y in $(seq 0 150 1950); do
  for x in $(seq 0 150 1100); do
    off=$(((y / 150) % 2 * 75))
    dots+=(-draw "circle $((x + off)),$y $((x + off + 26)),$y")
  done
done
convert -size ${W}x${H} xc:none -fill 'rgba(255,255,255,0.30)' "${dots[@]}" "$work/d.png"
convert "$work/g.png" "$work/d.png" -composite "$work/b.png" && finish "$work/b.png" background08

# 09 aurora: dark teal night with soft green and pink veils.
gradient '#0F3443' '#1E5A6B' "$work/g.png"
convert -size ${W}x${H} xc:none -fill 'rgba(120,255,190,0.35)' -draw 'ellipse 300,600 520,160 0,360' \
  -fill 'rgba(255,140,220,0.25)' -draw 'ellipse 780,900 480,140 0,360' \
  -fill 'rgba(120,220,255,0.25)' -draw 'ellipse 420,1300 600,170 0,360' -blur 0x70 "$work/a.png"
stars "$work/s.png" 99 120
convert "$work/g.png" "$work/a.png" -composite "$work/s.png" -composite "$work/b.png" && finish "$work/b.png" background09

# 10 cocoa: warm caramel with a diamond quilt.
gradient '#F5DEC0' '#D9A877' "$work/g.png"
quilt=()
for x in $(seq -1920 140 1100); do
  quilt+=(-draw "line $x,0 $((x + 1920)),1920" -draw "line $((x + 1920)),0 $x,1920")
done
convert -size ${W}x${H} xc:none -stroke 'rgba(255,255,255,0.28)' -strokewidth 5 "${quilt[@]}" "$work/q.png"
convert "$work/g.png" "$work/q.png" -composite "$work/b.png" && finish "$work/b.png" background10

# The catalogue: the first three come unlocked, background01 is chosen.
{
  printf '{\n "dataList": ['
  sep=""
  for i in 01 02 03 04 05 06 07 08 09 10; do
    unlocked=false
    [[ $i == 01 || $i == 02 || $i == 03 ]] && unlocked=true
    selected=false
    [[ $i == 01 ]] && selected=true
    printf '%s\n  {\n   "Id": "background%s",\n   "ThumbImage": "Backgrounds/background%s_thumb",\n   "Image": "Backgrounds/background%s",\n   "Selected": %s,\n   "Unlocked": %s\n  }' \
      "$sep" "$i" "$i" "$i" "$selected" "$unlocked"
    sep=","
  done
  printf '\n ]\n}\n'
} >"$res/backgrounds.json"
echo "backgrounds written to $out"
