#!/usr/bin/env bash
# Fails when a language's catalogue is not complete against the template: a text left
# untranslated or marked fuzzy, or one the game no longer shows (stale).
# Usage: check-catalogue.sh TEMPLATE.pot LANG.po
set -euo pipefail
pot=$1
po=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
msgfmt --check --output-file=/dev/null "$po"
msgmerge --quiet --no-fuzzy-matching --no-wrap "$po" "$pot" -o "$tmp/merged.po"
status=0
report() {
  local what=$1
  shift
  local found
  found=$(msgattrib "$@" --no-wrap "$tmp/merged.po" | grep -E '^(#~ )?msgid "[^"]' || true)
  if [[ -n $found ]]; then
    echo "$po: $what:" >&2
    echo "$found" >&2
    status=1
  fi
}
report "untranslated" --untranslated --no-obsolete
report "fuzzy" --only-fuzzy --no-obsolete
report "stale (no longer in the game)" --only-obsolete
exit $status
