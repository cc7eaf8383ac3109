#!/bin/bash
# The guard in front of Qt's AT-SPI adaptor is in place: in a private session with the
# accessibility bus, X without a window manager and no screen reader, the program's objects
# refuse a method that no object has, a wrong signature, a property that is a method and an
# action by an index the object lacks with the guard's own errors, answer a write of the
# application's id, give the names, descriptions and child counts that the guard reads itself,
# and the program lives on. Without the guard, the first of these calls ends
# the program, and the test fails saying so; a bus that does not start fails it too, with the
# bus's log.
# Usage: accessibility_bus_guard.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/desktop_session.sh"
here=$(dirname "$0")
program=$1

/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || fail "python3-gi is not installed"
start_desktop_session no-window-manager

"$program" 2>"$work/stderr" &
game=$!
pids+=("$game")
client() { /usr/bin/python3 "$here/atspi_sweep.py" "$@"; }
on_bus() { client find frame Form2 >/dev/null 2>&1; }
wait_for 30 on_bus || fail "the game did not appear on the accessibility bus"

root=/org/a11y/atspi/accessible/root
frame=$(client find frame Form2)
# $1: the path; $2, $3, $4, $5: interface, method, signature, arguments; $6: the answer expected.
expect_answer() {
    local got
    got=$(client answer "$1" "$2" "$3" "$4" "$5") ||
        fail "no answer to $2.$3($4) on $1; the guard is not in place: $(grep -i guard "$work/stderr" || true)"
    kill -0 "$game" 2>/dev/null ||
        fail "$2.$3($4) on $1 ended the program; the guard is not in place: $(cat "$work/stderr")"
    [[ $got == "$6"* ]] || fail "$2.$3($4) on $1 was answered \"$got\", not \"$6…\""
    echo "$2.$3($4): $got"
}
properties=org.freedesktop.DBus.Properties
expect_answer "$root" "$properties" Bogus "" "[]" "error org.freedesktop.DBus.Error.UnknownMethod"
expect_answer "$frame" org.a11y.atspi.Accessible GetChildAtIndex s '["0"]' "error org.freedesktop.DBus.Error.InvalidArgs"
expect_answer "$frame" org.a11y.atspi.Component GetAccessibleAtPoint iiu '[1, 1, 0]' "reply"
expect_answer "$frame" "$properties" Get ss '["org.a11y.atspi.Component", "AccessibleAtPoint"]' \
    "error org.freedesktop.DBus.Error.UnknownProperty"
expect_answer "$frame" "$properties" Get ss '["org.a11y.atspi.Accessible", "Name"]' "reply ('Form2',)"
# The properties that the guard reads from the object itself, as Qt's adaptor would: the board's
# (its Hint's two parts, a cell for each of the 15 x 15) and a cell's, the last one, empty.
board=$(client find table "Hrací plocha")
last_cell=$(client child "$board" 224)
accessible_property() { expect_answer "$1" "$properties" Get ss "[\"org.a11y.atspi.Accessible\", \"$2\"]" "$3"; }
accessible_property "$board" Name "reply ('Hrací plocha',)"
accessible_property "$board" Description "reply ('15 × 15 polí, hraje se stiskem myši',)"
accessible_property "$board" ChildCount "reply (225,)"
accessible_property "$last_cell" Name "reply ('',)"
accessible_property "$last_cell" Description "reply ('',)"
accessible_property "$last_cell" ChildCount "reply (0,)"
accessible_property "$root" Name "reply ('$(basename "$program")',)"
accessible_property "$board" Bogus "error org.freedesktop.DBus.Error.UnknownProperty"
expect_answer "$frame" org.a11y.atspi.Table GetNRows "" "[]" "error org.freedesktop.DBus.Error.UnknownInterface"
expect_answer "$root" org.a11y.atspi.Accessible GetInterfaces "" "[]" "reply"
expect_answer /org/a11y/atspi/accessible/123456 org.a11y.atspi.Accessible GetRole "" "[]" \
    "error org.freedesktop.DBus.Error.UnknownObject"
# An action by an index that the button lacks (it has two, "Press" and "SetFocus"): the
# standard error for a bad argument, not that the object is missing. A valid index passes.
button=$(client find "push button" "Konec")
expect_answer "$button" org.a11y.atspi.Action GetName i '[1]' "reply ('SetFocus',)"
for method in DoAction GetName GetDescription GetKeyBinding; do
    for index in -1 2 2147483647 -2147483648; do
        expect_answer "$button" org.a11y.atspi.Action "$method" i "[$index]" "error org.freedesktop.DBus.Error.InvalidArgs"
    done
done
id=$(client answer "$root" "$properties" Get ss '["org.a11y.atspi.Application", "Id"]')
expect_answer "$root" "$properties" Set ssv '["org.a11y.atspi.Application", "Id", 7]' "reply"
[[ $(client answer "$root" "$properties" Get ss '["org.a11y.atspi.Application", "Id"]') == "reply (7,)" ]] ||
    fail "the application's id was not written (it was $id)"
! grep -i "guard" "$work/stderr" || fail "the guard warned: $(cat "$work/stderr")"
echo "PASS: the guard answers at the adaptor's path"
