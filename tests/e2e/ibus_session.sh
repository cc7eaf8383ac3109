# An IBus daemon of the test's own, on the test's session bus and in its home, with one engine
# set for every input context. Sourced after desktop_session.sh; sets IBUS_ADDRESS.

start_ibus() {
    local engine=$1
    command -v ibus-daemon >/dev/null || fail "ibus-daemon is not installed"
    # No panel and settings in memory: nothing of the user's desktop is read or changed.
    ibus-daemon --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf \
        --verbose >"$work/ibus.log" 2>&1 &
    pids+=($!)
    ibus_answers() { ibus address >/dev/null 2>&1 && ibus list-engine >/dev/null 2>&1; }
    wait_for 30 ibus_answers || fail "the IBus daemon did not start: $(cat "$work/ibus.log")"
    export IBUS_ADDRESS
    IBUS_ADDRESS=$(ibus address)
    engine_set() { ibus engine "$engine" >/dev/null 2>&1 && [[ "$(ibus engine 2>/dev/null)" == "$engine" ]]; }
    wait_for 30 engine_set || fail "IBus did not take the engine $engine: $(cat "$work/ibus.log")"
}
