// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "bench/bench_support.h"

#include "lexicon/search/search.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace lexicon_bench {

namespace {

    // Gives fallback when the variable is unset or empty, and otherwise demands that the whole
    // text be an unsigned decimal count; "12k", "-5", " 12" or a value past size_t's range print
    // the variable's name and end the process with status 1.
    std::size_t count_from_environment(const char *name, std::size_t fallback)
    {
        const char *value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            return fallback;
        const std::string_view text = value;
        std::size_t count = 0;
        const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // Comparing ptr with the end rejects trailing text that from_chars alone would accept,
        // such as "1000x" read as 1000.
        if (error != std::errc {} || ptr != text.data() + text.size()) {
            std::fprintf(stderr, "%s: not a count: %s\n", name, value);
            std::exit(1);
        }
        return count;
    }

    // One benchmark's figure gathered for a goal; an errored row is printed but never chosen as
    // the worst.
    struct goal_row
    {
        std::string name;
        double figure = 0;
        bool errored = false;
    };

    // The console report as usual, then the figures gathered again beside their goals at the end, where
    // they are easy to read off; Google Benchmark asks for a reporter subclass for this.
    class goal_reporter : public benchmark::ConsoleReporter
    {
    public:
        // Colour only on a terminal, as Google Benchmark's own default reporter does.
        explicit goal_reporter(const std::vector<goal> &goals)
            : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
            , goals_(goals)
            , rows_(goals.size())
        {
        }

        // Every run in the batch is filed under each goal whose prefix starts its name, so one run
        // can land in several goals' rows; rows_ is indexed in step with goals_.
        void ReportRuns(const std::vector<Run> &reports) override
        {
            ConsoleReporter::ReportRuns(reports);
            for (const auto &run : reports) {
                // Aggregates such as means and medians are skipped, so with repetitions each
                // repetition gets its own row.
                if (run.run_type != Run::RT_Iteration)
                    continue;
                const auto name = run.benchmark_name();
                for (std::size_t g = 0; g < goals_.size(); ++g) {
                    if (!name.starts_with(goals_[g].name_prefix))
                        continue;
                    rows_[g].push_back({name, figure_of(run, goals_[g]), run.error_occurred});
                }
            }
        }

        // A row is met when its figure is on the limit's side: for an at_most goal of 1000 ms, a
        // figure of 1200 gives 1200 <= 1000, false, so MISSED.
        void Finalize() override
        {
            ConsoleReporter::Finalize();
            auto &out = GetOutputStream();
            out << "\nGoals (printed only; nothing fails on them)\n";
            char line[512];
            for (std::size_t g = 0; g < goals_.size(); ++g) {
                const auto &goal = goals_[g];
                const auto *unit = goal.figure == "ms" ? "ms" : goal.figure.c_str();
                // The worst is the highest figure for an at_most goal and the lowest otherwise,
                // over rows that did not error.
                const goal_row *worst = nullptr;
                for (const auto &row : rows_[g]) {
                    const bool met = goal.at_most ? row.figure <= goal.limit : row.figure >= goal.limit;
                    std::snprintf(line, sizeof line, "  %-58s %10.2f %-12s goal %s %g: %s\n",
                        row.name.c_str(), row.figure, unit, goal.at_most ? "<=" : ">=", goal.limit,
                        row.errored ? "skipped (error)"
                            : met   ? "met"
                                    : "MISSED");
                    out << line;
                    if (!row.errored
                        && (worst == nullptr
                            || (goal.at_most ? row.figure > worst->figure : row.figure < worst->figure)))
                        worst = &row;
                }
                // With one row the worst line would only repeat it, and when every row errored
                // there is no worst to print.
                if (worst != nullptr && rows_[g].size() > 1) {
                    std::snprintf(line, sizeof line, "  worst of %s*: %s, %.2f %s\n",
                        goal.name_prefix.c_str(), worst->name.c_str(), worst->figure, unit);
                    out << line;
                }
            }
        }

    private:
        // Adjusted real time is per iteration in the run's own unit; dividing by the unit's
        // multiplier gives seconds and 1e3 gives milliseconds, e.g. 250 in kMillisecond is 250 /
        // 1e3 * 1e3 = 250 ms. A counter the run lacks reads as 0.
        static double figure_of(const Run &run, const goal &goal)
        {
            if (goal.figure == "ms")
                return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            const auto counter = run.counters.find(goal.figure);
            return counter == run.counters.end() ? 0 : counter->second.value;
        }

        // Held by reference, so the goals passed in must outlive the reporter, as they do inside
        // run_benchmarks.
        const std::vector<goal> &goals_;
        std::vector<std::vector<goal_row>> rows_;
    };

} // namespace

