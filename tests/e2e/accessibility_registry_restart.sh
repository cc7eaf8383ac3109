#!/bin/bash
# The AT-SPI registry restarts while the program runs: in a private desktop session, the
# registry of the test's own accessibility bus is stopped (its PID as that bus gives it) and the
# bus starts a new one. Within a second of the new registry owning its name, its desktop lists
# the game once with its board of 225 cells, and the game's tree is what it was; first with no
# AT-SPI client listening for events, then with one, which stands in for a screen reader. A
# client started after a restart, and one listening across it, hear the focus move when a key
# moves the current cell. A process that takes the registry's name and answers the game's
# embedding with a long error, with the wrong type or not at all gets one warning of a line
# each, the game answers meanwhile, and the next real registry lists it; closed, the program
# ends with status 0. Fails, saying why, where anything it needs is missing; on failure its
# records are kept.
# Usage: accessibility_registry_restart.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/desktop_session.sh"
here=$(dirname "$0")
program=$1

# Nothing here is optional: a missing tool is a failure, not a skip.
skip() { fail "$*"; }
fail() {
    local kept
    kept=$(mktemp -d -t accessibility_registry_restart.XXXXXX)
    find "$work" -maxdepth 1 -type f -exec cp {} "$kept" \;
    echo "FAIL: $*" >&2
    [[ -s "$work/stderr" ]] && { echo "program stderr:"; cat "$work/stderr"; } >&2
    echo "the test's records are kept in $kept" >&2
    exit 1
}

/usr/bin/python3 -c 'import pyatspi; from gi.repository import Gio' 2>/dev/null ||
    fail "python3-pyatspi and python3-gi are needed"
command -v xdotool >/dev/null || fail "xdotool is needed"
start_desktop_session

start_program

registry() { /usr/bin/python3 "$here/registry_restart.py" "$@"; }
tree() { /usr/bin/python3 "$here/tree.py" 2>&1; }
board_listed() { tree >"$work/tree.before" && grep -q "^ *225 cells$" "$work/tree.before"; }
wait_for 30 board_listed || fail "the game and its board are not on the desktop: $(cat "$work/tree.before")"
grep -q "^ *table|Hrací plocha|" "$work/tree.before" || fail "no board in the tree: $(cat "$work/tree.before")"

# Stops whatever owns the registry's name, found by this test's own bus; sets stopped to its
# unique name.
stop_registry() {
    local pid
    read -r stopped pid < <(registry owner) || fail "the registry's owner is not known: $(registry owner 2>&1)"
    [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null || fail "the bus named no live registry: $stopped $pid"
    kill "$pid"
}
# $1: what runs beside the program, for the messages.
expect_relisted() {
    registry relisted "$stopped" 1 >>"$work/restarts" 2>&1 ||
        fail "after the registry's restart ($1): $(tail -n 1 "$work/restarts")"
    tree >"$work/tree.after"
    diff "$work/tree.before" "$work/tree.after" >"$work/tree.diff" ||
        fail "the tree after the registry's restart ($1) differs from before: $(cat "$work/tree.diff")"
    echo "restart ($1): $(tail -n 1 "$work/restarts"), the tree as before"
}
warnings() { grep -c "AT-SPI registry" "$work/stderr" || true; }

stop_registry
expect_relisted "no AT-SPI client listening"
(($(warnings) == 0)) || fail "the program warned of a registry that took it: $(cat "$work/stderr")"

# $1: how the process that owns the registry's name answers (fake_registry.py's mode); $2: that
# answer, for the messages; $3: the warning expected.
expect_bad_registry_survived() {
    local record="$work/fake.$1" before embedded sender answer=$2
    before=$(warnings)
    stop_registry
    registry gone "$stopped" || fail "the registry did not go"
    /usr/bin/python3 "$here/fake_registry.py" "$1" >"$record" 2>&1 &
    pids+=($!)
    wait_for 10 grep -q "^owning " "$record" || fail "the process could not take the registry's name: $(cat "$record")"
    wait_for 5 grep -q "^embed from " "$record" || fail "the game did not embed itself in the registry that answers \
with $answer: $(cat "$record")"
    # The game's own connection, as the bus gives it, with the path of its root.
    embedded=$(sed -n 's/^embed from //p' "$record" | head -n 1)
    sender=${embedded%% *}
    [[ $embedded == "$sender ('$sender', '/org/a11y/atspi/accessible/root')" ]] ||
        fail "the game embedded something other than its own root: $embedded"
    registry answers "$sender" || fail "the game does not answer while a registry answers with $answer"
    wait_for 5 grep -q "$3" "$work/stderr" || fail "no warning of the registry that answers with $answer"
    (($(warnings) == before + 1)) ||
        fail "not one warning of the registry that answers with $answer: $(cat "$work/stderr")"
    (($(grep "AT-SPI registry" "$work/stderr" | tail -n 1 | wc -c) < 1000)) ||
        fail "the warning of the registry that answers with $answer is longer than a line"
    stopped=$(sed -n 's/^owning //p' "$record")
    kill "${pids[-1]}"
    expect_relisted "after a registry that answered with $answer"
}
expect_bad_registry_survived error "a long error" "did not take the application: org.freedesktop.DBus.Error.Failed"
expect_bad_registry_survived wrong "a string" "answered the application's embedding with (s), not (so)"
expect_bad_registry_survived silent "nothing" "did not take the application: org.freedesktop.DBus.Error.NoReply"

# $1: the key; $2: the column of the cell it moves to; the rest: the records of the listeners
# that must hear it.
expect_focus_heard() {
    local key=$1 column=$2 record
    shift 2
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key "$key"
    local heard="object:state-changed:focused table cell| at row 0, column $column in table|Hrací plocha"
    for record; do
        wait_for 5 grep -qF "$heard" "$record" || fail "the client of $(basename "$record") heard no focus on the \
cell at row 0, column $column after $key; it heard: $(cat "$record")"
    done
    echo "$heard: heard by the clients of $(basename -a "$@" | paste -sd ' ')"
}
start_listener() {
    /usr/bin/python3 "$here/atspi_events.py" 120 >"$1" 2>&1 &
    pids+=($!)
    wait_for 20 grep -q listening "$1" || fail "the AT-SPI listener did not start: $(cat "$1")"
}

# Started after a restart, and listening across the next.
start_listener "$work/events.first"
expect_focus_heard Right 1 "$work/events.first"

stop_registry
expect_relisted "an AT-SPI client listening"
start_listener "$work/events.second"
expect_focus_heard Left 0 "$work/events.first" "$work/events.second"

kill -0 "$game" 2>/dev/null || fail "the program ended"
(($(warnings) == 3)) || fail "the program warned of a registry that took it: $(cat "$work/stderr")"
# Closed, it ends as ever: under the sanitizers, with no leak of what the restarts left.
wmctrl -i -c "$window"
wait_for 20 bash -c "! kill -0 $game 2>/dev/null" || fail "the program did not end when its window closed"
status=0
wait "$game" || status=$?
((status == 0)) || fail "the program exited with $status"
echo "PASS: the game is listed again, with its tree, after each restart of the registry"
