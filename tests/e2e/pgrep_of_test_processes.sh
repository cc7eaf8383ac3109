#!/bin/bash
# pgrep as a test's own Orca sees it, first on Orca's PATH. Orca, starting, asks pgrep for every
# process of its user named orca and will not run beside one. This one lists only the processes
# the test started, the descendants of the test's shell (TEST_SHELL_PID), and reads no other
# process: the test's Orca starts beside any other Orca of the user (a desktop's, another
# test's), and never sees one.
# Usage: TEST_SHELL_PID=PID pgrep_of_test_processes.sh [-u UID] [-x] PATTERN
set -euo pipefail
uid="" exact=""
while getopts "u:x" option; do
    case $option in
        u) uid=$OPTARG ;;
        x) exact=1 ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
(($# == 1)) || { echo "pgrep of the test: one pattern, not: $*" >&2; exit 2; }
pattern=$1

descendants() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        echo "$child"
        descendants "$child"
    done
}
matches() {
    local name
    name=$(cat "/proc/$1/comm" 2>/dev/null) || return 1
    if [[ -n $exact ]]; then [[ $name == "$pattern" ]]; else [[ $name =~ $pattern ]]; fi || return 1
    [[ -z $uid || "$(stat -c %u "/proc/$1" 2>/dev/null)" == "$uid" ]]
}
status=1
for pid in $(descendants "$TEST_SHELL_PID"); do
    if matches "$pid"; then
        echo "$pid"
        status=0
    fi
done
exit $status
