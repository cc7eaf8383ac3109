#!/usr/bin/env bash
# The game against the reference window, A B A B, RUNS times each (10 unless set), each start in
# the same fresh X server: medians, min-max and the ratio game/reference of the time to the first
# frame, peak and idle memory, CPU over IDLE_SECONDS (5) idle seconds, and the shared libraries.
# Both bus cases of bench/instructions.sh are measured: no session bus (an address where nothing
# listens, so that neither program starts a bus of its own), then a session bus with the
# accessibility bus. The machine's load is given beside each table: wall-clock times here vary
# with it, and only times taken side by side in one run compare.
set -euo pipefail
build=${1:-build}
runs=${RUNS:-10}
idle=${IDLE_SECONDS:-5}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# One column of name=value pairs: the median, min and max of a metric.
summary() {
    tr ' ' '\n' <"$1" | sed -n "s/^$2=//p" | sort -g |
        awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                  printf "%s %s %s", m, v[1], v[NR] }'
}

measure() {
    local name=$1 run metric load
    rm -f "$work/game" "$work/reference"
    load=$(cut -d ' ' -f 1-3 /proc/loadavg)
    for run in $(seq "$runs"); do
        "$build/bench/startup_probe" "$idle" "$build/mrizkovka" 2>/dev/null >>"$work/game"
        "$build/bench/startup_probe" "$idle" "$build/bench/reference_window" 2>/dev/null >>"$work/reference"
        echo "$name: run $run of $runs done" >&2
    done
    echo "$name; load average before: $load, after: $(cut -d ' ' -f 1-3 /proc/loadavg); $(nproc) cores"
    printf '%-16s %24s %24s %8s\n' metric "game median (min-max)" "reference median (min-max)" ratio
    for metric in first_frame_ms peak_rss_kb idle_rss_kb idle_cpu_ticks libraries libraries_kb gl_libraries; do
        read -r gm gmin gmax <<<"$(summary "$work/game" "$metric")"
        read -r rm rmin rmax <<<"$(summary "$work/reference" "$metric")"
        ratio=$(awk -v g="$gm" -v r="$rm" 'BEGIN { if (r == 0) print (g == 0 ? "1.00" : "-"); else printf "%.3f", g / r }')
        printf '%-16s %24s %24s %8s\n' "$metric" "$gm ($gmin-$gmax)" "$rm ($rmin-$rmax)" "$ratio"
    done
}

DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" measure "no session bus"

eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS=$address; pids+=($pid)"; })"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
measure "session and accessibility bus"
