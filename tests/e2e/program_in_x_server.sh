#!/usr/bin/env bash
# The real program in a real X server under a window manager: its window opens at the designed
# size frame included, a real pointer press marks the cell under it and nothing else, and
# closing the window ends the program with status 0 and nothing on stderr.
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb_session.sh"

start_x_server
# In a UTF-8 locale, as a desktop session has: in another, Qt 6.8 warns that it changes to one.
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" >"$work/stdout" 2>"$work/stderr" &
game=$!
pids+=("$game")
window_shown() { [[ -n "$(find_window Form2)" ]]; }
wait_for 60 window_shown || fail "no window titled Form2 appeared; windows: $(wmctrl -l 2>&1)"
window=$(find_window Form2)

# Width and height include the frame the window manager draws, once it has drawn one.
outer_size() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local left right top bottom
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((WIDTH + left + right))x$((HEIGHT + top + bottom))"
}
designed="$(board WindowWidth)x$(board WindowHeight)"
designed_size() { [[ "$(outer_size 2>/dev/null)" == "$designed" ]]; }
wait_for 20 designed_size || fail "window is $(outer_size) with its frame, not $designed"

# The window carries the program's icon in every size it is made in, set after the first frame.
has_icon() {
    local size icons
    icons=$(xprop -id "$window" _NET_WM_ICON)
    for size in 16 24 32 48 64; do
        grep -q "Icon ($size x $size)" <<<"$icons" || return 1
    done
}
wait_for 20 has_icon || fail "the window lacks an icon size: $(xprop -id "$window" _NET_WM_ICON | grep Icon)"

cell=$(cell_rect 3 7)
other_cell=$(cell_rect 10 10)
turn_label="13x25+336+136"

shot before
xdotool mousemove --window "$window" "$(cell_middle 3 "$client_left")" "$(cell_middle 7 "$client_top")" click 1
wait_for 10 shows_change before after "$cell" || fail "the pressed cell shows no mark"
wait_for 10 shows_change before after "$turn_label" || fail "the turn label did not change"
[[ $(changed before after "$other_cell") -eq 0 ]] || fail "another cell changed"

wmctrl -i -c "$window"
wait_for 20 bash -c "! kill -0 $game 2>/dev/null" || fail "the program did not end when its window closed"
status=0
wait "$game" || status=$?
[[ $status -eq 0 ]] || fail "the program exited with $status: $(cat "$work/stderr")"
[[ ! -s "$work/stderr" ]] || fail "the program wrote to stderr"
echo "PASS: window opened at $designed, a press marked its cell, closing ended the program"
