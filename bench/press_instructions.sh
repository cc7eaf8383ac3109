#!/usr/bin/env bash
# Instructions per press, for the game, the reference window and the reference with Qt's own
# table for its board, counted by callgrind: a program's Ir over PRESSES (100 unless set) XTest
# presses on as many empty cells, less its Ir after none, divided by PRESSES. All three are
# counted in a desktop session with the accessibility bus, first with no screen reader, then
# with Orca (the tests' own, tests/e2e/screen_reader.sh), pressing along the rows and then with
# each press on another row than the last: Orca reads a table's whole row when the focus comes
# to a cell on another row than the last, and a player's presses lie between the two orders.
# Each press waits until the last one's pixels are shown and the program and Orca have rested,
# so that Orca, far slower than a program under callgrind, is never behind and drops nothing.
# With PROFILES set to a folder, each count's callgrind profile is kept there, for
# callgrind_annotate.
set -euo pipefail
build=$(realpath "${1:-build}")
presses=${PRESSES:-100}
here=$(dirname "$0")
source "$here/../tests/e2e/desktop_session.sh"
source "$here/../tests/e2e/screen_reader.sh"
start_desktop_session

# User and system ticks; the command name, in brackets, may hold a space.
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# Whether the processes used no CPU over a second.
idle() {
    local before=() pid index=0
    for pid; do before+=("$(ticks "$pid")"); done
    sleep 1
    for pid; do
        [[ $(ticks "$pid") == "${before[index]}" ]] || return 1
        index=$((index + 1))
    done
}
dump() { callgrind_control --dump "$1" >/dev/null 2>&1 && wait_for 30 test -s "$work/press.out.$2"; }

shown() { test -n "$(find_window "$1")"; }

# $1: the window's title; the rest: the program. Its instructions per press go to $work/$1.
per_press() {
    local title=$1
    shift
    rm -f "$work"/press.out*
    LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb valgrind --tool=callgrind --callgrind-out-file="$work/press.out" "$@" \
        >"$work/press.log" 2>&1 &
    local program=$!
    pids+=("$program")
    wait_for 120 shown "$title" || fail "no window titled $title: $(tail "$work/press.log")"
    xdotool windowactivate --sync "$(find_window "$title")" >/dev/null 2>&1 || true
    wait_for 120 idle "$program" ${orca:+"$orca"} || fail "$title did not come to rest"
    dump "$program" 1 || fail "callgrind did not dump $title"
    "$build/bench/press_probe" --quiet "$program${orca:+,$orca}" ${order:+"$order"} "$title" "$presses" 0 >/dev/null ||
        fail "the presses on $title failed"
    wait_for 120 idle "$program" ${orca:+"$orca"} || fail "$title did not come to rest after the presses"
    dump "$program" 2 || fail "callgrind did not dump $title"
    kill "$program"
    wait "$program" 2>/dev/null || true
    # Each dump counts from the one before.
    [[ -z ${PROFILES:-} ]] || cp "$work/press.out.2" "$PROFILES/${title// /-}-$case.callgrind"
    sed -n 's/^summary: *//p' "$work/press.out.2" | awk -v n="$presses" '{ print $1 / n }' >"$work/$title"
}

# Not run in a subshell, which would leave what it started out of the cleanup. $3: the
# probe's order, none for along the rows.
row() {
    local case=$2 order=${3:-}
    per_press Form2 "$build/mrizkovka"
    per_press Reference "$build/bench/reference_window"
    per_press "Reference table" "$build/bench/reference_table_window"
    awk -v name="$1" -v g="$(cat "$work/Form2")" -v r="$(cat "$work/Reference")" -v t="$(cat "$work/Reference table")" \
        'BEGIN { printf "%-44s %10.0f k %10.0f k %7.3f %10.0f k %7.3f\n", name, g / 1e3, r / 1e3, g / r, t / 1e3, g / t }'
}

printf '%-44s %12s %12s %7s %12s %7s\n' "instructions per press ($presses presses)" game reference ratio "Qt table" ratio
row "accessibility bus, no screen reader" no-reader
start_orca unrecorded
version=$(orca --version | grep -o '[0-9][0-9.]*' | head -n 1)
row "with Orca $version, along the rows" orca
row "with Orca $version, each press on another row" orca-across-rows --across-rows
