#!/usr/bin/env bash
# Fails and lists the files that clang-format would change, so the tree stays formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench fuzz -name '*.cpp' -o -name '*.h')
# One clang-format for the whole tree: a process per file spent seconds starting up.
if report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  exit 0
fi
failing=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' <<<"$report" |
  cut -d: -f1 | sort -u) || true
if [[ -z $failing ]]; then
  echo "$report"
  exit 1
fi
while IFS= read -r file; do
  echo "not formatted: $file (clang-format -i $file)"
done <<<"$failing"
exit 1