// Decimal megabytes: 2,500,000 bytes give 2.5.
double megabytes(std::uintmax_t bytes)
{
    return static_cast<double>(bytes) / 1e6;
}

std::uintmax_t peak_rss_bytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB.
    return static_cast<std::uintmax_t>(usage.ru_maxrss) * 1024;
}

// The second field of statm is resident pages, so 25,000 pages of 4096 bytes give 102,400,000
// bytes; if the file cannot be read both stay 0 and so does the result.
std::uintmax_t current_rss_bytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uintmax_t total_pages = 0;
    std::uintmax_t resident_pages = 0;
    statm >> total_pages >> resident_pages;
    return resident_pages * static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
}

// A non-empty LOOKUP_BENCH_FOLDER wins and its files are only measured; otherwise the shape comes
// from the environment and the flags and ensure_lexicon writes the pair or finds it complete.
generated_lexicon bench_lexicon(bool bom_crlf, bool affix_meanings)
{
    if (const char *given = std::getenv("LOOKUP_BENCH_FOLDER"); given != nullptr && *given != '\0') {
        generated_lexicon lexicon;
        lexicon.folder = given;
        lexicon.reused = true;
        std::error_code error;
        lexicon.roots_bytes = std::filesystem::file_size(lexicon.folder / "roots.csv", error);
        // The affixes file is measured only after the roots file succeeded, so error holds the
        // first failure.
        if (!error)
            lexicon.affixes_bytes =
                std::filesystem::file_size(lexicon.folder / "affixes_standard.csv", error);
        if (error) {
            std::fprintf(stderr, "LOOKUP_BENCH_FOLDER=%s: %s\n", given, error.message().c_str());
            std::exit(1);
        }
        std::printf("lexicon: roots.csv %.1f MB + affixes_standard.csv %.1f MB = %.1f MB in %s (given)\n",
            megabytes(lexicon.roots_bytes), megabytes(lexicon.affixes_bytes),
            megabytes(lexicon.roots_bytes + lexicon.affixes_bytes), given);
        // Flushed so that this line comes out ahead of the benchmarks' own output even when stdout
        // is a pipe and fully buffered.
        std::fflush(stdout);
        return lexicon;
    }
    lexicon_shape shape;
    shape.root_count = count_from_environment("LOOKUP_BENCH_ROOTS", shape.root_count);
    shape.affix_count = count_from_environment("LOOKUP_BENCH_AFFIXES", shape.affix_count);
    shape.bom_crlf = bom_crlf;
    shape.affix_meanings = affix_meanings;
    try {
        const auto start = std::chrono::steady_clock::now();
        auto lexicon = ensure_lexicon(shape);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Stays "reused" unless ensure_lexicon wrote the files, when the time taken is printed
        // instead.
        char how[64] = "reused";
        if (!lexicon.reused)
            std::snprintf(how, sizeof how, "generated in %.1f s", elapsed.count());
        std::printf(
            "lexicon%s%s: %zu roots (roots.csv %.1f MB) + %zu affixes (affixes_standard.csv %.1f MB) = "
            "%.1f MB in %s, %s\n",
            bom_crlf ? " (BOM, CRLF)" : "", affix_meanings ? "" : " (no affix meanings)", shape.root_count,
            megabytes(lexicon.roots_bytes), shape.affix_count, megabytes(lexicon.affixes_bytes),
            megabytes(lexicon.roots_bytes + lexicon.affixes_bytes), lexicon.folder.c_str(), how);
        std::fflush(stdout);
        return lexicon;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot generate the benchmark lexicon: %s\n", e.what());
        std::exit(1);
    }
}

// The loaded tables are moved out of the result; a failure prints the folder and its message and
// ends with status 1.
lexicon::loaded_lexicon load_or_exit(const generated_lexicon &lexicon)
{
    auto result = lexicon::load_lexicon(lexicon.folder, true, lexicon::may_be_searched);
    if (!result.tables) {
        std::fprintf(stderr, "%s: %s\n", lexicon.folder.c_str(), result.failure.message.c_str());
        std::exit(1);
    }
    return std::move(*result.tables);
}

const lexicon::loaded_lexicon &start_search_benchmarks(int &argc, char **argv)
{
    // Initialize strips Google Benchmark's flags from argc and argv first, so anything left over
    // is unknown and ends the process.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        std::exit(1);
    // A function-local static: the lexicon is generated and loaded on the first call only, and
    // lives to the process's end, so callers may keep its address.
    static const lexicon::loaded_lexicon loaded = load_or_exit(bench_lexicon());
    return loaded;
}

int run_benchmarks(const std::vector<goal> &goals)
{
    goal_reporter reporter(goals);
    // Returns 0 whatever the goals show, since a missed goal is only printed.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace lexicon_bench
