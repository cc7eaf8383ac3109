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
source "$(dirname "$0")/session.sh"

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

DBUS_SESSION_BUS_ADDRESS=$(no_session_bus) measure "no session bus"

start_session_buses
measure "session and accessibility bus"
