# Helpers for the tests that run the program with the screen reader Orca in a desktop session
# (desktop_session.sh, sourced first): Orca started as the user's own would be, with braille off
# and speech on, which goes nowhere here (speech-dispatcher cannot start), its debug record of
# what it says, and waiting for its words. Sourced.

# Orca runs beside any other Orca of this user and never meets one: it has this session's buses,
# home and runtime folder, and the pgrep first on its PATH, by which Orca looks for another Orca
# of its user before it starts, lists only the processes the test started. The test stops only
# the Orca it started; Orca's replace option would stop every Orca of this user.
# With "unrecorded", Orca keeps no debug record, as a user's Orca runs: to write its record, Orca
# asks the program for more of every object it meets (a benchmark counts what Orca costs).
start_orca() {
    local record=--debug-file=/dev/tty
    [[ ${1:-} == unrecorded ]] && record=""
    command -v orca >/dev/null || fail "orca is not installed"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
    mkdir "$work/bin"
    printf '#!/bin/sh\nexec /bin/bash %q "$@"\n' \
        "$(realpath "$(dirname "${BASH_SOURCE[0]}")/pgrep_of_test_processes.sh")" >"$work/bin/pgrep"
    chmod +x "$work/bin/pgrep"
    # Orca buffers its debug file unless it is a terminal: it runs in one of its own, which
    # `script` copies to the file as it comes, and in a session of its own, whose end does not
    # take this script with it.
    script --quiet --flush --command "exec env PATH='$work/bin:$PATH' TEST_SHELL_PID=$$ \
        orca --disable braille --user-prefs '$work/prefs' $record" \
        "$work/orca.out" >"$work/orca.log" 2>&1 </dev/null &
    local terminal=$!
    pids+=("$terminal")
    # The terminal's own output is Orca's record again, but for the terminal's errors.
    evidence+=("$work/orca.out")
    # Orca is the terminal's one child.
    orca_forked() {
        local children
        read -ra children 2>/dev/null </proc/"$terminal"/task/"$terminal"/children # no line end: read fails
        ((${#children[@]} == 1)) && orca=${children[0]}
    }
    wait_for 60 orca_forked ||
        fail "Orca's terminal did not start Orca, its one child, in 60 s: $(tail -n 5 "$work/orca.log")"
    pids+=("$orca")
    wait_for 120 orca_started || fail "Orca did not come on the accessibility bus in 120 s"
}
# Orca is up once it is an application on the accessibility bus itself; one that has ended fails
# the test at once.
orca_started() {
    kill -0 "$orca" 2>/dev/null || fail "Orca ended as it started"
    /usr/bin/python3 -c 'import pyatspi, sys
sys.exit(not any(a and a.name == "orca" and a.get_process_id() == int(sys.argv[1])
                 for a in pyatspi.Registry.getDesktop(0)))' "$orca" 2>/dev/null
}

# What Orca said, a line each, judged by its words: Orca 43 writes 'text'{...} and Orca 48
# 'text' {...} or 'text' None, and they differ in the full stop at the end.
words() { sed -E 's/[[:space:].]+$//'; }
# Orca 48 says "notification" apart from the notification's text.
spoken() {
    grep -a "SPEECH OUTPUT:" "$work/orca.out" | sed -E "s/.*SPEECH OUTPUT: '(.*)' ?(\{.*|None)?\r?$/\1/" | words |
        sed '/^notification$/{N;s/\n/ /}'
}
heard=0 # the lines of speech that the test has gone past
# The number, counted after the lines heard, of the first line that is exactly $1 (with $2 -F,
# that holds $1), if any.
line_after_heard() {
    { spoken | tail -n +$((heard + 1)) | grep -n "${2:--xF}" -m 1 -- "$(words <<<"$1")" | cut -d: -f1; } || true
}
says_next() { test -n "$(line_after_heard "$@")"; }
# Waits for Orca to say exactly $1 (with $2 -F, within a line) after what the test heard so far.
expect_speech() {
    wait_for 60 says_next "$@" || fail "Orca did not say \"$1\" after line $heard; it said:$(printf '\n  %s' "$(spoken)")"
    heard=$((heard + $(line_after_heard "$@")))
}

# Orca's record from its line $1 on.
orca_record_since() { tail -n +"$1" "$work/orca.out"; }
# After the line $1 of its record, Orca's own mouse handler took its focus without a word (its
# record says "Notify: False") to an object of the role $2, a grep pattern: a text or a table
# cell where it is not given. That is Orca 43's way with a press on a focused object.
focused_silently_since() {
    local roles=${2:-'text\|table cell'}
    orca_record_since "$1" | has_line -a "Changing locusOfFocus from .* to \[\($roles\) | .*\]\. Notify: False"
}
# Orca says $1 of the object that a mouse press focused, or took its focus there silently (above)
# after the line $2 of its record; focused_silently tells which.
said_or_focused_silently() { says_next "$1" || focused_silently_since "$2"; }
expect_speech_unless_silent() {
    wait_for 60 said_or_focused_silently "$1" "$2" ||
        fail "Orca did not say \"$1\" after line $heard; it said:$(printf '\n  %s' "$(spoken)")"
    focused_silently=1
    if says_next "$1"; then
        focused_silently=0
        heard=$((heard + $(line_after_heard "$1")))
    fi
}

# Orca's left click, with the key held as a person holds it. Released at once, as xdotool's key
# does, the release reaches the registry, which hands it to Orca and waits, while Orca waits for
# the registry to make the click: Orca gives up after its timeout, says "Could not find current
# location.", and the click lands seconds later.
orca_click() { xdotool keydown KP_Divide sleep 0.15 keyup KP_Divide; }

# Starts the test's program, $program, in the session, with its stderr in the records, and
# waits for its window, $window; $game is its PID.
start_game() {
    "$program" 2>"$work/stderr" &
    game=$!
    pids+=("$game")
    wait_for 60 game_window_shown || fail "the window did not appear in 60 s"
    window=$(find_window Form2)
}
game_window_shown() {
    kill -0 "$game" 2>/dev/null || fail "the program ended before its window showed"
    test -n "$(find_window Form2)"
}

# Orca 48 speaks a description change only where its text differs from the one it knows for the
# object, which it reads, and may have kept from an earlier visit, as the object takes its focus.
# Its record then shows the event with that text dequeued, and "The new description matches the
# old description" next. A description $2 not said for that reason, after the line $1 of its
# record, is Orca's choice, not the program's fault; $2 may be the end of it (an empty cell's
# place after "Volné, ").
description_known_since() {
    awk -v from="$1" -v text="$2)" '
        FNR < from { next }
        index($0, "Dequeued object:property-change:accessible-description") && index($0, "(0, 0, ") &&
            index($0, text) { dequeued = 1; next }
        dequeued && index($0, "Dequeued ") { dequeued = 0 }
        dequeued && index($0, "The new description matches the old description") { found = 1; exit }
        END { exit !found }' "$work/orca.out"
}
said_or_description_known() { says_next "$1" || description_known_since "$2" "$1"; }
# Waits for Orca to say the description $1, or to drop it as known (above) after line $2.
expect_description() {
    wait_for 60 said_or_description_known "$1" "$2" ||
        fail "Orca did not say \"$1\" after line $heard; it said:$(printf '\n  %s' "$(spoken)")"
    if says_next "$1"; then
        heard=$((heard + $(line_after_heard "$1")))
    else
        echo "Orca took \"$1\" for the description it knew, and did not say it (its own choice)"
    fi
}
