# Helpers for the tests that run the program with the screen reader Orca in a desktop session
# (desktop_session.sh, sourced first): Orca started as the user's own would be, with braille off
# and speech on, which goes nowhere here (speech-dispatcher cannot start), its debug record of
# what it says, and waiting for its words. Sourced.

# The user's own screen reader is left alone: Orca's replace option would stop every Orca of this
# user (and leaves a timer behind that breaks Orca 48's debug record two seconds in).
# The PIDs of this user's Orcas.
orcas() {
    local process
    for process in /proc/[0-9]*; do
        [[ -O $process && "$(cat "$process/comm" 2>/dev/null)" == orca ]] && echo "${process#/proc/}"
    done
    return 0
}

# Starts Orca, or skips (77) where it is missing, cannot start, or another Orca of this user
# runs: the test does not stop a screen reader it did not start.
start_orca() {
    command -v orca >/dev/null || skip "orca is not installed"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
    [[ -z "$(orcas)" ]] || skip "an Orca of this user runs already; the test does not stop it"
    # Orca buffers its debug file unless it is a terminal: it runs in one of its own, which
    # `script` copies to the file as it comes, and in a session of its own, whose end does not
    # take this script with it.
    script --quiet --flush --command \
        "orca --disable braille --user-prefs '$work/prefs' --debug-file=/dev/tty" \
        "$work/orca.out" >"$work/orca.log" 2>&1 </dev/null &
    pids+=($!)
    wait_for 60 orca_started || skip "Orca did not start: $(tail -n 5 "$work/orca.out")"
    # No Orca of this user ran before: the one that runs now is the test's, stopped with the rest.
    pids+=($(orcas))
}
# Orca is up once it is an application on the accessibility bus itself.
orca_started() {
    /usr/bin/python3 -c 'import pyatspi, sys
sys.exit(not any(a and a.name == "orca" for a in pyatspi.Registry.getDesktop(0)))' 2>/dev/null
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
    wait_for 30 says_next "$@" || fail "Orca did not say \"$1\" after line $heard; it said:$(printf '\n  %s' "$(spoken)")"
    heard=$((heard + $(line_after_heard "$@")))
}
