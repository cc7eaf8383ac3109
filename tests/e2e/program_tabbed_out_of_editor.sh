#!/usr/bin/env bash
# Tab and Shift+Tab typed through the X keyboard leave the open cell editor for the control
# they reach from the board, "Nová hra" and "Konec", and the editor's text stays in its cell:
# the focus as AT-SPI shows it after each key.
set -euo pipefail
program=$1
here=$(dirname "$0")
source "$here/desktop_session.sh"

start_desktop_session
start_program
xdotool windowactivate --sync "$window" || fail "the window could not be activated"

focus() { /usr/bin/python3 "$here/focused.py" 2>/dev/null; }
cell_text() {
    /usr/bin/python3 "$here/tree.py" "$1" 2>/dev/null | sed -n "s/.*cell $1: .*, text //p"
}
# Types the keys, then waits for the focus to be on an object whose role and name begin with $1.
expect_focus_after() {
    local want=$1
    shift
    xdotool key --delay 80 "$@"
    focus_is() { [[ "$(focus)" == "$want"* ]]; }
    wait_for 10 focus_is || fail "after $*, the focus is on '$(focus)', not '$want'"
}

expect_focus_after "table|Hrací plocha" Home
expect_focus_after "text|" F2
expect_focus_after "push button|Nová hra" Tab
expect_focus_after "table|Hrací plocha" shift+Tab
expect_focus_after "text|" a
expect_focus_after "push button|Konec" shift+Tab
[[ "$(cell_text 0)" == a ]] || fail "the editor's text did not stay in its cell: '$(cell_text 0)'"
expect_focus_after "table|Hrací plocha" Tab
expect_focus_after "text|" b
expect_focus_after "push button|Nová hra" Tab
[[ "$(cell_text 0)" == b ]] || fail "the editor's text did not stay in its cell: '$(cell_text 0)'"
echo "PASS: Tab and Shift+Tab from the open editor reach Nová hra and Konec, the text kept"
