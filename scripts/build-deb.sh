#!/usr/bin/env bash
# Builds the Debian packages (zunder and zunder-dbgsym) from the source package
# in debian/, in a scratch copy of this checkout's files, and leaves the .deb,
# .changes and .buildinfo files in OUTDIR (default build/).
#   scripts/build-deb.sh [OUTDIR]
# The copy keeps the checkout's own build trees out, so the packages are built
# as a clean machine builds them; ccache, when installed, is used as usual.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
for tool in dpkg-buildpackage dpkg-parsechangelog dh; do
  command -v "$tool" >/dev/null || { echo "build-deb: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
work="$out/deb-build"
rm -rf "$work"
mkdir -p "$work/zunder-$version"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked and new files as they are now; deleted ones are left out.
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    (cd "$root" && while IFS= read -r -d '' f; do [[ -e $f || -L $f ]] && printf '%s\0' "$f"; done) |
    tar -C "$root" --null -T - -cf - | tar -C "$work/zunder-$version" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude=./debian/zunder --exclude=./obj-* -cf - . |
    tar -C "$work/zunder-$version" -xf -
fi
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=${JOBS:-6}}"
(cd "$work/zunder-$version" && dpkg-buildpackage -us -uc -b)
for f in "$work"/*.deb "$work"/*.ddeb "$work"/*.changes "$work"/*.buildinfo; do
  [[ -e $f ]] && mv -f "$f" "$out/"
done
rm -rf "$work"
ls "$out"/zunder*_"$version"_*.deb
