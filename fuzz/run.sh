#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Builds the fuzz targets in build-fuzz/ and runs each for SECONDS (default 60), all at once, one per
# core, at the lowest priority. Each run starts from a copy of the seed corpus in a new folder
# build-fuzz/runs/<time>/, which also takes the logs and any crashing input. Exits non-zero on any finding.
# With FUZZ_KEEP_GOING=1 each target runs in libFuzzer's fork mode and carries on after a finding, so
# that a long run is not cut short by a bug already known.
# Usage: [FUZZ_KEEP_GOING=1] fuzz/run.sh [SECONDS [extra CMake configure arguments]]
set -eu
seconds="${1:-60}"
[ $# -gt 0 ] && shift
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DLOOKUP_WITH_UI=OFF -DLOOKUP_FUZZ=ON "$@"
cmake --build "$build" --target csv_reader_fuzz search_fuzz words_fuzz -j2

keep_going=""
if [ "${FUZZ_KEEP_GOING:-0}" = 1 ]; then
    keep_going="-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1"
fi

run="$build/runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$run"
echo "fuzzing for ${seconds} s per target in $run"

# Inputs are kept small so that a short run still gets through many of them; a search over a tiny
# table that takes seconds is a hang worth reporting.
start() { # target, seed folder, maximum input length
    mkdir -p "$run/corpus-$1" "$run/artifacts-$1"
    cp "$top/fuzz/corpus/$2/"* "$run/corpus-$1/"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        nice -n 19 "$build/fuzz/${1}_fuzz" $keep_going -max_len="$3" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$run/artifacts-$1/" "$run/corpus-$1" >"$run/$1.log" 2>&1 &
}

start csv_reader csv 4096
csv_pid=$!
start search search 512
search_pid=$!
# Words up to four times the longest the reader takes, so that the refusal of a long one is fuzzed too.
start words words 2048
words_pid=$!
csv_status=0
search_status=0
words_status=0
wait "$csv_pid" || csv_status=$?
wait "$search_pid" || search_status=$?
wait "$words_pid" || words_status=$?

failed=0
report() { # target, exit status
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/$1.log")"
    # Fork mode prints no final statistics, only "#N: cov: ..." lines from the parent.
    [ -n "$executions" ] || executions="$(sed -n -E 's/^#([0-9]+): cov: .*/\1/p' "$run/$1.log" | tail -n 1)"
    coverage="$(grep -E '^#[0-9]+.*cov: ' "$run/$1.log" | tail -n 1 | sed -E 's/^#[0-9]+[[:space:]]+[A-Z]+[[:space:]]+//')"
    findings="$(find "$run/artifacts-$1" -type f | wc -l)"
    echo "$1: exit status $2, ${executions:-?} executions, ${coverage:-no coverage line}, $findings finding(s)"
    if [ "$2" -ne 0 ] || [ "$findings" -ne 0 ]; then
        failed=1
        find "$run/artifacts-$1" -type f
        grep -E -A 12 '^(==[0-9]+==ERROR|.*runtime error|(csv_reader|search|words)_fuzz: )' "$run/$1.log" | head -n 40 || true
        echo "log: $run/$1.log"
    fi
}
report csv_reader "$csv_status"
report search "$search_status"
report words "$words_status"
exit "$failed"
