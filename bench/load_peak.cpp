// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Peak memory of start-up loading, measured in a fresh process so that nothing else has raised the
// high-water mark: loads the benchmark lexicon once, then runs one English and one Ithkuil search (in
// case the searched text is lowercased on first use), and prints peak RSS against the files' size.
#include "bench/bench_support.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"

#include <chrono>
#include <cstdio>
#include <ctime>

int main()
{
    const auto lexicon = lexicon_bench::bench_lexicon();
    const auto file_bytes = lexicon.roots_bytes + lexicon.affixes_bytes;
    const auto files_mb = lexicon_bench::megabytes(file_bytes);
    const auto before = lexicon_bench::current_rss_bytes();

    const auto start = std::chrono::steady_clock::now();
    const auto cpu_start = std::clock();
    const auto tables = lexicon_bench::load_or_exit(lexicon);
    const std::chrono::duration<double> load_time = std::chrono::steady_clock::now() - start;
    const auto cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const auto after_load = lexicon_bench::peak_rss_bytes();
    const auto resident = lexicon_bench::current_rss_bytes();

    const auto english = lexicon::search_lexicon(tables.roots_df, tables.affixes_df, "water", "All");
    const auto ithkuil = lexicon::search_lexicon(tables.roots_df, tables.affixes_df, "kšt", "All");
    const auto after_search = lexicon_bench::peak_rss_bytes();

    const auto ratio = [&](std::uintmax_t bytes) {
        return static_cast<double>(bytes) / static_cast<double>(file_bytes);
    };
    std::printf("files:                      %.1f MB\n", files_mb);
    std::printf("rss before load:            %.1f MB\n", lexicon_bench::megabytes(before));
    // CPU time beside the wall time shows how much of a slow load was waiting for a core on a busy machine.
    std::printf("load:                       %.3f s, %.0f MB/s (goal >= 480 MB/s); CPU %.3f s\n",
        load_time.count(), files_mb / load_time.count(), cpu_seconds);
    std::printf("peak rss after load:        %.1f MB = %.2f x files (goal <= 3 x)\n",
        lexicon_bench::megabytes(after_load), ratio(after_load));
    std::printf("rss held by the tables:     %.1f MB = %.2f x files\n", lexicon_bench::megabytes(resident),
        ratio(resident));
    std::printf(
        "peak rss after 2 searches:  %.1f MB = %.2f x files (goal <= 3 x; water %zu rows, kšt %zu rows)\n",
        lexicon_bench::megabytes(after_search), ratio(after_search), english.rows.size(),
        ithkuil.rows.size());
    return 0;
}
