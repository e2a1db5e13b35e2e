#!/usr/bin/env bash
# Times a cold build of the committed HEAD as CI meets it: a fresh clone, no
# ccache, two cores, -j 2. Prints the wall and CPU seconds of configure plus
# build, then the compile units and links that took the most CPU.
# Usage: scripts/cold-build-time.sh [CPUS] [COUNT]   (CPUS for taskset, default 0,1)
set -euo pipefail
cpus=${1:-0,1}
count=${2:-15}
top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
head=$(git -C "$top" rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git clone -q --no-checkout "$top" "$work/tree"
git -C "$work/tree" checkout -q "$head"

# Stands where ccache would: runs the compiler or linker and notes its CPU time.
cat >"$work/timed" <<'TIMED'
#!/usr/bin/env bash
out=
prev=
for arg in "$@"; do
  [[ $prev == -o ]] && out=$arg
  prev=$arg
done
TIMEFORMAT="%U %S $out"
{ time "$@" 2>&3; } 3>&2 2>>"$ZUNDER_UNIT_LOG"
TIMED
chmod +x "$work/timed"

export CCACHE_DISABLE=1 ZUNDER_UNIT_LOG="$work/units.log"
cd "$work/tree"
TIMEFORMAT='wall %R s, user %U s, sys %S s'
time {
  taskset -c "$cpus" cmake --preset default -DCCACHE_PROGRAM="$work/timed" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$work/timed" >/dev/null
  taskset -c "$cpus" cmake --build --preset default -j 2 >/dev/null
}
echo "slowest of $(wc -l <"$ZUNDER_UNIT_LOG") compiles and links (CPU seconds):"
awk '{ printf "%7.1f  %s\n", $1 + $2, $3 }' "$ZUNDER_UNIT_LOG" | sort -rn | head -n "$count"
