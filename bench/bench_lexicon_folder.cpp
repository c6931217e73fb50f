// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Prints the benchmark lexicon's folder on its last line, writing the pair first unless an earlier run
// left it complete, so that scripts can start the real program on the very files the benchmarks use.
#include "bench/bench_support.h"

#include <cstdio>
#include <string_view>

// bench_lexicon_folder [--bom-crlf] [--no-affix-meanings]: the pair of that shape.
int main(int argc, char **argv)
{
    bool bom_crlf = false;
    bool affix_meanings = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--bom-crlf") {
            bom_crlf = true;
        } else if (arg == "--no-affix-meanings") {
            affix_meanings = false;
        } else {
            std::fputs("usage: bench_lexicon_folder [--bom-crlf] [--no-affix-meanings]\n", stderr);
            return 2;
        }
    }
    const auto lexicon = lexicon_bench::bench_lexicon(bom_crlf, affix_meanings);
    std::printf("%s\n", lexicon.folder.c_str());
    return 0;
}
