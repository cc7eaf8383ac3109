# The start shared by the tests that listen to the program through Orca: a desktop session
# (desktop_session.sh), the test's speech-dispatcher (ear.sh), Orca (screen_reader.sh) and the
# program, $program, with its window active, once Orca has read the window and fallen silent.
# Sourced.
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screen_reader.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ear.sh"

start_heard_game() {
    start_desktop_session
    start_ear
    start_orca
    start_game
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    wait_for 60 grep -q . "$heard_log" || fail "Orca said nothing of the window in 60 s"
    wait_for_silence 2
}
