#!/usr/bin/env bash
# The README's line for an install into a prefix, run as written from a copy of the tracked
# files with a home of its own: it builds and installs into ~/.local, every installed file is
# there, and the launcher's Exec names the installed program on the PATH that ~/.local/bin
# joins. Leaves the home in OUTPUT_DIR for install_into_home_plays.
# Usage: install_into_home.sh SOURCE_DIR OUTPUT_DIR
set -euo pipefail
top=$1
output=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$output"
mkdir -p "$output/home" "$output/source"
output=$(cd "$output" && pwd)
trap 'rm -rf "$output/source"' EXIT

line=$(sed -n 's/^| install into a prefix | `\(.*\)` |$/\1/p' "$top/README.md")
[[ -n $line ]] || fail "the README has no command to install into a prefix"
(cd "$top" && git ls-files -z | tar --null -T - -cf -) | tar -x -C "$output/source"
# As a person types it, without what a make that runs the suite passes down; its build beside
# the suite's other tests takes a few cores, unless told otherwise.
(cd "$output/source" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL HOME="$output/home" JOBS=${JOBS:-4} \
    bash -c "$line") >"$output/install.log" 2>&1 ||
    fail "'$line' failed: $(tail -n 20 "$output/install.log")"

prefix="$output/home/.local"
source "$(dirname "$0")/installed_files.sh"
for file in bin/mrizkovka "${installed_files[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "'$line' did not install $file"
done
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
program=$(PATH="$prefix/bin:$PATH" command -v "${command%% *}" || true)
[[ $program == "$prefix/bin/mrizkovka" ]] ||
    fail "the launcher's Exec '$command' finds '${program:-nothing}', not the installed $prefix/bin/mrizkovka"
echo "$program" >"$output/program"
echo "PASS: '$line' installed every file, and the launcher starts $program"
