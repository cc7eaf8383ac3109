#!/usr/bin/env bash
# The program built with a description that names a handler its form lacks: it says where
# and what in one line, and exits with status 1, without aborting. Qt's own warnings, such as
# a locale that is not UTF-8, may come before that line; the program writes nothing else.
set -euo pipefail
program=$1
description=$2
source "$(dirname "$0")/session.sh"

line=$(grep -n 'OnClick = Button1Klick' "$description" | cut -d: -f1)
[[ -n "$line" ]] || fail "the broken description has no misnamed handler"
expected="$(basename "$program"): ui/Unit2.dfm:$line: the form has no handler 'Button1Klick' for OnClick"
for locale in C C.UTF-8; do
    status=0
    env -u LC_ALL LANG=$locale QT_QPA_PLATFORM=offscreen "$program" >"$work/stdout" 2>"$work/stderr" || status=$?
    [[ "$(tail -n 1 "$work/stderr")" == "$expected" ]] || fail "LANG=$locale: the last line is not the located one: $expected"
    [[ $(grep -c "^$(basename "$program"):" "$work/stderr") -eq 1 ]] || fail "LANG=$locale: the program wrote more than one line"
    [[ $status -eq 1 ]] || fail "LANG=$locale: exit status $status, expected 1"
done
echo "PASS: $expected; exit status 1, under LANG=C and C.UTF-8"
