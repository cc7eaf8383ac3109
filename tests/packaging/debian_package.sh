#!/usr/bin/env bash
# The Debian packages as Debian's tools build them from the tracked files: two builds that
# differ in their folder, time zone, locale, umask, home and tests give the same bytes; lintian
# finds nothing on the source or the binary; the binary carries the installed files with the
# program in /usr/games, its dependencies and license; and the package installs into an empty
# root, ROOT_DIR, where debian_package_installed runs its autopkgtest.
# Usage: debian_package.sh SOURCE_DIR ROOT_DIR
set -euo pipefail
top=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
deb=mrizkovka_${version}_amd64.deb
dsc=mrizkovka_${version}.dsc

# The first build as make package makes it, tests included; the second elsewhere, in another
# time zone and locale, with another umask and home, and without the tests.
"$top/scripts/build-package.sh" "$work/one" >"$work/one.log" 2>&1 || fail "the first build failed: $(tail -n 30 "$work/one.log")"
mkdir -p "$work/a/much/longer/folder" "$work/home"
(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=cs_CZ.UTF-8 HOME="$work/home" \
    "$top/scripts/build-package.sh" "$work/a/much/longer/folder" -Pnocheck) >"$work/two.log" 2>&1 ||
    fail "the second build failed: $(tail -n 30 "$work/two.log")"
for file in "$deb" "$dsc"; do
    one="$work/one/$file" two="$work/a/much/longer/folder/$file"
    if ! cmp -s "$one" "$two"; then
        # What differs: diffoscope where it is installed, else each member's listing and files.
        if [[ $file == *.deb ]]; then
            for part in --ctrl-tarfile --fsys-tarfile; do
                diff <(dpkg-deb $part "$one" | tar -tv --full-time) <(dpkg-deb $part "$two" | tar -tv --full-time) >&2 || true
            done
            mkdir -p "$work/x1" "$work/x2"
            dpkg-deb -x "$one" "$work/x1" && dpkg-deb -x "$two" "$work/x2"
            diff -r "$work/x1" "$work/x2" >&2 || true
        else
            diff "$one" "$two" >&2 || true
        fi
        command -v diffoscope >/dev/null && diffoscope "$one" "$two" >&2 || true
        fail "two builds of one source give two $file: $(sha256sum "$one" "$two")"
    fi
done
echo "the same bytes twice: $(cd "$work/one" && sha256sum "$deb" "$dsc" | tr '\n' ' ')"

# Debian's checks, pedantic: nothing on the source or the binary. Debian 13's lintian runs
# AppStream 1.0 on the metainfo, which fails it for want of a home page alone.
lintian --pedantic --no-tag-display-limit "$work/one/$dsc" "$work/one/$deb" >"$work/lintian.log" 2>&1 || true
! grep -E '^[EWP]: ' "$work/lintian.log" | grep -vE '^W: mrizkovka: appstream-metadata-validation-failed ' ||
    fail "lintian: $(grep -E '^[EWP]: ' "$work/lintian.log" | tr '\n' ' ')"

package="$work/one/$deb"
source "$(dirname "$0")/installed_files.sh"
contents=$(dpkg-deb -c "$package")
for file in games/mrizkovka "${installed_files[@]}"; do
    grep -q "\./usr/$file\$" <<<"$contents" || fail "the package lacks /usr/$file"
done
! grep -q "\./usr/bin/" <<<"$contents" || fail "the package has a /usr/bin; Debian keeps games in /usr/games"
dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/mrizkovka/copyright >"$work/copyright"
grep -qx "License: GPL-3+" "$work/copyright" || fail "the copyright file does not state the license GPL-3+"
depends=$(dpkg-deb -f "$package" Depends)
for dependency in libqt6widgets6 libqt6gui6 libc6 qt6-qpa-plugins "fonts-liberation2 | fonts-liberation"; do
    grep -qF "$dependency" <<<"$depends" || fail "the package does not depend on $dependency: $depends"
done
[[ $(dpkg-deb -f "$package" Recommends) == "fonts-wine, qt6-wayland" ]] || fail "the package recommends $(dpkg-deb -f "$package" Recommends)"

# An empty root with only dpkg's own records: the package unpacks and configures there.
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# dpkg looks for ldconfig and start-stop-daemon on PATH, which for a user lacks /usr/sbin.
PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
    --log=/dev/null -i "$package" >"$work/dpkg.log" 2>&1 || fail "dpkg did not install the package: $(cat "$work/dpkg.log")"
dpkg --root="$root" -s mrizkovka | grep -q "Status: install ok installed" || fail "the package is not installed"
echo "PASS: reproducible, lintian-clean packages, installed into $root"
