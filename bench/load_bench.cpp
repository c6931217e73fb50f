// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Start-up loading of the benchmark lexicon as the window loads it, in MB/s of wall time (a large file is
// read in parts at once).
// peak_rss_MB is this process's high-water mark so far, which later loads share with earlier ones;
// load_peak gives the fresh-process figure.
#include "bench/bench_support.h"
#include "lexicon/search/search.h"

#include <benchmark/benchmark.h>

namespace {

void bench_load(benchmark::State &state, const lexicon_bench::generated_lexicon &lexicon)
{
    const auto file_bytes = lexicon.roots_bytes + lexicon.affixes_bytes;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto result = lexicon::load_lexicon(lexicon.folder, true, lexicon::may_be_searched);
        if (!result.tables) {
            state.SkipWithError(result.failure.message.c_str());
            return;
        }
        rows = result.tables->roots_df.row_count + result.tables->affixes_df.row_count;
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file_bytes));
    state.counters["MB_per_s"] = benchmark::Counter(
        lexicon_bench::megabytes(file_bytes), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rows"] = static_cast<double>(rows);
    const auto peak = lexicon_bench::peak_rss_bytes();
    state.counters["peak_rss_MB"] = lexicon_bench::megabytes(peak);
    state.counters["peak_x_files"] = static_cast<double>(peak) / static_cast<double>(file_bytes);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    static const auto lf = lexicon_bench::bench_lexicon(false);
    static const auto bom_crlf = lexicon_bench::bench_lexicon(true);
    benchmark::RegisterBenchmark("load/lf",
        [](benchmark::State &state) {
            bench_load(state, lf);
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("load/bom_crlf",
        [](benchmark::State &state) {
            bench_load(state, bom_crlf);
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return lexicon_bench::run_benchmarks(
        {{"load/", "MB_per_s", false, 480}, {"load/", "peak_x_files", true, 3}});
}
