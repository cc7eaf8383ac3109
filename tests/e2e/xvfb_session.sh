# Helpers for tests that run the real program in a real X server with a window manager.
# Sourced; sets DISPLAY and registers the cleanup.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

start_x_server() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 20 wmctrl -m >/dev/null 2>&1 ||
        fail "the window manager did not start on $DISPLAY: $(cat "$work/openbox.log" "$work/xvfb.log")"
}

# The id of the first visible window with exactly this title.
find_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
