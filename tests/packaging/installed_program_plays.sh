#!/usr/bin/env bash
# The program that install_into_home installed, started as its launcher names it, plays in a
# real X server (program_in_x_server.sh).
# Usage: installed_program_plays.sh OUTPUT_DIR
set -euo pipefail
program=$(cat "$1/program") || { echo "FAIL: install_into_home recorded no program in $1" >&2; exit 1; }
exec bash "$(dirname "$0")/../e2e/program_in_x_server.sh" "$program"
