# Helpers for tests that run the program in a desktop session: X with a window manager, a
# session bus, a home of its own and the accessibility bus. Sourced; sets DISPLAY and
# DBUS_SESSION_BUS_ADDRESS, registers the cleanup, and skips (77) where the bus cannot start.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

skip() { echo "SKIPPED: $*"; exit 77; }

# With "off-screen", the accessibility bus is named only on the session bus, as in a Wayland
# session, not on the X screen, where Qt would find it at start whatever a screen reader's state.
# With "no-window-manager", X runs without one.
start_desktop_session() {
    local tool option off_screen="" window_manager=""
    for option; do
        case $option in
            off-screen) off_screen=1 ;;
            no-window-manager) window_manager=no-window-manager ;;
        esac
    done
    for tool in dbus-launch /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    start_x_server $window_manager
    eval "$(dbus-launch --sh-syntax)"
    pids+=("$DBUS_SESSION_BUS_PID")
    # A home of its own: the desktop settings there say no screen reader runs until one starts.
    export HOME="$work/home" && mkdir -p "$HOME"
    if [[ -n $off_screen ]]; then
        env -u DISPLAY /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    else
        /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
    fi
    pids+=($!)
    wait_for 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 || skip "the accessibility bus did not start: $(cat "$work/bus.log")"
}
