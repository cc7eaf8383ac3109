#!/usr/bin/env bash
# What a call on the accessibility bus costs the program (bench/guard_calls.py), in a session
# with the accessibility bus and no screen reader: CALLS (3000 unless set) calls of each kind,
# the program's CPU per call; then CALLS / 10 calls of each kind with the program under
# callgrind, its instructions per call.
set -euo pipefail
build=${1:-build}
calls=${CALLS:-3000}
client=$(dirname "$0")/guard_calls.py
source "$(dirname "$0")/session.sh"
start_session_buses

# $@: the program, as it is to run; its cost per call printed.
calls_to() {
    "$@" >"$work/game.log" 2>&1 &
    local game=$!
    pids+=("$game")
    for _ in $(seq 300); do /usr/bin/python3 "$client" 0 >/dev/null 2>&1 && break; sleep 0.2; done
    /usr/bin/python3 "$client" "${count:?}" ${out:+"$out"} || { cat "$work/game.log" >&2; return 1; }
    kill "$game"
    wait "$game" 2>/dev/null || true
}
count=$calls out='' calls_to "$build/mrizkovka"
count=$((calls / 10)) out=$work/callgrind.out \
    calls_to valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$build/mrizkovka"
