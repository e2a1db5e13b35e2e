#!/usr/bin/env bash
# check-catalogue.sh passes a complete catalogue and fails one with an untranslated,
# a fuzzy or a stale text.
set -euo pipefail
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
header='msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"
'
printf '%s\nmsgid "PLAY"\nmsgstr ""\n\nmsgid "Level {0}"\nmsgstr ""\n' "$header" >"$dir/t.pot"
printf '%s\nmsgid "PLAY"\nmsgstr "SPIELEN"\n\nmsgid "Level {0}"\nmsgstr "Level {0}"\n' "$header" >"$dir/complete.po"
printf '%s\nmsgid "PLAY"\nmsgstr "SPIELEN"\n\nmsgid "Level {0}"\nmsgstr ""\n' "$header" >"$dir/untranslated.po"
printf '%s\nmsgid "PLAY"\nmsgstr "SPIELEN"\n\n#, fuzzy\nmsgid "Level {0}"\nmsgstr "Stufe {0}"\n' "$header" >"$dir/fuzzy.po"
cat "$dir/complete.po" >"$dir/stale.po"
printf '\nmsgid "GONE"\nmsgstr "WEG"\n' >>"$dir/stale.po"

"$check" "$dir/t.pot" "$dir/complete.po" 2>/dev/null || { echo "complete catalogue refused"; exit 1; }
for bad in untranslated fuzzy stale; do
  if "$check" "$dir/t.pot" "$dir/$bad.po" 2>"$dir/err"; then
    echo "$bad catalogue passed"
    exit 1
  fi
  grep -q "$bad" "$dir/err" || { echo "$bad not named:"; cat "$dir/err"; exit 1; }
done
