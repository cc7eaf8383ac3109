# Helpers for the tests that listen to what a screen reader says (after desktop_session.sh):
# a speech-dispatcher of the test's own, with its configuration in the session's home and its
# socket in the session's runtime folder, where a screen reader of the session finds it, whose one
# output module, ear_module.py, logs each utterance as espeak-ng would say it; and what was heard.
# Sourced.

here_ear=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
# The voice's Python units are imported from the source tree, which the tests leave as it is.
export PYTHONDONTWRITEBYTECODE=1
heard_log="$work/heard.log"

start_ear() {
    local tool
    for tool in speech-dispatcher espeak-ng; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    espeak-ng --voices=cs | has_line -w cs || fail "espeak-ng has no Czech voice"
    # A client of this session would be sent to another speech-dispatcher by this variable.
    unset SPEECHD_ADDRESS
    local config="$XDG_CONFIG_HOME/speech-dispatcher" modules="$work/speech-dispatcher-modules"
    mkdir -p "$config/modules" "$modules" "$work/speech-dispatcher"
    : >"$heard_log"
    ln -s "$here_ear/ear_module.py" "$modules/sd_ear"
    : >"$config/modules/ear.conf"
    cat >"$config/speechd.conf" <<CONF
LogLevel 3
LogDir "$work/speech-dispatcher"
AddModule "ear" "sd_ear" "ear.conf"
DefaultModule ear
DefaultLanguage "cs"
CONF
    EAR_LOG="$heard_log" speech-dispatcher --run-single --timeout 0 --config-dir "$config" --module-dir "$modules" \
        >"$work/speech-dispatcher.out" 2>&1 &
    pids+=($!)
    evidence+=("$work/speech-dispatcher/speech-dispatcher.log")
    wait_for 30 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
        fail "speech-dispatcher did not start in 30 s: $(cat "$work/speech-dispatcher.out")"
}

# The moment, in seconds since the epoch.
now() { date +%s.%N; }
# What was heard after the moment $1: a line per utterance, start and end in seconds after $1,
# "said" or "stopped", and the words heard.
heard_since() { /usr/bin/python3 "$here_ear/ear_heard.py" "$heard_log" "$1"; }
# Waits until the voice has been silent for $1 seconds, counted from now at the earliest (up to
# $2 seconds in all).
wait_for_silence() {
    local since
    since=$(now)
    wait_for "${2:-60}" /usr/bin/python3 "$here_ear/ear_heard.py" quiet "$heard_log" "$1" "$since" ||
        fail "the speech did not stop in ${2:-60} s:$(printf '\n  %s' "$(heard_since 0)")"
}
