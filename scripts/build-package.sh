#!/usr/bin/env bash
# Builds the Debian source and binary packages with Debian's own tools from the files that git
# tracks, and leaves them in the folder given. Every time stamp comes from debian/changelog:
# the exported files take its date, and dpkg-buildpackage sets SOURCE_DATE_EPOCH from it.
# Usage: scripts/build-package.sh OUTPUT_DIR [dpkg-buildpackage options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
output=$(mkdir -p "$1" && cd "$1" && pwd)
shift
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
epoch=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)
work=$(mktemp -d "$output/package.XXXXXX")
trap 'rm -rf "$work"' EXIT
source_dir="$work/mrizkovka-$version"
mkdir -p "$source_dir"
# The tracked files, whatever the umask, with the changelog's time.
(cd "$top" && git ls-files -z | tar --null -T - -cf -) | tar -x -C "$source_dir" --no-same-owner
chmod -R u+rwX,go+rX,go-w "$source_dir"
find "$source_dir" -exec touch --no-dereference --date="@$epoch" {} +
(cd "$source_dir" && dpkg-buildpackage -us -uc -jauto "$@")
for file in "$work"/mrizkovka_"$version"* "$work"/mrizkovka-dbgsym_"$version"*; do
    [[ -e $file ]] && mv "$file" "$output/"
done
ls "$output"/mrizkovka_"$version"*.dsc "$output"/mrizkovka_"$version"_*.deb
