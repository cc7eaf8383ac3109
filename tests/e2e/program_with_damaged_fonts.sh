#!/usr/bin/env bash
# The real program with Wine's Tahoma files damaged, in a mount namespace of its own where a
# folder of damaged copies covers Wine's font folder: the heading and the captions still show,
# and stderr names each damaged file in one line. Skipped (77) where no mount namespace can be
# made or fonts-wine is missing.
# Usage: program_with_damaged_fonts.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb_session.sh"
fonts=/usr/share/wine/fonts

skip() { echo "SKIPPED: $*"; exit 77; }
[[ -f $fonts/tahoma.ttf && -f $fonts/tahomabd.ttf ]] || skip "fonts-wine is not installed"
# Root makes a mount namespace; an ordinary user makes one inside a user namespace of its own.
namespace=(unshare --mount)
((EUID == 0)) || namespace=(unshare --user --map-root-user --mount)
"${namespace[@]}" true 2>/dev/null || skip "no mount namespace: $("${namespace[@]}" true 2>&1)"

start_x_server

# $1 and $2 name the damage done to the regular and the bold file: truncated, zeroed (after the
# table list), outlines (the 'glyf' table zeroed: the font loads but draws nothing), noise, or
# whole.
damage() {
    local file=$1 how=$2 size
    size=$(stat -c %s "$fonts/$file")
    case $how in
        whole) cp "$fonts/$file" "$work/fonts/$file" ;;
        truncated) head -c 4096 "$fonts/$file" >"$work/fonts/$file" ;;
        zeroed)
            local tables kept
            tables=$(od -An -tu1 -j4 -N2 "$fonts/$file" | awk '{print $1 * 256 + $2}')
            kept=$((12 + 16 * tables))
            { head -c "$kept" "$fonts/$file"; head -c $((size - kept)) /dev/zero; } >"$work/fonts/$file" ;;
        outlines)
            /usr/bin/python3 - "$fonts/$file" "$work/fonts/$file" <<'PY'
import struct, sys
font = bytearray(open(sys.argv[1], "rb").read())
for table in range(struct.unpack(">H", font[4:6])[0]):
    tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * table:28 + 16 * table])
    if tag == b"glyf":
        font[offset:offset + length] = bytes(length)
open(sys.argv[2], "wb").write(font)
PY
            ;;
        noise) head -c "$size" /dev/urandom >"$work/fonts/$file" ;;
    esac
}

run_with() {
    local regular=$1 bold=$2
    rm -rf "$work/fonts" && mkdir "$work/fonts"
    damage tahoma.ttf "$regular"
    damage tahomabd.ttf "$bold"
    "${namespace[@]}" bash -c 'mount --bind "$1" "$2" && exec "$3"' - "$work/fonts" "$fonts" "$program" \
        >"$work/stdout" 2>"$work/stderr" &
    local game=$!
    pids+=("$game")
    window_shown() { [[ -n "$(find_window Form2)" ]]; }
    wait_for 30 window_shown || fail "no window with $regular regular and $bold bold files"
    window=$(find_window Form2)
    sleep 1
    shot "fonts-$regular-$bold"
    # The heading, the turn label's caption and a button's caption: each shows more than its
    # background.
    local area colours
    for area in "132x39+88+0" "91x19+304+112" "81x25+304+40"; do
        colours=$(convert "$work/fonts-$regular-$bold.png" -crop "$area" +repage -format %k info:)
        ((colours > 4)) || fail "the area $area is blank with $regular regular and $bold bold files"
    done
    # The ink of the bold caption "Hraje hráč:": dark pixels, for the runs to compare.
    ink=$(convert "$work/fonts-$regular-$bold.png" -crop 91x19+304+112 +repage -colorspace gray \
        -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)
    wmctrl -i -c "$window"
    wait "$game" || fail "the program failed with $regular regular and $bold bold files"
    local file told
    for file in tahoma.ttf tahomabd.ttf; do
        told=$(grep -c "$fonts/$file" "$work/stderr" || true)
        if [[ $file == tahoma.ttf && $regular != whole ]] || [[ $file == tahomabd.ttf && $bold != whole ]]; then
            ((told == 1)) || fail "$file is not named once on stderr: $(cat "$work/stderr")"
        else
            ((told == 0)) || fail "the whole file $file is named: $(cat "$work/stderr")"
        fi
    done
    echo "$regular regular, $bold bold: the captions show; stderr: $(grep -c . "$work/stderr" || true) lines"
}

# With the regular file damaged, the bold file draws both weights, emboldened for bold: its
# bold captions carry the ink that they have with both files whole.
bold_as_designed() {
    local regular=$1
    run_with "$regular" whole
    awk -v ink="$ink" -v whole="$whole_ink" 'BEGIN { exit !(ink >= 0.9 * whole) }' ||
        fail "with the regular file $regular, the bold caption has $ink dark pixels against $whole_ink"
    echo "$regular regular: the bold caption has $ink dark pixels against $whole_ink with both whole"
}

run_with whole whole
whole_ink=$ink
bold_as_designed truncated
bold_as_designed zeroed
run_with zeroed zeroed
run_with outlines outlines
run_with noise whole
run_with whole truncated
echo "PASS: damaged font files are left out and told, the window's captions show, and bold stays bold"
