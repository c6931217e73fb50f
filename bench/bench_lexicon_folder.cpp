// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Prints the benchmark lexicon's folder on its last line, writing the pair first unless an earlier run
// left it complete, so that scripts can start the real program on the very files the benchmarks use.
#include "bench/bench_support.h"

#include <cstdio>

int main()
{
    const auto lexicon = lexicon_bench::bench_lexicon();
    std::printf("%s\n", lexicon.folder.c_str());
    return 0;
}
