#!/usr/bin/env bash
# The real program under valgrind memcheck in a real X server: 61 presses, "Nová hra", one
# more press, then the window closed. No invalid read, write or jump, and no definite leak
# outside the libraries listed in the suppression file.
set -euo pipefail
program=$1
suppressions=$2
source "$(dirname "$0")/xvfb_session.sh"

start_x_server
QT_QPA_PLATFORM=xcb valgrind --error-exitcode=3 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite --child-silent-after-fork=yes --num-callers=40 \
    --suppressions="$suppressions" "$program" >"$work/stdout" 2>"$work/valgrind.log" &
game=$!
pids+=("$game")
window_shown() { [[ -n "$(find_window Form2)" ]]; }
wait_for 180 window_shown || fail "no window titled Form2 appeared: $(tail -n 20 "$work/valgrind.log")"
window=$(find_window Form2)
shot start

for i in $(seq 1 60); do
    # Cells all over the board, some of them twice.
    xdotool mousemove --window "$window" "$(cell_middle $((i * 7 % 15)) "$client_left")" \
        "$(cell_middle $((i * 4 % 15)) "$client_top")" click 1
done
# A cell the loop never pressed: once its mark shows, every press before it has been handled.
xdotool mousemove --window "$window" "$(cell_middle 1 "$client_left")" "$(cell_middle 0 "$client_top")" click 1
wait_for 60 shows_change start board_full "$(cell_rect 1 0)" || fail "the presses show no marks"
xdotool mousemove --window "$window" 344 52 click 1   # "Nová hra"
wait_for 60 shows_change board_full board_empty "$(cell_rect 1 0)" || fail "Nová hra did not empty the board"
xdotool mousemove --window "$window" "$(cell_middle 2 "$client_left")" "$(cell_middle 0 "$client_top")" click 1
wait_for 60 shows_change board_empty last_press "$(cell_rect 2 0)" || fail "the last press shows no mark"

wmctrl -i -c "$window"
status=0
wait "$game" || status=$?
if [[ $status -ne 0 ]]; then
    cat "$work/valgrind.log" >&2
    fail "valgrind reported errors (exit status $status)"
fi
grep -E "ERROR SUMMARY|definitely lost" "$work/valgrind.log" || true
echo "PASS: no memory errors and no definite leak of the program's own"
