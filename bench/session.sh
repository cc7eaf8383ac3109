# The benchmarks' session, sourced by bench/instructions.sh and bench/startup.sh: a fresh Xvfb
# and a home and runtime folder of its own, and on request the session and accessibility
# buses. Sets work (a folder removed at exit) and DISPLAY; what it starts ends at exit.
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

# One server for every run: -noreset keeps it from resetting as each probe, its last client,
# leaves, which would drop the next probe's connection as it opens (SIGPIPE).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
# The clients' Python module is imported from the source tree, which keeps no compiled copy.
export PYTHONDONTWRITEBYTECODE=1
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

# An address where no bus listens: a program finds no session bus and starts none of its own.
no_session_bus() { echo "unix:path=$work/no-bus"; }

# A session bus with the accessibility bus on it and no screen reader, as on a desktop.
start_session_buses() {
    eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
        { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS=$address; pids+=($pid)"; })"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "the accessibility bus did not start: $(cat "$work/bus.log")" >&2
    return 1
}
