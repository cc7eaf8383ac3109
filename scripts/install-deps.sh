#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs and that are not installed yet.
# Usage: scripts/install-deps.sh PURPOSE...  where a purpose is a list in scripts/packages/:
# build, run, test, fuzz or bench.
set -euo pipefail

lists="$(dirname "$0")/packages"
missing=()
for purpose in "$@"; do
    [[ -f "$lists/$purpose.txt" ]] || { echo "install-deps: no package list for '$purpose'" >&2; exit 2; }
    while read -r package _; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [[ "$status" == installed || " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
    done <"$lists/$purpose.txt"
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
# A fresh image has no package lists yet.
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
