// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// One search over the category "All" of the benchmark lexicon, loaded once, per query; rows is the
// result's row count.
#include "bench/bench_support.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Set once by main before the benchmarks run, so every benchmark body reads the tables loaded at
// start-up.
const lexicon::loaded_lexicon *tables = nullptr;

void bench_search(benchmark::State &state, const std::string &query)
{
    // Stays zero if the loop runs no iteration, and the counter then reports 0 rows.
    std::size_t rows = 0;
    try {
        for (auto _ : state) {
            const auto result = lexicon::search_lexicon(tables->roots_df, tables->affixes_df, query, "All");
            rows = result.rows.size();
            benchmark::DoNotOptimize(result.rows.data());
        }
    } catch (const lexicon::search_error &e) {
        // A search_error marks this benchmark skipped with its message, and the rows counter is
        // not set.
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = static_cast<double>(rows);
}

} // namespace

int main(int argc, char **argv)
{
    tables = &lexicon_bench::start_search_benchmarks(argc, argv);
    for (const std::string_view raw :
        {std::string_view("water"), std::string_view("^ka"), std::string_view("a.c"),
            std::string_view("light|dark"), std::string_view("sun"), lexicon_bench::no_hit_query}) {
        // Normalizing here, outside the timed loop, makes the benchmark's name and the searched
        // text the same normalized form.
        const auto query = lexicon::normalize_query(raw);
        // The query is captured by value because the loop's string is gone before the benchmarks
        // run.
        benchmark::RegisterBenchmark(("search_all/" + query).c_str(), [query](benchmark::State &state) {
            bench_search(state, query);
        })->Unit(benchmark::kMillisecond);
    }
    // The result of the run becomes the process's exit status.
    return lexicon_bench::run_benchmarks({{"search_all/", "ms", true, 30}});
}
