#!/usr/bin/env bash
# When Qt cannot start a platform the program says so in one line, with Qt's own reason, and
# fails with status 1, without aborting.
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"

# The platform asked for, and what the line must say of it.
cases=(
    "|could not connect to display; is DISPLAY or WAYLAND_DISPLAY set"
    "xcb|Qt could not start its 'xcb' platform: could not connect to display"
    "bogus|Qt could not start its 'bogus' platform: Could not find the Qt platform plugin \"bogus\""
)
for case in "${cases[@]}"; do
    platform=${case%%|*}
    expected=${case#*|}
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" "$program" 2>"$work/stderr" || status=$?
    grep -qF "cannot open a window" "$work/stderr" || fail "platform '$platform': no clear message"
    grep -qF "$expected" "$work/stderr" || fail "platform '$platform': the line lacks: $expected"
    [[ $(wc -l <"$work/stderr") -eq 1 ]] || fail "platform '$platform': more than one line on stderr"
    [[ $status -eq 1 ]] || fail "platform '$platform': exit status $status, expected 1"
done
echo "PASS: one line with Qt's reason and exit status 1 when no platform starts"
