#!/usr/bin/env bash
# Press to pixels under a flood on the accessibility bus: the game in a desktop session with the
# accessibility bus and no screen reader, PRESSES (200 unless set) XTest presses on as many
# empty cells, each PAUSE_MS (20) after the last one's pixels, timed from the press to the cell's
# new pixels in the X server (bench/PressProbe.cpp). First with no client on the bus, then with
# four clients (bench/bus_clients.py) calling the game one call after another, with calls that
# its objects have (GetChildAtIndex, GetRole), then with member names that none has. Prints the
# median, p99 and maximum of each, and the game's CPU per call answered: the run time of its
# threads over the presses, less that of the presses alone, over the calls the clients had
# answered meanwhile.
set -euo pipefail
build=$(realpath "${1:-build}")
presses=${PRESSES:-200}
pause=${PAUSE_MS:-20}
here=$(dirname "$0")
source "$here/../tests/e2e/desktop_session.sh"
start_desktop_session
export PYTHONPATH=$here

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }
on_bus() { /usr/bin/python3 -c 'import game_on_bus; game_on_bus.game()' >/dev/null 2>&1; }
ready() { (($(grep -l '^ready' "$work"/client.* 2>/dev/null | wc -l) == 4)); }

# $1: the clients' calls, or none. Appends a row; the first sets quiet_cpu_ms, the CPU of the
# presses alone.
flood() {
    local calls=$1 client clients=() answered=0 before after
    program=$build/mrizkovka start_program
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    wait_for 60 on_bus || fail "the game did not come on the accessibility bus"
    rm -f "$work"/client.*
    if [[ $calls != none ]]; then
        for client in 1 2 3 4; do
            /usr/bin/python3 "$here/bus_clients.py" "$calls" >"$work/client.$client" 2>&1 &
            clients+=($!)
            pids+=($!)
        done
        wait_for 60 ready || fail "the clients did not find the board: $(cat "$work"/client.*)"
    fi
    before=$(cpu_ns "$game")
    "$build/bench/press_probe" Form2 "$presses" "$pause" >"$work/presses" || fail "the presses failed"
    after=$(cpu_ns "$game")
    if ((${#clients[@]})); then
        kill -TERM "${clients[@]}"
        wait "${clients[@]}" || fail "a client failed: $(cat "$work"/client.*)"
        answered=$(sed -n 's/^answered=//p' "$work"/client.* | awk '{ sum += $1 } END { print sum }')
    fi
    kill "$game"
    wait "$game" 2>/dev/null || true
    local cpu_ms=$(((after - before) / 1000000))
    [[ $calls == none ]] && quiet_cpu_ms=$cpu_ms
    awk -v name="$2" -v cpu="$cpu_ms" -v quiet="${quiet_cpu_ms}" -v calls="$answered" '
        { for (i = 1; i <= NF; ++i) { split($i, pair, "="); v[pair[1]] = pair[2] } }
        END { per = calls ? sprintf("%.1f µs", (cpu - quiet) * 1000 / calls) : "-"
              printf "%-34s %8.2f %8.2f %8.2f %10d %12s\n", name, v["median_ms"], v["p99_ms"], v["max_ms"], calls, per }' \
        "$work/presses"
}

echo "press to pixels ($presses presses), ms; load average $(cut -d ' ' -f 1-3 /proc/loadavg), $(nproc) cores"
printf '%-34s %8s %8s %8s %10s %12s\n' "" median p99 max answered "CPU per call"
flood none "no client on the bus"
flood known "four clients, known calls"
flood unknown "four clients, unknown names"
