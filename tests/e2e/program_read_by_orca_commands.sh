#!/bin/bash
# What Orca's own commands say of the board, heard where speech leaves speech-dispatcher for the
# synthesizer (ear.sh): where-am-I (KP_Enter) and detailed where-am-I (KP_Enter twice) on an
# empty and on a marked cell, flat review's current line and item (KP_Up, KP_Begin), and moves
# between rows with Orca reading a table's whole row and, toggled by Orca+F11, its cell alone.
# Each says what the cells hold: a marked cell its mark, an empty cell "Volné", no editor
# where none was opened (Qt gives the program a key that the screen reader took when the
# registry's answer is late, and the keypad's Enter once opened the editor so), and each mark
# of a row once. Orca 48's where-am-I reads the cell twice, its own way. Prints what each step
# heard.
# Usage: program_read_by_orca_commands.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/heard_game.sh"
program=$1

start_heard_game

# A step: the command after the name $1 runs; once a word is heard (Orca builds its flat review
# of the board's 225 cells for seconds, and Orca 48 its detailed where-am-I after the first
# press's speech has stopped), the step waits for 3 s of silence. What was heard is kept in
# step.$1 and shown.
step() {
    local name=$1 since
    shift
    since=$(now)
    "$@"
    wait_for 60 heard_after "$since" || fail "$name: nothing was heard in 60 s"
    wait_for_silence 3
    heard_since "$since" >"$work/step.$name"
    echo "$name:"
    sed 's/^/  /' "$work/step.$name"
}
heard_after() { heard_since "$1" | cut -f4 | has_line "[[:alnum:]]"; }
# The moves between the steps, which Orca 43 may take silently (a press by the mouse, at times
# its click).
act() { "$@"; wait_for_silence 2; }
heard_some() {
    local step=$1 fact
    shift
    for fact; do
        (($(times_heard "$step" "$fact") > 0)) || fail "$step: \"$fact\" was not heard:$(what_was_heard "$step")"
    done
}
heard_times() {
    local step=$1 times=$2 fact
    shift 2
    for fact; do
        (($(times_heard "$step" "$fact") == times)) ||
            fail "$step: \"$fact\" was heard $(times_heard "$step" "$fact") times, not $times:$(what_was_heard "$step")"
    done
}
# The board's editor, named "Pole …" by its cell, is opened in none of these steps; where one
# is read, a key of Orca's reached the program (Qt's stderr: keyEventError) and opened it.
no_editor() {
    (($(times_heard "$1" "Pole") == 0)) ||
        fail "$1: an editor was read where none was opened, by a key of Orca's that reached the board:$(what_was_heard "$1")"
}

flat_review() { xdotool key "$1"; }
leave_flat_review() { xdotool key KP_Subtract; wait_for_silence 2; }

# An empty cell, (2, 1).
step right xdotool key Right
step where_empty xdotool key KP_Enter
heard_some where_empty "Volné" "sloupec 2, řádek 1"
step detailed_empty xdotool key KP_Enter KP_Enter
no_editor detailed_empty
heard_some detailed_empty "Volné"
step review_line_empty flat_review KP_Up
no_editor review_line_empty
heard_times review_line_empty 1 "Volné"
step review_item_empty flat_review KP_Begin
heard_times review_item_empty 1 "Volné"
leave_flat_review

# Marks on (2, 1) by Orca's click and on (4, 1) by the mouse; the mouse's second press opens
# the editor of (4, 1), which Escape closes.
act orca_click
act xdotool key Escape
act press 3 0
act press 3 0
act xdotool key Escape
act xdotool key Left Left
step where_marked xdotool key KP_Enter
heard_some where_marked "X" "sloupec 2, řádek 1"
heard_times where_marked 0 "Volné"
step detailed_marked xdotool key KP_Enter KP_Enter
no_editor detailed_marked
heard_times detailed_marked 0 "Volné"
step review_line_marked flat_review KP_Up
no_editor review_line_marked
heard_times review_line_marked 1 "X" "O"
step review_item_marked flat_review KP_Begin
heard_times review_item_marked 1 "X"
leave_flat_review

# Orca reads the row reached whole (its default): each mark of row 1 once, with the current
# cell's place.
step row_down xdotool key Down
step row_up xdotool key Up
heard_times row_up 1 "X" "O" "sloupec 2, řádek 1"
# Orca's table mode toggled to the cell alone.
step cell_mode xdotool keydown Insert key F11 keyup Insert
step cell_down xdotool key Down
step cell_up xdotool key Up
heard_times cell_up 1 "X" "sloupec 2, řádek 1"
heard_times cell_up 0 "O"
step cell_right xdotool key Right
heard_times cell_right 1 "sloupec 3, řádek 1"
heard_times cell_right 1 "Volné"
