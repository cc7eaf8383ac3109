# The start shared by the tests that listen to the program through Orca: a desktop session
# (desktop_session.sh), the test's speech-dispatcher (ear.sh), Orca (screen_reader.sh) and the
# program, $program, with its window active, once Orca has read the window and fallen silent;
# then what a step heard (kept by each test in step.NAME, a line per utterance as heard_since
# gives it) and a press by the mouse. Sourced.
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

words_of() { cut -f4 "$work/step.$1" | tr '\n' ' '; }
what_was_heard() { echo; sed "s/^/  /" "$work/step.$1"; }
# How many times the words $2 (whole words) were heard in step $1.
times_heard() { { words_of "$1" | grep -oP "(?<![[:alnum:]])\Q$2\E(?![[:alnum:]])" || true; } | wc -l; }

# A left press by the mouse on the cell at column $1, row $2 (from 0).
press() {
    xdotool mousemove --window "$window" "$(cell_middle "$1" "$client_left")" "$(cell_middle "$2" "$client_top")" click 1
}
