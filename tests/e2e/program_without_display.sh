#!/usr/bin/env bash
# Without a display the program says so in one line and fails, without aborting.
set -euo pipefail
program=$1
for platform in "" xcb; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" "$program" 2>stderr.txt || status=$?
    lines=$(wc -l <stderr.txt)
    grep -q "cannot open a window" stderr.txt || { echo "FAIL: no clear message: $(cat stderr.txt)"; exit 1; }
    [[ $lines -eq 1 ]] || { echo "FAIL: $lines lines on stderr: $(cat stderr.txt)"; exit 1; }
    [[ $status -eq 1 ]] || { echo "FAIL: exit status $status, expected 1"; exit 1; }
done
rm -f stderr.txt
echo "PASS: one line and exit status 1 without a display"
