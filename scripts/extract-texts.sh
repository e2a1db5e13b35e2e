#!/usr/bin/env bash
# Writes the template of every text a player sees (zunder.pot): the code's marked texts
# (TextId, Tr, TrContext, TrPlural, a label's SetPluralText), the scene data's label
# texts, the desktop entry's and the AppStream description's.
# Usage: extract-texts.sh SOURCE_DIR OUTPUT.pot
set -euo pipefail
src=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$src" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) >"$tmp/files"
# Scene data: the strings under the keys that hold texts a player reads, written as
# marked C strings so xgettext reads them as it reads the code. Texts without a letter
# (numbers, "+", "00:00") are not for translating.
# The picture sets' names ("Title") are shown on their rows too.
keys='["text","notifyTitle","notifyContent","skipCaption","stepCaption","descriptions","Title"]'
(cd "$src" && find assets/scene assets/resources/texture_packs.json -name '*.json' | LC_ALL=C sort) |
  while read -r json; do
    jq -r --argjson keys "$keys" \
      'paths(strings) as $p | select([$p[] | strings] | last | IN($keys[])) | getpath($p) | @json' \
      "$src/$json" | grep '[A-Za-z]' | sed -E 's/^(.*)$/TextId(\1);/' || true
  done >"$tmp/scene.cpp"

xgettext --language=C++ --from-code=UTF-8 --no-location --sort-output --no-wrap \
  --keyword= --keyword=TextId --keyword=Tr --keyword=TrContext:1c,2 --keyword=TrPlural:1,2 \
  --keyword=SetPluralText:1,2 \
  --package-name=zunder --msgid-bugs-address=zunder@example.org \
  --directory="$src" --files-from="$tmp/files" -o "$tmp/code.pot"
xgettext --language=C++ --from-code=UTF-8 --no-location --sort-output --no-wrap \
  --keyword= --keyword=TextId -o "$tmp/scene.pot" "$tmp/scene.cpp"
# The desktop entry and the AppStream description, which msgfmt translates at build time.
xgettext --language=Desktop --no-location --sort-output --no-wrap -o "$tmp/desktop.pot" \
  "$src/packaging/org.zunder.Zunder.desktop"
xgettext --its=/usr/share/gettext/its/metainfo.its --no-location --sort-output --no-wrap \
  -o "$tmp/metainfo.pot" "$src/packaging/org.zunder.Zunder.metainfo.xml.in"
# xgettext writes nothing when it finds no text.
pots=()
for pot in "$tmp/code.pot" "$tmp/scene.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot"; do [[ -s $pot ]] && pots+=("$pot"); done
msgcat --use-first --sort-output --no-wrap "${pots[@]}" -o "$out"
# The template's header says when it was made; the build compares its texts only.
# Its texts are UTF-8, and English's plural rule lets the pseudo-language be made of it.
sed -i -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' \
  -e 's/^"Plural-Forms: .*"$/"Plural-Forms: nplurals=2; plural=(n != 1);\\n"/' "$out"
