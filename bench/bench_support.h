// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "bench/lexicon_generator.h"
#include "lexicon/reading/load.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lexicon_bench {

/// Bytes, in MB of 10^6 bytes, as every figure of the benchmarks is given.
double megabytes(std::uintmax_t bytes);

/// The process's resident memory at its highest so far (getrusage's ru_maxrss).
std::uintmax_t peak_rss_bytes();

/// The process's resident memory now (/proc/self/statm).
std::uintmax_t current_rss_bytes();

/// The benchmark lexicon: 1,000,000 roots and 100,000 affixes unless LOOKUP_BENCH_ROOTS and
/// LOOKUP_BENCH_AFFIXES say otherwise (for quick trial runs). Generated on first use, reused after;
/// prints where it is and how big. LOOKUP_BENCH_FOLDER names a folder whose own pair is used instead,
/// as it is (the full lexicon, say).
generated_lexicon bench_lexicon(bool bom_crlf = false, bool affix_meanings = true);

/// Loads the lexicon in folder, or prints the failure and ends the process with status 1.
lexicon::loaded_lexicon load_or_exit(const generated_lexicon &lexicon);

/// What the search benchmarks start with: Google Benchmark's flags read (an unknown one ends the process
/// with status 1), then the benchmark lexicon loaded, held for the whole run.
const lexicon::loaded_lexicon &start_search_benchmarks(int &argc, char **argv);

/// A goal printed beside a family of benchmarks' figures. Nothing fails on it.
struct goal
{
    std::string name_prefix; ///< the benchmarks it applies to
    std::string figure; ///< a counter's name, or "ms" for the real time of one iteration
    bool at_most = true; ///< met when the figure is at most limit, else when it is at least limit
    double limit = 0;
};

/// Runs the registered benchmarks with the console report, then a table of each figure against its
/// goal and, where a goal covers several benchmarks, the worst of them. Returns main's status.
int run_benchmarks(const std::vector<goal> &goals);

} // namespace lexicon_bench
