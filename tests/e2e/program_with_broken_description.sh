#!/usr/bin/env bash
# The program built with a description that names a handler its form lacks: it says where
# and what in one line, and exits with status 1, without aborting.
set -euo pipefail
program=$1
description=$2
source "$(dirname "$0")/session.sh"

line=$(grep -n 'OnClick = Button1Klick' "$description" | cut -d: -f1)
[[ -n "$line" ]] || fail "the broken description has no misnamed handler"
status=0
QT_QPA_PLATFORM=offscreen "$program" >"$work/stdout" 2>"$work/stderr" || status=$?
expected="$(basename "$program"): ui/Unit2.dfm:$line: the form has no handler 'Button1Klick' for OnClick"
[[ "$(cat "$work/stderr")" == "$expected" ]] || fail "stderr is not the one located line: $expected"
[[ $status -eq 1 ]] || fail "exit status $status, expected 1"
echo "PASS: $expected; exit status 1"
