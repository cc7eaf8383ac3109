#!/usr/bin/env bash
# The board typed on through the X keyboard with the Czech layout, as a Czech desktop has it:
# the first key on the board opens the cell's editor, and a dead key, a compose sequence, a
# letter with a key of its own, AltGr or Caps Lock as that key types exactly what it means.
# Through Qt's own compose support ("compose") or an IBus daemon of the test's own ("ibus").
# Each cell's text is read over AT-SPI, and its pixels are those of the same text typed as
# keys in an editor that was open before them.
# Usage: program_typed_on_czech_keyboard.sh PROGRAM compose|ibus
set -euo pipefail
program=$1
input_method=$2
here=$(dirname "$0")
source "$here/desktop_session.sh"

start_desktop_session
# The Right Windows key composes, as many Czech desktops set it; AltGr stays the third level.
setxkbmap -layout cz -option compose:rwin || fail "setxkbmap cannot set the Czech layout"

case $input_method in
    compose) export QT_IM_MODULE=compose ;;
    ibus)
        source "$here/ibus_session.sh"
        start_ibus xkb:cz::ces
        export QT_IM_MODULE=ibus
        ;;
    *) fail "no input method '$input_method'" ;;
esac

# name | the keys as xdotool names them | the text they type
cases=(
    "acute|dead_acute o|ó"
    "caron|dead_caron n|ň"
    "caron, capital|dead_caron R|Ř"
    "caron on t|dead_caron t|ť"
    "caron on d|dead_caron d|ď"
    "ring|dead_abovering u|ů"
    "compose|Multi_key o c|©"
    "compose, two letters|Multi_key a e|æ"
    "letter of its own|ecaron|ě"
    "letter of its own, shifted|uring|ů"
    "AltGr|ISO_Level3_Shift+q|\\"
    "Caps Lock|Caps_Lock rcaron Caps_Lock|Ř"
    "Caps Lock, dead key|Caps_Lock dead_acute a Caps_Lock|Á"
    "plain letter|k|k"
)
((${#cases[@]} <= 15)) || fail "more cases than cells in a row"

start_program
xdotool windowactivate --sync "$window" || fail "the window could not be activated"
# The window manager has made the window active before Qt has given the board the focus: keys
# typed in between reach no input method.
board_focused() { [[ "$(/usr/bin/python3 "$here/focused.py" 2>/dev/null)" == "table|Hrací plocha" ]]; }
wait_for 30 board_focused || fail "the board did not take the focus: $(/usr/bin/python3 "$here/focused.py" 2>&1)"

# The text of cell ($1, $2) as a screen reader reads it.
cell_text() {
    /usr/bin/python3 "$here/tree.py" $(($2 * 15 + $1)) 2>/dev/null | sed -n "s/.*cell $(($2 * 15 + $1)): .*, text //p"
}
# Types $2 as keys into cell ($1, 0), whose editor the first key opens, waits for $3 to show
# there, and leaves the editor with Escape.
type_case() {
    local col=$1 keys=$2 want=$3 key
    for key in $keys; do xdotool key --delay 60 "$key"; done
    text_is() { [[ "$(cell_text "$col" 0)" == "$want" ]]; }
    local typed=0
    wait_for 10 text_is || typed=$?
    xdotool key --delay 60 Escape
    return $typed
}

failures=()
col=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name keys want <<<"$entry"
    ((col == 0)) || xdotool key --delay 60 Right
    type_case "$col" "$keys" "$want" ||
        failures+=("$name: '$keys' should type '$want', the cell holds '$(cell_text "$col" 0)'")
    col=$((col + 1))
done

# The same keys two rows below, typed into an editor that F2 opened first: what the cell
# should show.
xdotool key --delay 60 ctrl+Home Down Down
col=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name keys want <<<"$entry"
    ((col == 0)) || xdotool key --delay 60 Right
    xdotool key --delay 60 F2
    for key in $keys; do xdotool key --delay 60 "$key"; done
    xdotool key --delay 60 Escape
    col=$((col + 1))
done
# The focus mark goes to a row of its own before the screenshot.
xdotool key --delay 60 Down Down
last=$((col - 1))
reference_typed() { [[ "$(cell_text "$last" 2)" == "${want}" ]]; }
wait_for 10 reference_typed || fail "the reference texts were not typed: cell ($last, 2) holds '$(cell_text "$last" 2)'"
sleep 0.5 # the last repaint reaches the X server after the text reaches the model
shot board
col=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name keys want <<<"$entry"
    convert "$work/board.png" -crop "$(cell_rect "$col" 0)" +repage "$work/typed.png"
    convert "$work/board.png" -crop "$(cell_rect "$col" 2)" +repage "$work/reference.png"
    differing=$(compare -metric AE "$work/typed.png" "$work/reference.png" null: 2>&1 || true)
    [[ $differing == 0 ]] || failures+=("$name: the cell's pixels differ from the same keys typed in an open editor in $differing pixels")
    col=$((col + 1))
done

# IBus shows a dead key as a preedit: the first key on the board shows it in the cell before
# the letter comes, and writes nothing to the cell until then.
if [[ $input_method == ibus ]]; then
    xdotool key --delay 60 ctrl+Home Down Down Down Down Down Down
    shot before_preedit
    xdotool key --delay 60 dead_acute
    wait_for 10 shows_change before_preedit preedit "$(cell_rect 0 6)" ||
        failures+=("preedit: a dead key as the first key shows nothing in the cell")
    [[ -z "$(cell_text 0 6)" ]] || failures+=("preedit: the cell holds '$(cell_text 0 6)' before the letter")
    xdotool key --delay 60 e
    composed() { [[ "$(cell_text 0 6)" == é ]]; }
    wait_for 10 composed || failures+=("preedit: the dead key and 'e' typed '$(cell_text 0 6)'")
fi

if ((${#failures[@]} > 0)); then
    printf "FAIL ($input_method): %s\n" "${failures[@]}" >&2
    cp "$work/board.png" "${TMPDIR:-/tmp}/czech-keyboard-$input_method-$$.png" 2>/dev/null &&
        echo "screenshot kept as ${TMPDIR:-/tmp}/czech-keyboard-$input_method-$$.png" >&2
    exit 1
fi
echo "PASS ($input_method): ${#cases[@]} cases typed what they mean as the first key, in text and pixels"
