#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Start-up of the gloss window beside the lookup window's, on the same lexicon folder (the user's full
# lexicon by default): from starting each program to its window being mapped on a private Xvfb display,
# the two started in turn, several runs each, and the medians.
# Run by hand: bench/gloss_startup_time.sh [LEXICON_DIR] [BUILD_DIR] [RUNS]   (defaults: the user's
# lexicon folder, build, 11)
set -eu

top="$(cd "$(dirname "$0")/.." && pwd)"
lexicon="$(cd "${1:-${XDG_DATA_HOME:-$HOME/.local/share}/ithkuil-lookup}" && pwd)"
build="$(cd "${2:-$top/build}" && pwd)"
runs="${3:-11}"
lookup="$build/lookup_tool/lookup_tool"
gloss="$build/gloss_window/ithkuil-lookup-gloss-window"
for binary in "$lookup" "$gloss"; do
    [ -x "$binary" ] || { echo "$binary is missing: build it first" >&2; exit 1; }
done

. "$top/tools/x_session.sh"
start_xvfb || exit 1

now_ns() {
    date +%s%N
}

# Prints the milliseconds from the start of program $1 to a mapped window titled $2.
time_start() {
    start=$(now_ns)
    (cd "$lexicon" && exec "$1") 2>"$scratch/tool.log" &
    tool_pid=$!
    until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
        if process_ended "$tool_pid"; then
            echo "$1 ended before its window showed:" >&2
            cat "$scratch/tool.log" >&2
            exit 1
        fi
    done
    shown=$(now_ns)
    kill "$tool_pid"
    wait "$tool_pid" 2>/dev/null || true
    tool_pid=""
    echo $(((shown - start) / 1000000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

: >"$scratch/lookup"
: >"$scratch/gloss"
run=1
while [ "$run" -le "$runs" ]; do
    time_start "$lookup" "Morpheme Lookup" >>"$scratch/lookup"
    time_start "$gloss" "Ithkuil Gloss" >>"$scratch/gloss"
    run=$((run + 1))
done
echo "lexicon: $lexicon ($(($(stat -c %s "$lexicon/roots.csv") + $(stat -c %s "$lexicon/affixes_standard.csv"))) bytes)"
echo "window shown, median of $runs starts: lookup window $(median <"$scratch/lookup") ms, gloss window $(median <"$scratch/gloss") ms"
