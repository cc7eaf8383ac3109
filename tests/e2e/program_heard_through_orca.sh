#!/bin/bash
# What a blind player hears of the built program through Orca, measured where speech leaves
# speech-dispatcher for the synthesizer (ear.sh): every utterance with its start, its end and
# the words said before anything stopped it. Moves by Orca's click and by the mouse, on an empty
# and on a marked cell: the mark, the place and the player to move each heard once. Seven Down
# arrows 400 ms apart: what is said after the last is of the cell reached alone, and ends the
# speech, with no "notification" on the way. The way back from the editor heard with the first
# editor, the turn by Orca's status bar command and "Nová hra". Fails with what was heard. How
# long each takes is printed ("took S s" lines), not judged: bench/speech_seconds.sh reads them.
# Usage: program_heard_through_orca.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/heard_game.sh"
program=$1
here=$(dirname "$0")

start_heard_game

# What Orca wrote to its record from the first key of step $1 on.
orca_record_of() { orca_record_since "$(cat "$work/orca_from.$1")"; }

# Orca 48 has handled every event that it queued in step $1: each "Queued …
# counter: N" has its "Dequeued … counter: N", and the handling of the last has finished. Where
# the focus comes to a cell from outside the table (from the editor) or to another row, it reads
# the whole row before it says a word, 15 cells over AT-SPI: 0.9-1.6 s in silence on an idle
# machine, 2.3 s with the sanitized program beside a build, longer than the step's 2 s of
# silence. Orca 43 writes neither line: for it this holds at once.
orca_done_in() {
    orca_record_of "$1" | awk '
        function counter() { return match($0, /counter: [0-9]+/) ? substr($0, RSTART + 9, RLENGTH - 9) : "" }
        index($0, "EVENT MANAGER: Queued ") { pending[counter()] = 1 }
        index($0, "EVENT MANAGER: Dequeued ") { delete pending[counter()] }
        /^vvvvv START / { busy = 1 }
        /^\^\^\^\^\^ FINISHED / { busy = 0 }
        END { for (c in pending) exit 1; exit busy }'
}
# The voice has been silent for 2 s after Orca handled what step $1 gave it.
settled() {
    wait_for_silence 2
    until orca_done_in "$1"; do
        wait_for 60 orca_done_in "$1" || fail "$1: Orca was still handling events 60 s after the step"
        wait_for_silence 2
    done
}
# A step: the command after the name $1 runs, then the test waits for silence once Orca is done;
# what was heard from the step's first key is kept in step.$1 and shown.
step() {
    local name=$1
    shift
    local since
    since=$(now)
    orca_raced=0 orca_silent=0
    echo "$since" >"$work/since.$name"
    echo $(($(wc -l <"$work/orca.out") + 1)) >"$work/orca_from.$name"
    "$@"
    settled "$name"
    heard_since "$since" >"$work/step.$name"
    echo "$name:"
    sed 's/^/  /' "$work/step.$name"
}
# The end of the last utterance, in seconds after the step began; 0 where nothing was said.
end_of() { { tail -n 1 "$work/step.$1" | cut -f2 | grep .; } || echo 0; }
heard_once() {
    local step=$1 fact
    shift
    for fact; do
        (($(times_heard "$step" "$fact") == 1)) ||
            fail "$step: \"$fact\" was heard $(times_heard "$step" "$fact") times, not once:$(what_was_heard "$step")"
    done
}
# The seconds from the step's key to the end of its last word, for bench/speech_seconds.sh;
# not Orca's own failure's (below).
took() {
    ((!orca_raced && !orca_silent)) || return 0
    echo "  took $(end_of "$1") s from the key to the last word"
}
# Orca 43 reads the pointer on its own X connection right after the registry makes its click,
# and on a busy machine it can read it before the X server has moved it: it then says "Could not
# find current location." of a click that landed, and its record says "Pointer didn't move".
# That sentence, and the seconds it takes, are Orca's; without that record line it is the
# program's fault. orca_raced tells whether the step had it.
click_made() {
    orca_raced=0
    grep -q "Could not find current location" "$work/step.$1" || return 0
    orca_record_of "$1" | has_line -a "Pointer didn't move" ||
        fail "$1: Orca could not make its click, and not for its own race:$(what_was_heard "$1")"
    orca_raced=1
    echo "  Orca read the pointer before the X server moved it, and said so (its own race)"
}

