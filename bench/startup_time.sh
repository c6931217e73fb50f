#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Start-up time of the real lookup_tool on the benchmark lexicon: from starting the process to its main
# window being mapped on a private Xvfb display, over several runs, and the process's peak memory then;
# beside it, the plain Python script a user might write instead (csv and re, both files read, one search
# of "water" over the meaning columns answered), from its start to its answer.
# Run by hand: bench/startup_time.sh [build-folder] [runs]   (defaults: build, 5)
set -eu

top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
runs="${2:-5}"
tool="$build/lookup_tool/lookup_tool"
folder_tool="$build/bench/bench_lexicon_folder"
for binary in "$tool" "$folder_tool"; do
    if [ ! -x "$binary" ]; then
        echo "$binary is missing: cmake --build $build --target lookup_tool bench_lexicon_folder" >&2
        exit 1
    fi
done

# The same pair, in the same folder, as the benchmarks (LOOKUP_BENCH_ROOTS and the like apply).
folder_report="$("$folder_tool")"
lexicon="$(printf '%s\n' "$folder_report" | tail -n 1)"
printf '%s\n' "$folder_report" | sed '$d'
file_bytes=$(($(stat -c %s "$lexicon/roots.csv") + $(stat -c %s "$lexicon/affixes_standard.csv")))

. "$top/tools/x_session.sh"

start_xvfb || exit 1

now_ns() {
    date +%s%N
}

: >"$scratch/times"
run=1
while [ "$run" -le "$runs" ]; do
    start=$(now_ns)
    (cd "$lexicon" && exec "$tool") 2>"$scratch/tool.log" &
    tool_pid=$!
    # xdotool's own start is a few milliseconds, the resolution of this figure.
    until xdotool search --onlyvisible --name "Morpheme Lookup" >/dev/null 2>&1; do
        if process_ended "$tool_pid"; then
            echo "lookup_tool ended before its window showed:" >&2
            cat "$scratch/tool.log" >&2
            echo "Xvfb's log:" >&2
            cat "$scratch/xvfb.log" >&2
            exit 1
        fi
        if [ $(($(now_ns) - start)) -gt 60000000000 ]; then
            echo "no window after 60 s" >&2
            exit 1
        fi
    done
    shown=$(now_ns)
    peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$tool_pid/status")
    kill "$tool_pid"
    wait "$tool_pid" 2>/dev/null || true
    tool_pid=""
    elapsed_ms=$(((shown - start) / 1000000))
    awk -v run="$run" -v ms="$elapsed_ms" -v kb="$peak_kb" -v files="$file_bytes" 'BEGIN {
        printf "run %d: window shown after %d ms; peak RSS (VmHWM) %.1f MB = %.2f x files\n",
            run, ms, kb * 1024 / 1e6, kb * 1024 / files }'
    echo "$elapsed_ms $peak_kb" >>"$scratch/times"
    run=$((run + 1))
done

# The plain script: what the program does at start, and one answer, with nothing but Python's own modules.
cat >"$scratch/plain.py" <<'EOF'
import csv, re
tables = []
for name in ("roots.csv", "affixes_standard.csv"):
    with open(name, encoding="utf-8-sig", newline="") as f:
        tables.append(list(csv.DictReader(f)))
query = re.compile("water")
rows = 0
for table in tables:
    if not table:
        continue
    chosen = [c for c in table[0] if re.search("mean|gloss|def", c.lower())] or list(table[0])
    rows += sum(1 for row in table if any(query.search((row[c] or "").lower()) for c in chosen))
print(rows)
EOF
: >"$scratch/plain_times"
if command -v python3 >/dev/null; then
    run=1
    while [ "$run" -le "$runs" ]; do
        start=$(now_ns)
        (cd "$lexicon" && python3 "$scratch/plain.py") >/dev/null
        echo $((($(now_ns) - start) / 1000000)) >>"$scratch/plain_times"
        run=$((run + 1))
    done
fi

sort -n "$scratch/times" | awk -v files="$file_bytes" '
    { ms[NR] = $1; if ($2 > peak) peak = $2 }
    END {
        median = NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
        printf "files %.1f MB; start-up to the first shown window over %d runs: best %d ms, median %g ms\n",
            files / 1e6, NR, ms[1], median
        printf "highest peak RSS at that point: %.1f MB = %.2f x files (goal <= 3 x)\n",
            peak * 1024 / 1e6, peak * 1024 / files }' >"$scratch/summary"
cat "$scratch/summary"
if [ -s "$scratch/plain_times" ]; then
    program_median=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' "$scratch/summary")
    sort -n "$scratch/plain_times" | awk -v ours="$program_median" '
        { ms[NR] = $1 }
        END {
            median = NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
            printf "the plain Python csv + re script, start to its answer: best %d ms, median %g ms\n", ms[1], median
            printf "the program starts %.1f times faster than it (medians; goal >= 25)\n", median / ours }'
fi
