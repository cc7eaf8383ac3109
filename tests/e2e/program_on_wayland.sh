#!/usr/bin/env bash
# The real program on Wayland, under weston's headless backend: Qt's wayland platform opens
# a toplevel titled Form2 for the program's desktop id, and draws a surface of the window's
# designed size, its frame included. Exits 77 (skipped) when weston cannot run on this machine.
set -euo pipefail
program=$1
source "$(dirname "$0")/session.sh"

weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
if ! wait_for 10 test -S "$XDG_RUNTIME_DIR/wayland-test"; then
    echo "SKIP: weston's headless backend does not run here: $(tail -n 3 "$work/weston.log")"
    exit 77
fi

WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" >"$work/trace" 2>&1 &
game=$!
pids+=("$game")
width=$(board WindowWidth) height=$(board WindowHeight)
# libwayland names a new object wl_buffer@N or wl_buffer#N, by its version. A surface is drawn
# once a buffer of its size is attached to it and committed.
buffer_made() { grep -qE "create_buffer\\(new id wl_buffer[@#][0-9]+, 0, $width, $height" "$work/trace"; }
drawn() { buffer_made && grep -qE 'wl_surface[@#][0-9]+\.attach\(wl_buffer[@#]' "$work/trace" &&
    grep -qE 'wl_surface[@#][0-9]+\.commit\(\)' "$work/trace"; }
wait_for 20 drawn || true
grep -q 'set_title("Form2")' "$work/trace" || fail "no toplevel titled Form2: $(grep -v '^\[' "$work/trace" | head)"
grep -q 'set_app_id("cz.mrizkovka.Mrizkovka")' "$work/trace" || fail "the toplevel does not carry the desktop id"
drawn || fail "no $width x $height surface was drawn: $(grep -E 'set_window_geometry|create_buffer' "$work/trace" | tail -n 3)"
ended() { ! kill -0 "$game" 2>/dev/null; }
! wait_for 1 ended || fail "the program ended on its own: $(grep -v '^\[' "$work/trace" | tail -n 5)"
echo "PASS: a $width x $height toplevel titled Form2 on Wayland"
