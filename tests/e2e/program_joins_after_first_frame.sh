#!/bin/bash
# The program takes its place on the accessibility bus after its first frame when no screen
# reader runs, and as bare Qt takes it, before, when one does: in a private session with the
# accessibility bus named only on the session bus, as under Wayland, X without a window manager,
# the program stops itself as its first drawing into its window reaches the X server (the
# preloaded first_frame_stop). With the session saying that no assistive technology is on, the
# AT-SPI registry must then list no application of the program's process; let go on, the program
# must be listed within 30 s, where a screen reader started later finds it. Once the session
# says one is on (IsEnabled, which Orca sets as it starts), a second program must be listed at its
# first frame. So must a program whose session bus has a launcher that answers that question
# badly (fake_bus_launcher.py, giving the real accessibility bus): a wrong answer counts as on.
# (Where the X screen names the bus, Qt 6.8 joins it as it makes its bridge, as any Qt program
# does there.) A bus that does not start fails the test, with the bus's log.
# Usage: program_joins_after_first_frame.sh PROGRAM PRELOAD
set -euo pipefail
source "$(dirname "$0")/desktop_session.sh"
program=$1 preload=$2

start_desktop_session off-screen no-window-manager
a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    tr -d '[:space:]')

# Starts the program, which stops at its first frame; sets game to its process.
start_until_first_frame() {
    # The preload replaces none of a sanitized program's functions; only their runtime's place
    # first among the libraries is not kept.
    LD_PRELOAD=$preload ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$program" 2>"$work/stderr.$1" &
    game=$!
    pids+=("$game")
    wait_for 60 stopped || fail "the program drew no frame in 60 s"
}
stopped() {
    kill -0 "$game" 2>/dev/null || fail "the program ended before its first frame"
    [[ $(sed 's/.*) //' "/proc/$game/stat" | cut -d ' ' -f 1) == T ]]
}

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
listed() { listed_processes | has_line -x "$game"; }
# Whether the program is listed at its first frame. Anything it sent before it stopped has
# reached the registry a second later. It goes on before the test can fail: a stopped program
# would not end at the test's end.
listed_at_first_frame() {
    local listed_then
    sleep 1
    listed_then=$(listed && echo yes || true)
    kill -CONT "$game"
    [[ -n $listed_then ]]
}

start_until_first_frame alone
! listed_at_first_frame || fail "with no screen reader, the program was on the accessibility bus before its first frame"
echo "no screen reader: at its first frame, the registry lists no application of the program"
wait_for 30 listed || fail "the program did not join the accessibility bus in 30 s after its first frame"
kill -0 "$game" 2>/dev/null || fail "the program ended: $(cat "$work/stderr.alone")"
echo "no screen reader: after its first frame, the registry lists the program"

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
start_until_first_frame screen-reader
listed_at_first_frame || fail "with the session's accessibility on, the program was not on the accessibility bus at its first frame"
kill -0 "$game" 2>/dev/null || fail "the program ended: $(cat "$work/stderr.screen-reader")"
echo "accessibility on: at its first frame, the registry lists the program"

# A second session bus, whose launcher is a fake that gives the real accessibility bus.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/second-bus.address" \
    2>"$work/second-bus.log" &
pids+=($!)
wait_for 60 test -s "$work/second-bus.address" || fail "the second session bus did not start in 60 s"
second_bus=$(head -n 1 "$work/second-bus.address")
for answer in error silent wrong strings; do
    DBUS_SESSION_BUS_ADDRESS=$second_bus /usr/bin/python3 "$(dirname "$0")/fake_bus_launcher.py" "$a11y" "$answer" \
        >"$work/launcher.$answer" 2>&1 &
    launcher=$!
    pids+=("$launcher")
    wait_for 30 grep -qs '^owning' "$work/launcher.$answer" || fail "the fake launcher did not start: $(cat "$work/launcher.$answer")"
    DBUS_SESSION_BUS_ADDRESS=$second_bus start_until_first_frame "$answer"
    listed_at_first_frame ||
        fail "with the launcher's status answered by $answer, the program was not on the accessibility bus at its first frame"
    grep -q '^status asked' "$work/launcher.$answer" || fail "the program did not ask the fake launcher for its status"
    kill -0 "$game" 2>/dev/null || fail "the program ended: $(cat "$work/stderr.$answer")"
    kill "$launcher" && wait "$launcher" 2>/dev/null || true
    echo "launcher's status answered by $answer: at its first frame, the registry lists the program"
done
