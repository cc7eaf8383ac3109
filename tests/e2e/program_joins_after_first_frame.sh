#!/bin/bash
# The program takes its place on the accessibility bus after its first frame, not before, and
# then takes it: in a private session with the accessibility bus named only on the session bus,
# as under Wayland, X without a window manager and no screen reader, the program stops itself as
# its first drawing into its window reaches the X server (the preloaded first_frame_stop). The
# AT-SPI registry must then list no application of the program's process; let go on, the program
# must be listed within 30 s, where a screen reader started later finds it. (Where the X screen
# names the bus, Qt 6.8 joins it as it makes its bridge, as any Qt program does there.) A bus
# that does not start fails the test, with the bus's log.
# Usage: program_joins_after_first_frame.sh PROGRAM PRELOAD
set -euo pipefail
source "$(dirname "$0")/desktop_session.sh"
program=$1 preload=$2

start_desktop_session off-screen no-window-manager
a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    tr -d '[:space:]')

# The preload replaces none of a sanitized program's functions; only their runtime's place first
# among the libraries is not kept.
LD_PRELOAD=$preload ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$program" 2>"$work/stderr" &
game=$!
pids+=("$game")
stopped() {
    kill -0 "$game" 2>/dev/null || fail "the program ended before its first frame"
    [[ $(sed 's/.*) //' "/proc/$game/stat" | cut -d ' ' -f 1) == T ]]
}
wait_for 60 stopped || fail "the program drew no frame in 60 s"

# The processes of the applications on the registry's desktop.
listed_processes() {
    local name
    dbus-send --bus="$a11y" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
        org.a11y.atspi.Accessible.GetChildren | sed -n 's/^ *string "\(:[0-9.]*\)"$/\1/p' |
        while read -r name; do
            dbus-send --bus="$a11y" --print-reply=literal --dest=org.freedesktop.DBus / \
                org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" | awk '{ print $2 }'
        done
}
listed() { listed_processes | grep -qx "$game"; }
# Anything the program sent before it stopped has reached the registry by now. The program goes
# on before the test can fail: a stopped program would not end at the test's end.
sleep 1
listed_at_first_frame=$(listed && echo yes || true)
kill -CONT "$game"
[[ -z $listed_at_first_frame ]] || fail "the program was on the accessibility bus before its first frame"
echo "at its first frame, the registry lists no application of the program"

wait_for 30 listed || fail "the program did not join the accessibility bus in 30 s after its first frame"
kill -0 "$game" 2>/dev/null || fail "the program ended: $(cat "$work/stderr")"
echo "after its first frame, the registry lists the program"
