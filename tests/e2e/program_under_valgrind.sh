#!/usr/bin/env bash
# The real program under valgrind memcheck in a real X server: 60 presses, "Nová hra", one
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

for i in $(seq 1 60); do
    # Cells all over the board, some of them twice.
    xdotool mousemove --window "$window" $((10 + (i * 7 % 15) * 19 + 8)) $((42 + (i * 4 % 15) * 19 + 8)) click 1
done
xdotool mousemove --window "$window" 344 52 click 1   # "Nová hra"
xdotool mousemove --window "$window" 50 60 click 1
sleep 1

wmctrl -i -c "$window"
status=0
wait "$game" || status=$?
if [[ $status -ne 0 ]]; then
    cat "$work/valgrind.log" >&2
    fail "valgrind reported errors (exit status $status)"
fi
grep -E "ERROR SUMMARY|definitely lost" "$work/valgrind.log" || true
echo "PASS: no memory errors and no definite leak of the program's own"
