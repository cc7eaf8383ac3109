#!/bin/bash
# What a blind player waits for: the seconds from a key to the last word that Orca says of it,
# heard at the synthesizer with espeak-ng's Czech voice at its default rate. They are the
# figures that the heard test prints (tests/e2e/program_heard_through_orca.sh, which also fails
# on anything heard twice or not at all); steps that Orca kept silent, its own fault, have none.
# Usage: bench/speech_seconds.sh BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
heard=$(bash "$here/../tests/e2e/program_heard_through_orca.sh" "$1/mrizkovka")
echo "Seconds from the key to the last word heard ($(orca --version 2>/dev/null | head -n 1)):"
awk '/^[a-z_]+:$/ { step = substr($1, 1, length($1) - 1) } /^  took / { printf "  %-16s %s\n", step, $2 }' <<<"$heard"
