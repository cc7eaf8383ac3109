#!/usr/bin/env bash
# The game's resident memory over PRESSES (10,000 unless set) XTest presses, with Orca running
# (the tests' own, tests/e2e/screen_reader.sh, keeping no record) and an AT-SPI client walking
# the board (bench/bus_clients.py walk): the presses go round the board's cells, each once the
# window has drawn after the last one and PAUSE_MS (5) after, and the resident memory is read
# every 1,000. Prints those readings, and the growth per 1,000 presses after the first 1,000.
set -euo pipefail
build=$(realpath "${1:-build}")
presses=${PRESSES:-10000}
pause=${PAUSE_MS:-5}
here=$(dirname "$0")
source "$here/../tests/e2e/desktop_session.sh"
source "$here/../tests/e2e/screen_reader.sh"
start_desktop_session
export PYTHONPATH=$here
((presses >= 2000)) || fail "at least 2,000 presses, for a growth after the first 1,000"

start_orca unrecorded
program=$build/mrizkovka start_program
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
/usr/bin/python3 "$here/bus_clients.py" walk >"$work/walker" 2>&1 &
walker=$!
pids+=("$walker")
wait_for 60 grep -qs '^ready' "$work/walker" || fail "the client did not find the board: $(cat "$work/walker")"

"$build/bench/press_probe" --cycle "$game" 1000 Form2 "$presses" "$pause" >"$work/rss" ||
    fail "the presses failed: $(cat "$work/rss")"
kill -TERM "$walker"
wait "$walker" || fail "the walking client failed: $(cat "$work/walker")"
kill -0 "$orca" 2>/dev/null || fail "Orca ended during the presses"

awk -v walked="$(sed -n 's/^answered=//p' "$work/walker")" '
    { split($1, p, "="); split($2, r, "="); rss[p[2]] = r[2]; last = p[2]; line = line sprintf(" %d", r[2]) }
    END { printf "resident memory every 1,000 presses, kB (Orca, a client walking the board, %d calls):\n ", walked
          print line
          printf "growth after the first 1,000 presses: %.1f kB per 1,000\n", (rss[last] - rss[1000]) / (last - 1000) * 1000 }' \
    "$work/rss"
