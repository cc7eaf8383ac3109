#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs and that are not installed yet.
# Usage: scripts/install-deps.sh PURPOSE...
#   build    debian/control's Build-Depends without the tests' (the nocheck profile)
#   run      the binary package's Depends and Recommends in debian/control
#   test     the whole Build-Depends, and scripts/packages/test.txt: what the tests of the
#            program in a desktop session need, which the package's build does not
#   fuzz, bench, package
#            the list of that name in scripts/packages/, which the package must not carry
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
control=$top/debian/control
lists=$top/scripts/packages

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
updated=""
apt_get() {
    # A fresh image has no package lists yet.
    [[ -n $updated ]] || { "${sudo[@]}" apt-get update && updated=1; }
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -y --no-install-recommends "$@"
}

not_installed() {
    local package status
    for package; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [[ $status == installed ]] || echo "$package"
    done
}

# A field of the first paragraph of debian/control that has it, on one line, without the
# substitution variables that only the package's build fills in.
control_field() {
    awk -v name="$1" '
        reading && /^[ \t]/ { value = value " " $0; next }
        reading { exit }
        index($0, name ":") == 1 { value = substr($0, length(name) + 2); reading = 1 }
        END { print value }' "$control" |
        sed -E 's/\$\{[^}]*\}//g; s/[[:space:]]+/ /g; s/(, *)+/, /g; s/^ *,? *//; s/ *,? *$//'
}

# dpkg-checkbuilddeps tells whether relations are met, alternatives and profiles included.
ensure_dpkg_dev() {
    local missing
    missing=$(not_installed dpkg-dev)
    [[ -z $missing ]] || apt_get install dpkg-dev
}

install_build_depends() { # with the build profiles given, if any
    ensure_dpkg_dev
    local profiles=("$@")
    dpkg-checkbuilddeps "${profiles[@]}" "$control" >/dev/null 2>&1 && return
    echo "Installing the build dependencies of debian/control${profiles[*]:+ (${profiles[*]})}"
    apt_get build-dep "${profiles[@]}" "$top"
}

install_relations() {
    ensure_dpkg_dev
    dpkg-checkbuilddeps -d "$1" "$control" >/dev/null 2>&1 && return
    echo "Installing: $1"
    apt_get satisfy "$1"
}

install_list() {
    local package missing=()
    while read -r package _; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        [[ -z "$(not_installed "$package")" ]] || missing+=("$package")
    done <"$lists/$1.txt"
    ((${#missing[@]} == 0)) && return
    echo "Installing: ${missing[*]}"
    apt_get install "${missing[@]}"
}

for purpose in "$@"; do
    case $purpose in
        build) install_build_depends -P nocheck ;;
        run)
            install_relations "$(control_field Depends), $(control_field Recommends)"
            ;;
        test)
            install_build_depends
            install_list test
            ;;
        fuzz | bench | package) install_list "$purpose" ;;
        *)
            echo "install-deps: no purpose '$purpose'" >&2
            exit 2
            ;;
    esac
done