place() { echo "sloupec $(($1 + 1)), řádek $(($2 + 1))"; }
player=1
mark() { if ((player == 1)); then echo X; else echo O; fi; }
# Orca 43 takes its focus, without a word, to the focused object under a mouse press that it
# handles after the program has focused the object there (its record: "Notify: False"), and
# then drops the object's own focus event as no change: a press on another cell, which the
# program makes current, and often the editor that Orca's click opens. What was not said is
# Orca's fault, not the program's: what Orca would have read of the object is read over AT-SPI
# instead, and nothing heard may say a fact twice.
entered_silently() { focused_silently_since "$(cat "$work/orca_from.$1")"; }
# Orca 43's mouse handler stops what Orca says as it takes a press, its own click's too: where
# that press reaches it after it began the news of the focus (its record: the news's "SPEECH
# OUTPUT", then "Interrupting presentation" in a mouse:button event), Orca cut it itself.
cut_by_orca_mouse() {
    orca_record_of "$1" | awk '
        /SPEECH OUTPUT:.*Hraje hráč/ { spoken = 1 }
        /vvvvv PROCESS OBJECT EVENT mouse:button/ { mouse = spoken }
        /\^\^\^\^\^ PROCESS OBJECT EVENT/ { mouse = 0 }
        mouse && /Interrupting presentation/ { found = 1 }
        END { exit !found }'
}
orca_silent=0 orca_raced=0
told() {
    local step=$1 fact
    shift
    orca_silent=0
    local why
    if entered_silently "$step"; then
        why="Orca took its focus there silently"
    elif cut_by_orca_mouse "$step"; then
        why="Orca's mouse handler cut the news it had begun"
    else
        heard_once "$step" "$@"
        return
    fi
    local offered
    offered=$(/usr/bin/python3 "$here/focused_cell.py" 2>&1)
    orca_silent=1
    echo "  $why (its own fault); the program offers: $offered"
    for fact; do
        grep -qF -- "$fact" <<<"$offered" || fail "$step: the focused object does not offer \"$fact\": $offered"
        (($(times_heard "$step" "$fact") <= 1)) || fail "$step: \"$fact\" was heard more than once:$(what_was_heard "$step")"
    done
}
# A press in step $1 that leaves the mark $2 on the cell at column $3, row $4: the turn passes,
# and the mark, the place and the player to move are told once each.
turn_passed() {
    player=$((3 - player))
    click_made "$1"
    told "$1" "$2" "$(place "$3" "$4")" "Hraje hráč: $player"
    took "$1"
}
# A move: the mark of the player to move is set; $1 the step, then the cell, column and row.
moved() { turn_passed "$1" "$(mark)" "$2" "$3"; }
# A press on a marked cell: the mark $2 stays.
pressed_marked() { turn_passed "$@"; }
# The focused cell's place, its description, heard once in step $1; where Orca 48 took it for
# the description it knew and did not say it (screen_reader.sh), the cell must offer it.
place_told() {
    local step=$1 place=$2
    if (($(times_heard "$step" "$place") == 0)) && description_known_since "$(cat "$work/orca_from.$step")" "$place."; then
        local offered
        offered=$(/usr/bin/python3 "$here/focused_cell.py" 2>&1)
        echo "  Orca took the place for the description it knew, and did not say it (its own choice); the cell offers: $offered"
        grep -qE -- "\|(Volné, )?$place\." <<<"$offered" || fail "$step: the focused cell does not offer \"$place\": $offered"
        return
    fi
    heard_once "$step" "$place"
}
# Back from the editor to the board: the cell is heard once.
escaped() {
    step "$1" xdotool key Escape
    place_told "$1" "$(place "$2" "$3")"
    took "$1"
}

# The first editor tells the way back to the board; the editors that moves open later do not.
step editor xdotool key F2
heard_once editor "Escape vrátí plochu" "$(place 0 0)"
escaped escape_editor 0 0
step right xdotool key Right
place_told right "$(place 1 0)"
took right
step click_empty orca_click
moved click_empty 1 0
escaped escape_empty 1 0
step click_marked orca_click
pressed_marked click_marked X 1 0
escaped escape_marked 1 0
step press_empty press 5 7
moved press_empty 5 7
step press_marked press 5 7
pressed_marked press_marked X 5 7
escaped escape_pressed 5 7

# Seven Down arrows, 400 ms apart, from row 8 to row 15.
downs() {
    local key
    for key in 1 2 3 4 5 6 7; do
        xdotool key Down
        now >"$work/last-key"
        ((key == 7)) || sleep 0.4
    done
}
step downs downs
# From the last key, not the first: the speech after it is of the cell reached alone, which it
# ends with.
after_last=$(awk -v first="$(cat "$work/since.downs")" -v last="$(cat "$work/last-key")" -v end="$(end_of downs)" \
    'BEGIN { printf "%.2f", first + end - last }')
echo "  took $after_last s from the last key to the last word"
awk -F '\t' -v first="$(cat "$work/since.downs")" -v last="$(cat "$work/last-key")" \
    '$1 + first > last + 0.3 { print $4 }' "$work/step.downs" >"$work/after-last"
! grep -vF "$(place 5 14)" "$work/after-last" ||
    fail "downs: after the last key, the speech told of a cell left:$(what_was_heard downs)"
tail -n 1 "$work/step.downs" | cut -f4 | has_line -F "$(place 5 14)" ||
    fail "downs: the last words heard were not the cell reached, $(place 5 14):$(what_was_heard downs)"
! words_of downs | has_line -iw notification || fail "downs: a step was heard as a notification:$(what_was_heard downs)"

# A cell met again is told again: the cell above was passed on the way down.
step up xdotool key Up
place_told up "$(place 5 13)"
took up

# The turn by Orca's status bar command: the Orca key held, KP_Enter pressed twice.
step turn xdotool keydown Insert key KP_Enter KP_Enter keyup Insert
heard_once turn "Hraje hráč: $player"
# "Nová hra" by the keyboard: Tab from the board, Space; the player to move stays.
step new_game xdotool key Tab space
heard_once new_game "Všechna pole jsou prázdná. Hraje hráč: $player."
