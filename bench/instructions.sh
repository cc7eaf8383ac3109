#!/usr/bin/env bash
# Instructions from exec to the first frame, counted by callgrind, for the game and for the
# reference window, in two cases of the session's buses: none (a session bus address where
# nothing listens), and a session bus with the accessibility bus running and no screen reader,
# as on a desktop. The preloaded first_frame_exit ends each run once its first frame is sent.
# Each program runs once to warm the caches (fontconfig's among them); the second run counts.
set -euo pipefail
build=${1:-build}
preload=$(realpath "$build/bench/libfirst_frame_exit.so")
source "$(dirname "$0")/session.sh"

# The instructions of one program's second run.
count() {
    local run
    for run in warm counted; do
        LD_PRELOAD=$preload valgrind --tool=callgrind --callgrind-out-file="$work/$run.out" "$@" \
            >/dev/null 2>"$work/$run.log" || { cat "$work/$run.log" >&2; return 1; }
    done
    sed -n 's/^summary: *//p' "$work/counted.out"
}

row() {
    local game reference
    game=$(count "$build/mrizkovka")
    reference=$(count "$build/bench/reference_window")
    awk -v name="$1" -v g="$game" -v r="$reference" \
        'BEGIN { printf "%-38s %14.1f M %14.1f M %8.3f\n", name, g / 1e6, r / 1e6, g / r }'
}

printf '%-38s %16s %16s %8s\n' "instructions to the first frame" game reference ratio
DBUS_SESSION_BUS_ADDRESS=$(no_session_bus) row "no session bus"

start_session_buses
row "session and accessibility bus"
