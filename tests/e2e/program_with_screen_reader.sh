#!/bin/bash
# The built program with the screen reader Orca in a desktop session (X, a window manager, a
# session bus and the accessibility bus): what Orca would have said of a short game, and what
# the program shows over AT-SPI. Orca runs with braille off and speech on, which goes nowhere
# here (speech-dispatcher cannot start), and writes what it says to its debug file: Orca 48 drops
# notifications with speech off. It runs beside any other Orca of the user and fails, with
# Orca's record and the buses' logs, where Orca or a bus does not start.
# Usage: program_with_screen_reader.sh PROGRAM first|later
#   first: Orca runs before the program starts.
#   later: the program runs before Orca starts, and the accessibility bus is named only on the
#          session bus, as in a Wayland session (not on the X screen, where Qt would find it
#          at start whatever the screen reader's state).
set -euo pipefail
source "$(dirname "$0")/desktop_session.sh"
source "$(dirname "$0")/screen_reader.sh"
here=$(dirname "$0")
program=$1 order=$2

if [[ $order == later ]]; then start_desktop_session off-screen; else start_desktop_session; fi

if [[ $order == later ]]; then start_game; fi

start_orca

/usr/bin/python3 "$here/atspi_events.py" 600 >"$work/events" 2>&1 &
pids+=($!)
wait_for 60 grep -q listening "$work/events" || fail "no AT-SPI listener in 60 s: $(cat "$work/events")"

[[ $order == later ]] || start_game
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

press() {
    xdotool mousemove --window "$window" "$(cell_middle "$1" "$client_left")" "$(cell_middle "$2" "$client_top")" \
        click "${3:-1}"
}

expect_speech "Form2 frame."
expect_speech "Hrací plocha."
if [[ $order == later ]]; then
    # Orca, starting, reads the focused board.
    # Orca 48 says it after the table's size.
    expect_speech "15 × 15 polí, hraje se stiskem myši." -F
else
    # The board takes the focus as the window shows: the current cell is told.
    expect_speech "notification Volné, sloupec 1, řádek 1."
fi
# A press on another cell: the cell takes the focus, its name is the mark, its description the
# move. Orca 43 takes its focus there silently; then the cell offers them over AT-SPI.
pressed_cell_told() {
    local from
    from=$(grep -c "" "$work/orca.out")
    press "$1" "$2"
    expect_speech_unless_silent "$3" "$from"
    if ((focused_silently)); then
        local offered
        offered=$(/usr/bin/python3 "$here/focused_cell.py" 2>&1)
        [[ $offered == "$4|$3" ]] || fail "the pressed cell offers \"$offered\", not \"$4|$3\""
    fi
}
pressed_cell_told 3 7 "sloupec 4, řádek 8. Hraje hráč: 2." X
press 3 7 3
expect_speech "notification Pole sloupec 4, řádek 8 už obsahuje X. Hraje hráč: 1."
pressed_cell_told 9 2 "sloupec 10, řádek 3. Hraje hráč: 2." X
# The keys' cell, told by its description as the focus reaches it.
xdotool key Right
expect_speech "Volné, sloupec 11, řádek 3."
xdotool key Down
expect_speech "Volné, sloupec 11, řádek 4."
xdotool key ctrl+Home
expect_speech "Volné, sloupec 1, řádek 1."
# The editor, named by its cell; moving by words and to either end of a text asks the program
# for the words around the caret; then back to the board, which still answers.
xdotool key F2
expect_speech "Pole sloupec 1, řádek 1 text."
xdotool type "ab cd"
for key in ctrl+Left ctrl+Left ctrl+Right ctrl+Right Home End; do
    xdotool key "$key"
    sleep 0.3
done
xdotool key Escape
expect_speech "ab cd."
expect_speech "sloupec 1, řádek 1."

# The tree and the events as AT-SPI shows them.
# at-spi 2.46 names a button's role "push button", and 2.56 "button".
/usr/bin/python3 "$here/tree.py" $((7 * 15 + 3)) 2>&1 | sed 's/^\( *\)push button|/\1button|/' >"$work/tree" ||
    fail "reading the tree: $(cat "$work/tree")"
for line in "frame|Form2||" "  table|Hrací plocha|15 × 15 polí, hraje se stiskem myši|" "    225 cells" \
    "    cell 108: row 7, column 3, text X" "  status bar|2||Hraje hráč:" "  button|Nová hra||"; do
    grep -qxF -- "$line" "$work/tree" || fail "the tree lacks \"$line\":$(printf '\n  %s' "$(cat "$work/tree")")"
done
grep -q "object:state-changed:focused table cell|X at row 7, column 3 in table|Hrací plocha" "$work/events" ||
    fail "no focus on the pressed cell: $(cat "$work/events")"
grep -q "object:state-changed:focused text|Pole sloupec 1, řádek 1| in table cell| at row 0, column 0" "$work/events" ||
    fail "the editor had no focus as the child of its cell: $(cat "$work/events")"

# "Nová hra" by the keyboard: Tab from the board, Space.
xdotool key Tab
xdotool key space
expect_speech "notification Všechna pole jsou prázdná. Hraje hráč: 2."
grep -qF "object:state-changed:showing notification|Všechna pole jsou prázdná. Hraje hráč: 2." "$work/events" ||
    fail "\"Nová hra\" was not announced over AT-SPI: $(cat "$work/events")"
echo "Orca said:"
spoken | sed 's/^/  /'
