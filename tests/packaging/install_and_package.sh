#!/usr/bin/env bash
# The install rules: every file a desktop needs is installed into a prefix, and the launcher and
# the metainfo validate.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/installed_files.sh"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/mrizkovka "${installed_files[@]}"; do
    [[ -f "$work/prefix/$file" ]] || fail "cmake --install did not install $file"
done
[[ $(identify -format %wx%h "$work/prefix/share/icons/hicolor/48x48/apps/$id.png") == 48x48 ]] ||
    fail "the 48 pixel icon is not 48 x 48"
desktop-file-validate "$work/prefix/share/applications/$id.desktop"
# The manual page's one line in whatis and apropos, as man-db's lexgrog reads it: plain text,
# which a troff escape would lose.
whatis_line='mrizkovka - two-player game of X and O on a 15 x 15 board'
entry=$(lexgrog "$work/prefix/share/man/man6/mrizkovka.6.gz" | sed -n 's/^[^:]*: "\(.*\)"$/\1/p')
[[ $entry == "$whatis_line" ]] || fail "whatis reads the manual page as '$entry', not '$whatis_line'"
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

# The metainfo's own license, which it declares apart from the program's, is the one the
# machine-readable copyright file gives its source.
metadata_license=$(sed -n 's|.*<metadata_license>\(.*\)</metadata_license>.*|\1|p' "$work/prefix/share/metainfo/$id.metainfo.xml")
stanza_license=$(awk -v file="data/$id.metainfo.xml.in" '
    /^$/ { covered = 0 }
    /^Files:/ { for (i = 2; i <= NF; i++) if ($i == file) covered = 1 }
    covered && /^License:/ { print $2 }' "$work/prefix/share/doc/mrizkovka/copyright")
[[ -n $metadata_license && $stanza_license == "$metadata_license" ]] ||
    fail "the metainfo declares $metadata_license, the copyright file gives its source '${stanza_license:-no stanza}'"

echo "PASS: installed files, validated launcher and metainfo"
