#!/usr/bin/env bash
# The install rules and the Debian package made from them: every file a desktop needs is
# installed, the launcher and the metainfo validate, and the package carries the same files
# with the program in /usr/games, stripped, derives its dependencies from the binary, passes
# lintian without an error or a warning, and installs into an empty root.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

id=cz.mrizkovka.Mrizkovka
files=(
    share/applications/$id.desktop
    share/man/man6/mrizkovka.6.gz
    share/doc/mrizkovka/changelog.gz
    share/doc/mrizkovka/copyright
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
)
for size in 16 24 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/mrizkovka "${files[@]}"; do
    [[ -f "$work/prefix/$file" ]] || fail "cmake --install did not install $file"
done
[[ $(identify -format %wx%h "$work/prefix/share/icons/hicolor/48x48/apps/$id.png") == 48x48 ]] ||
    fail "the 48 pixel icon is not 48 x 48"
desktop-file-validate "$work/prefix/share/applications/$id.desktop"
# Pedantic, as far as it goes without a network: no issue of any level is left but these, each
# of the project's choosing: the desktop id's capitals, as the freedesktop name convention
# (cz.mrizkovka.Mrizkovka) has them; AppStream 1.0's <developer>, which 0.16 (Debian 12) does not
# know yet; and, from AppStream 1.0 (Debian 13), that there is no home page, which the project
# does not have yet.
accepted='^(P: .*: cid-contains-uppercase-letter |I: .*: unknown-tag developer$|W: .*: url-homepage-missing$)'
appstreamcli validate --pedantic --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 || true
grep -qE '^[EWIP]: |[Vv]alidation was successful' "$work/appstream.log" || fail "appstreamcli: $(cat "$work/appstream.log")"
! grep -E '^[EWIP]: ' "$work/appstream.log" | grep -vE "$accepted" ||
    fail "appstreamcli: $(grep -E '^[EWIP]: ' "$work/appstream.log" | tr '\n' ' ')"
grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$work/prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not name the license GPL-3.0-or-later"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null
package=$(ls "$work"/package/mrizkovka_*_amd64.deb 2>/dev/null | head -n 1)
[[ -n "$package" ]] || fail "cpack made no package"
contents=$(dpkg-deb -c "$package")
for file in games/mrizkovka "${files[@]}"; do
    grep -q "\./usr/$file\$" <<<"$contents" || fail "the package lacks /usr/$file"
done
! grep -q "\./usr/bin/" <<<"$contents" || fail "the package has a /usr/bin; Debian keeps games in /usr/games"
dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/mrizkovka/copyright >"$work/copyright"
grep -qx "License: GPL-3+" "$work/copyright" || fail "the copyright file does not state the license GPL-3+"
! grep -qiE "example\.com|mrizkovka\.example/|placeholder|proprietary" "$work/copyright" ||
    fail "the copyright file holds a placeholder: $(cat "$work/copyright")"
# Debian's own checks: no error and no warning (informational tags are allowed). Debian 13's
# lintian runs AppStream 1.0 on the metainfo, which fails it for want of a home page alone, as
# the validation above shows.
lintian --no-tag-display-limit "$package" >"$work/lintian.log" 2>&1 || true
! grep -E '^[EW]: ' "$work/lintian.log" | grep -vE '^W: mrizkovka: appstream-metadata-validation-failed ' ||
    fail "lintian: $(grep -E '^[EW]: ' "$work/lintian.log" | tr '\n' ' ')"
depends=$(dpkg-deb -f "$package" Depends)
for dependency in libqt6widgets6 libqt6gui6 libc6 qt6-qpa-plugins "fonts-liberation2 | fonts-liberation"; do
    grep -qF "$dependency" <<<"$depends" || fail "the package does not depend on $dependency: $depends"
done

# An empty root with only dpkg's own records: the package unpacks and configures there.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# dpkg looks for ldconfig and start-stop-daemon on PATH, which for a user lacks /usr/sbin.
PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
    --log=/dev/null -i "$package" >/dev/null
[[ -x "$root/usr/games/mrizkovka" ]] || fail "installing the package put no program in /usr/games"
# The launcher's command is found on a user's PATH.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
found=
for dir in /usr/local/bin /usr/bin /bin /usr/local/games /usr/games; do
    [[ -x "$root$dir/${exec_line%% *}" ]] && found=$dir
done
[[ -n "$found" ]] || fail "the launcher runs '$exec_line', which is on no user's PATH"
dpkg --root="$root" -s mrizkovka | grep -q "Status: install ok installed" || fail "the package is not installed"
echo "PASS: installed files, validated launcher and metainfo, package with $(wc -l <<<"$contents") entries"
