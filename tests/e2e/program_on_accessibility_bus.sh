#!/bin/bash
# The accessibility bus as input: in a desktop session with the AT-SPI bus, a client sweeps
# every method of the window, the board, two cells, both buttons, the open cell editor and the
# closed one with hostile arguments, and then with calls made by a seeded generator, each call
# with a deadline. Fails on a call left without an
# answer, on the program's end or a sanitizer's report, and on any change the calls made to the
# board, the turn or the window's pixels, keeping the screenshots. A client's focus on the board
# ends the cell editor's editing, and the screen then shows what is typed next.
# Usage: program_on_accessibility_bus.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/desktop_session.sh"
here=$(dirname "$0")
program=$1

/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || fail "python3-gi is not installed"
start_desktop_session

start_program
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

client() { /usr/bin/python3 "$here/atspi_sweep.py" "$@"; }
on_bus() { client find frame Form2 >/dev/null 2>&1; }
wait_for 30 on_bus || fail "the game did not appear on the accessibility bus"

press() {
    xdotool mousemove --window "$window" "$(cell_middle "$1" "$client_left")" "$(cell_middle "$2" "$client_top")" \
        click 1
}
# X at column 4, row 8; O at column 10, row 3, which stays the current cell; player 1 to move.
press 3 7
press 9 2
turn_is() { client texts | grep -xF "status bar|$1" >/dev/null; }
wait_for 10 turn_is 1 || fail "the turn did not come back to player 1: $(client texts | grep -v "^cell")"

still_running() { kill -0 "$game" 2>/dev/null || fail "the program ended: $(cat "$work/stderr")"; }
no_sanitizer_report() {
    ! grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/stderr" ||
        fail "a sanitizer reported: $(cat "$work/stderr")"
}
# What the calls must not change: every cell's text, the labels and the turn, and the window's pixels.
record() {
    client texts >"$work/$1.texts"
    shot "$1"
}
# The window's pixels that differ from record $1, shot anew.
pixels_changed_since() {
    shot now
    compare -metric AE "$work/$1.png" "$work/now.png" "$work/$1-now-difference.png" 2>&1 || true
}
looks_as_recorded() { [[ "$(pixels_changed_since "$1")" == 0 ]]; }
# The focus, given back to the board, is drawn there in time; a failure keeps both screenshots
# and their difference.
unchanged_since() {
    client texts >"$work/now.texts"
    diff "$work/$1.texts" "$work/now.texts" >&2 || fail "the board or the turn changed over the bus"
    wait_for 10 looks_as_recorded "$1" ||
        fail "the window shows $(pixels_changed_since "$1") pixels changed over the bus ($1.png, now.png)"
}
sweep() {
    local path
    path=$(client "$@") || fail "no object for $*: $path"
    echo "sweeping $* ($path):"
    client sweep "$path" 2>&1 | sed 's/^/  /' | tee -a "$work/sweeps"
    [[ ${PIPESTATUS[0]} -eq 0 ]] || fail "the sweep of $* stopped"
    still_running
    no_sanitizer_report
}

table=$(client find table "Hrací plocha")
# The sweep grabs the focus for the objects that take it; it goes back to the board after.
record board
sweep find frame Form2
sweep find table "Hrací plocha"
sweep child "$table" $((7 * 15 + 3))
sweep child "$table" 0
sweep find "push button" "Nová hra"
sweep find "push button" "Konec"
sweep find label "Hraje hráč:"
sweep find "status bar" 1
# Beyond the list: calls made by a seeded generator, on every object swept and on paths never
# issued, with names and arguments of every kind.
root=/org/a11y/atspi/accessible/root
objects=("$root" "$(client find frame Form2)" "$table" "$(client child "$table" $((7 * 15 + 3)))"
    "$(client child "$table" 0)" "$(client find "push button" "Nová hra")" "$(client find "push button" Konec)"
    "$(client find label "Hraje hráč:")" "$(client find "status bar" 1)")
for seed in 1 2 3 4; do
    client fuzz "$seed" 1000 "${objects[@]}" 2>&1 | tee -a "$work/fuzz" || fail "the bus fuzzer stopped"
    still_running
    no_sanitizer_report
done
client call "$table" org.a11y.atspi.Component GrabFocus "" "[]" >/dev/null
unchanged_since board

# The open editor takes edits, into its own cell only; closed, it takes none, and once Qt has
# deleted it (each opening makes a new one), every call to its path is still answered.
xdotool key F2
current=$(client child "$table" $((2 * 15 + 9)))
editor_of_current() { client child "$current" 0; }
has_editor() { [[ "$(editor_of_current 2>/dev/null)" != */null ]]; }
wait_for 10 has_editor || fail "the open editor is not the child of its cell"
editor=$(editor_of_current)
sweep child "$current" 0
# Escape closes the editor, once it has the focus again.
client call "$editor" org.a11y.atspi.Component GrabFocus "" "[]" >/dev/null
xdotool windowactivate --sync "$window" key Escape
editor_closed() { ! has_editor; }
wait_for 10 editor_closed || fail "the editor did not close"
record editor_closed
echo "sweeping the closed editor ($editor):"
client sweep "$editor" 2>&1 | sed 's/^/  /' | tee -a "$work/sweeps"
[[ ${PIPESTATUS[0]} -eq 0 ]] || fail "the sweep of the closed editor stopped"
still_running
no_sanitizer_report
client call "$table" org.a11y.atspi.Component GrabFocus "" "[]" >/dev/null
unchanged_since editor_closed

# A client that gives the board the focus while the editor is open ends the editing there: the
# letter typed next opens a new editor, and once it closes the screen shows the cell's text.
xdotool key Right F2
current=$(client child "$table" $((2 * 15 + 10)))
wait_for 10 has_editor || fail "F2 opened no editor on the empty cell"
client call "$table" org.a11y.atspi.Component GrabFocus "" "[]" >/dev/null
wait_for 10 editor_closed || fail "the board took the focus, and the editor stayed open"
xdotool type x
xdotool key Return Right Right
holds_x() { client texts | grep -xF "cell $((2 * 15 + 10))|x" >/dev/null; }
wait_for 10 holds_x || fail "the cell does not hold the x typed after the board took the focus"
# Inside the cell, without its edge where the focus mark would lie.
shows_ink() {
    shot typed
    local inside="$((cell_size - 2))x$((cell_size - 2))+$((client_left + 10 * pitch + 1))+$((client_top + 2 * pitch + 1))"
    (($(convert "$work/typed.png" -crop "$inside" +repage -format %k info:) > 1))
}
wait_for 10 shows_ink || fail "the cell holds x, but the screen shows it empty"

# The rules were never touched: a press on an empty cell marks X for player 1.
press 5 5
marked() { client texts | grep -xF "cell $((5 * 15 + 5))|X" >/dev/null && turn_is 2; }
wait_for 10 marked || fail "a press after the sweeps did not mark X and pass the turn"
still_running
no_sanitizer_report
echo "PASS: every call answered; $(grep -c calls "$work/sweeps") objects swept"
sed -n 's/.*the slowest \([0-9.]*\) ms: \(.*\)/\1 ms: \2/p' "$work/sweeps" | sort -n | tail -n 1 |
    sed 's/^/the slowest call: /'
