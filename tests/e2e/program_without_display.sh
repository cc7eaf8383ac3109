#!/usr/bin/env bash
# When Qt cannot start a platform the program says so in one line, with the platform's own
# reason, and fails with status 1, without aborting. Qt's other warnings, such as a locale
# that is not UTF-8, come before that line as Qt writes them, and take nothing from it.
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"

# The platform asked for, and what the line must say of it.
cases=(
    "|could not connect to display; is DISPLAY or WAYLAND_DISPLAY set"
    "xcb|Qt could not start its 'xcb' platform: could not connect to display"
    "bogus|Qt could not start its 'bogus' platform: Could not find the Qt platform plugin \"bogus\""
)
for locale in C C.UTF-8; do
    for case in "${cases[@]}"; do
        platform=${case%%|*}
        expected=${case#*|}
        status=0
        env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL LANG=$locale QT_QPA_PLATFORM="$platform" "$program" \
            2>"$work/stderr" || status=$?
        what="platform '$platform', LANG=$locale"
        [[ $(grep -c "cannot open a window" "$work/stderr") -eq 1 ]] || fail "$what: not one clear message"
        tail -n 1 "$work/stderr" | has_line -F "cannot open a window" || fail "$what: the message is not the last line"
        tail -n 1 "$work/stderr" | has_line -F "$expected" || fail "$what: the line lacks: $expected"
        ! grep -q "^qt\.qpa" "$work/stderr" || fail "$what: the platform's warnings were written besides the line"
        [[ $status -eq 1 ]] || fail "$what: exit status $status, expected 1"
    done
done
echo "PASS: one line with the platform's reason and exit status 1 when no platform starts, under LANG=C and C.UTF-8"
