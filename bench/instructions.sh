#!/usr/bin/env bash
# Instructions from exec to the first frame, counted by callgrind, for the game and for the
# reference window, in two cases of the session's buses: none (a session bus address where
# nothing listens), and a session bus with the accessibility bus running and no screen reader,
# as on a desktop. The preloaded first_frame_exit ends each run once its first frame is sent.
# Each program runs once to warm the caches (fontconfig's among them); the second run counts.
set -euo pipefail
build=${1:-build}
preload=$(realpath "$build/bench/libfirst_frame_exit.so")
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# The instructions of one program's second run.
count() {
    local run
    for run in warm counted; do
        LD_PRELOAD=$preload valgrind --tool=callgrind --callgrind-out-file="$work/$run.out" "$@" \
            >/dev/null 2>"$work/$run.log" || { cat "$work/$run.log" >&2; return 1; }
    done
    sed -n 's/^summary: *//p' "$work/counted.out"
}

row() {
    local game reference
    game=$(count "$build/mrizkovka")
    reference=$(count "$build/bench/reference_window")
    awk -v name="$1" -v g="$game" -v r="$reference" \
        'BEGIN { printf "%-38s %14.1f M %14.1f M %8.3f\n", name, g / 1e6, r / 1e6, g / r }'
}

printf '%-38s %16s %16s %8s\n' "instructions to the first frame" game reference ratio
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" row "no session bus"

eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS=$address; pids+=($pid)"; })"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
row "session and accessibility bus"
