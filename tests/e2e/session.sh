# Helpers for the tests that run the real program: a scratch folder, the processes started,
# their cleanup, failing with the program's stderr, and waiting for a condition. Sourced.

work=$(mktemp -d)
pids=()
cleanup() {
    local status=$?
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    # Some are not this shell's children (a screen reader in a session of its own): each gets up
    # to ten seconds to end.
    local deadline=$((SECONDS + 10)) pid
    for pid in "${pids[@]}"; do
        while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
    done
    # A failure's records stay: the screenshots, the servers' logs, a screen reader's record.
    if ((status == 0 || status == 77)); then
        rm -rf "$work"
    else
        rm -rf "$work/runtime"
        echo "the test's records are kept in $work" >&2
    fi
}
trap cleanup EXIT

# The records kept for a failure, each shown by its end: a test adds its servers' logs.
evidence=()
fail() {
    echo "FAIL: $*" >&2
    [[ -s "$work/stderr" ]] && { echo "program stderr:"; cat "$work/stderr"; } >&2
    local record
    for record in "${evidence[@]}"; do
        [[ -s $record ]] && { echo "the end of $(basename "$record"):"; tail -n 40 "$record" | sed 's/^/  /'; } >&2
    done
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Whether a line of the input matches grep's pattern and options "$@". It reads the input to its
# end, where grep -q leaves at the first match: the writer then dies of SIGPIPE, and under
# pipefail a pipeline that found its line fails.
has_line() { grep "$@" >/dev/null; }

# A number of the board's geometry, from the tests' one description of it.
board() {
    sed -n "s/^inline constexpr int $1 = \([0-9]*\);.*/\1/p" \
        "$(dirname "${BASH_SOURCE[0]}")/../support/BoardGeometry.h"
}
# The board's client area in the window, and the distance from one cell to the next.
client_left=$(($(board GridLeft) + $(board Border)))
client_top=$(($(board GridTop) + $(board Border)))
pitch=$(board Pitch)
cell_size=$(board CellSize)
# The middle of cell $1 along either axis, in window coordinates from the client origin $2.
cell_middle() { echo $(($2 + $1 * pitch + cell_size / 2)); }

# The tests' Python helpers share a module; no compiled copy of it goes into the source tree.
export PYTHONDONTWRITEBYTECODE=1

# A private runtime folder, as a desktop session gives one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
