#!/bin/sh
# SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: the full build, then the core again under ASan and UBSan.
# Extra arguments go to both CMake configure steps (CI passes -DCMAKE_COMPILE_WARNING_AS_ERROR=ON).
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
tools/setup-debian.sh
tools/check_format.sh
tools/build.sh "$@"
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
sh packaging/check_deb.sh "$@"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOOKUP_WITH_UI=OFF -DLOOKUP_SANITIZE=ON "$@"
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --timeout 600 -j "$(nproc)"

# A short fuzzing pass over the CSV reader and the search (clang's libFuzzer); any finding fails it.
fuzz/run.sh 30 "$@"
