#!/usr/bin/env bash
# The real program in a real X server under a window manager: its window opens at the designed
# size frame included, a real pointer press marks the cell under it and nothing else, and
# closing the window ends the program cleanly.
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb_session.sh"

start_x_server
QT_QPA_PLATFORM=xcb "$program" >"$work/stdout" 2>"$work/stderr" &
game=$!
pids+=("$game")
window_shown() { [[ -n "$(find_window Form2)" ]]; }
wait_for 60 window_shown || fail "no window titled Form2 appeared; windows: $(wmctrl -l 2>&1)"
window=$(find_window Form2)
sleep 0.5 # let the window manager settle the frame

# Width and height include the frame the window manager draws.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
outer="$((WIDTH + left + right))x$((HEIGHT + top + bottom))"
[[ "$outer" == 407x376 ]] || fail "window is $outer with its frame, not 407x376"

# The window carries the program's icon.
has_icon() { xprop -id "$window" _NET_WM_ICON | grep -q "Icon (16 x 16)"; }
wait_for 20 has_icon || fail "the window has no 16 x 16 icon: $(xprop -id "$window" _NET_WM_ICON | head -c 300)"

shot() { import -window "$window" "$work/$1.png"; }
# Pixels that differ between the two screenshots inside a rectangle WxH+X+Y of the client area.
changed() {
    convert "$work/$1.png" -crop "$3" +repage "$work/a.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}

# Cell (3, 7): the grid's client area starts at 10, 40 + 2; cells are 17 pixels with 2-pixel lines.
cell="17x17+$((10 + 3 * 19))+$((42 + 7 * 19))"
other_cell="17x17+$((10 + 10 * 19))+$((42 + 10 * 19))"
turn_label="13x25+336+136"

shot before
xdotool mousemove --window "$window" $((10 + 3 * 19 + 8)) $((42 + 7 * 19 + 8)) click 1
sleep 0.5
shot after

[[ $(changed before after "$cell") -gt 10 ]] || fail "the pressed cell shows no mark"
[[ $(changed before after "$turn_label") -gt 10 ]] || fail "the turn label did not change"
[[ $(changed before after "$other_cell") -eq 0 ]] || fail "another cell changed"

wmctrl -i -c "$window"
wait_for 20 bash -c "! kill -0 $game 2>/dev/null" || fail "the program did not end when its window closed"
status=0
wait "$game" || status=$?
[[ $status -eq 0 ]] || fail "the program exited with $status: $(cat "$work/stderr")"
echo "PASS: window opened at 407x376, a press marked its cell, closing ended the program"
