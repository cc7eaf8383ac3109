#!/bin/bash
# A blind player's game: the built program with Orca in a desktop session, played with Orca's
# own keys alone. Each move is arrow keys to a cell and Orca's left click (KP_Divide, which
# presses the mouse on the focused cell); the press opens the cell's editor, as a press on the
# current cell does, which tells the move, and the way back, Escape, is taken. Five moves, a press on a
# marked cell, the turn asked for twice with Orca's status bar command (Orca+KP_Enter twice),
# twelve Right arrows 30 ms apart, and "Nová hra". Checks the board and the turn, and that
# Orca's record holds each move's news once, no empty news, and the editor in its own cell at
# each opening. It runs beside any other Orca of the user and fails, with Orca's record
# and the buses' logs, where Orca or a bus does not start.
# Usage: program_played_with_orca_keys.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/desktop_session.sh"
source "$(dirname "$0")/screen_reader.sh"
here=$(dirname "$0")
program=$1

start_desktop_session
start_orca
/usr/bin/python3 "$here/atspi_events.py" 600 >"$work/events" 2>&1 &
pids+=($!)
wait_for 60 grep -q listening "$work/events" || fail "no AT-SPI listener in 60 s: $(cat "$work/events")"
start_game
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

expect_speech "Form2 frame."
expect_speech "notification Volné, sloupec 1, řádek 1."

# The cell editor took the focus as the child of the cell at row $1, column $2 (from 0), named
# $3, the press's news, which holds the cell's place, with the mark $4 as its text. (The cell's
# name, its mark, is told as changed after the editor has the focus: what a client knew of it
# before may still stand at the focus.)
editor_opened_on() {
    wait_for 30 editor_focused_in "$@" ||
        fail "no editor of the cell at row $1, column $2: $(grep focused "$work/events")"
}
editor_focused_in() {
    grep -F "object:state-changed:focused text|$3|$4 in table cell|" "$work/events" | has_line -F " at row $1, column $2"
}
# Orca read the editor that the press opened, with its name, the news, or Orca's own mouse handler
# took its focus there silently (its record: "Notify: False"), which is Orca's fault: then the
# news is not in its record, and the editor's name above shows what it would have said.
# $2: the line of Orca's record before the press.
editor_read() {
    local from=$2
    wait_for 30 editor_said_or_entered "$1" "$from" || fail "Orca did not read the editor \"$1\":$(printf '\n  %s' "$(spoken)")"
    if says_next "$1"; then
        news+=("$1")
        heard=$((heard + $(line_after_heard "$1")))
    else
        echo "Orca entered the editor silently (its own fault): \"$1\" was not said"
    fi
}
editor_said_or_entered() {
    says_next "$1" || focused_silently_since "$2" text
}
# A move: the keys to the cell, what Orca says of the cell reached, then Orca's click and what
# the move was, then Escape back to the board. $1: the keys; $2, $3: the cell's row and column
# from 0; $4: the mark; $5: the player to move after it.
news=() # each move's news, to count in the record at the end
move() {
    local key place="sloupec $(($3 + 1)), řádek $(($2 + 1))"
    local from
    from=$(grep -c "" "$work/orca.out")
    for key in $1; do xdotool key "$key"; done
    expect_description "Volné, $place." "$from"
    from=$(grep -c "" "$work/orca.out")
    orca_click
    # The move, read with the editor that it opened on its cell; its text is the mark.
    editor_opened_on "$2" "$3" "$place. Hraje hráč: $5." "$4"
    editor_read "$place. Hraje hráč: $5. text" "$from"
    from=$(grep -c "" "$work/orca.out")
    xdotool key Escape
    # The cell again: its name, the mark, then its description, the place.
    expect_speech "$4."
    expect_description "$place." "$from"
}
# Orca's status bar command: the Orca key held, KP_Enter pressed twice.
ask_turn() {
    xdotool keydown Insert key KP_Enter KP_Enter keyup Insert
    expect_speech "Hraje hráč: $1" -F
    spoken | tail -n +"$heard" | head -n 1 | has_line "status *bar" || fail "the turn was not read as the status bar: $(spoken | tail -n +"$heard" | head -n 1)"
}

move "Right" 0 1 X 2
ask_turn 2
move "Down" 1 1 O 1
move "Right" 1 2 X 2
move "Up" 0 2 O 1
move "Down Down" 2 2 X 2
# A press on a marked cell: the mark stays, the turn passes.
from=$(grep -c "" "$work/orca.out")
xdotool key Up
expect_speech "X."
expect_description "sloupec 3, řádek 2." "$from"
from=$(grep -c "" "$work/orca.out")
orca_click
editor_opened_on 1 2 "Znovu sloupec 3, řádek 2. Hraje hráč: 1." X
editor_read "Znovu sloupec 3, řádek 2. Hraje hráč: 1. text" "$from"
from=$(grep -c "" "$work/orca.out")
xdotool key Escape
expect_speech "X."
expect_description "sloupec 3, řádek 2." "$from"
ask_turn 1
# Keys faster than Orca reads: the cell reached is told, as the focus reaches it.
for _ in $(seq 12); do
    xdotool key Right
    sleep 0.03
done
expect_speech "Volné, sloupec 15, řádek 2."

# The board and the turn as the program shows them over AT-SPI: each played cell's text.
/usr/bin/python3 "$here/tree.py" 1 16 17 2 32 >"$work/tree" 2>&1 || fail "reading the tree: $(cat "$work/tree")"
for line in "    cell 1: row 0, column 1, text X" "    cell 16: row 1, column 1, text O" \
    "    cell 17: row 1, column 2, text X" "    cell 2: row 0, column 2, text O" \
    "    cell 32: row 2, column 2, text X" "  status bar|1||Hraje hráč:"; do
    grep -qxF -- "$line" "$work/tree" || fail "the game shows no \"$line\":$(printf '\n  %s' "$(cat "$work/tree")")"
done

# "Nová hra": Tab from the board, Space; the player to move stays.
xdotool key Tab
xdotool key space
news+=("notification Všechna pole jsou prázdná. Hraje hráč: 1.")
expect_speech "${news[-1]}"

# Each step's news once, and no news without its text.
for said in "${news[@]}"; do
    count=$(spoken | grep -cxF -- "$(words <<<"$said")" || true)
    [[ $count == 1 ]] || fail "Orca said \"$said\" $count times:$(printf '\n  %s' "$(spoken)")"
done
! spoken | has_line -x "notification" || fail "Orca read an empty notification:$(printf '\n  %s' "$(spoken)")"
# Orca 43 reads the pointer on its own X connection right after the registry makes the click,
# and on a busy machine it can read it before the X server has moved it: it then says "Could not
# find current location." of a click that landed, which each move's news after it shows. Its
# record says so ("Pointer didn't move") once for each such sentence; any other is the program's.
lost=$(spoken | grep -c "Could not find current location" || true)
raced=$(grep -ac "Mouse event possible failure. Pointer didn't move" "$work/orca.out" || true)
((lost <= raced)) || fail "Orca could not make its click $lost times, $raced of them its own race:$(printf '\n  %s' "$(spoken)")"
((lost == 0)) || echo "Orca said \"Could not find current location.\" $lost times of clicks that landed, each time after it read the pointer before the X server moved it"
echo "Orca said:"
spoken | sed 's/^/  /'
