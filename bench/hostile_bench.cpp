// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Hostile patterns over the category "All" of the benchmark lexicon, and over one table whose single
// meaning is a run of 475,000 (or 2,000,000) a's: each search either completes (completed=1, rows = its
// row count) or stops with a search_error (search_error=1, the message in the label). Either way the
// time is what a person would wait.
#include "bench/bench_support.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"
#include "tests/support/long_patterns.h"
#include "tests/support/table_builder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const lexicon::loaded_lexicon *tables = nullptr;

// One meaning of 475 KB (or 2 MB), a's up to a " k" at its end: a group repeated over it goes as deep
// as the cell is long, and a nested quantifier backtracks at every place.
const lexicon::lexicon_table &long_cell_table(bool two_mb)
{
    static const lexicon::lexicon_table table =
        test_support::table_from_cells({"Root", "Meaning"}, {{"ka", std::string(475'000, 'a') + " k"}});
    static const lexicon::lexicon_table table_2_mb =
        test_support::table_from_cells({"Root", "Meaning"}, {{"ka", std::string(2'000'000, 'a') + " k"}});
    return two_mb ? table_2_mb : table;
}

enum class subject {
    lexicon,
    long_cell,
    long_cell_2_mb,
};

struct hostile_case
{
    std::string name;
    std::string pattern;
    subject over = subject::lexicon;
};

// Single words, as a person might paste a word list: most cells match one of them early.
std::string word_alternation(const std::vector<std::string> &words, std::size_t branch_count)
{
    std::string out = "(";
    for (std::size_t i = 0; i < branch_count; ++i) {
        if (i > 0)
            out += '|';
        out += words[i % words.size()];
        if (i >= words.size())
            out += 's';
    }
    out += ')';
    return out;
}

// Word pairs that the glosses are unlikely to hold, so that most cells try every branch.
std::string pair_alternation(const std::vector<std::string> &words, std::size_t branch_count)
{
    std::string out = "(";
    for (std::size_t i = 0; i < branch_count; ++i) {
        if (i > 0)
            out += '|';
        out += words[i % words.size()];
        out += ' ';
        out += words[(i * 7 + 3) % words.size()];
    }
    out += ')';
    return out;
}

std::string nested(std::size_t depth)
{
    return std::string(depth, '(') + "a" + std::string(depth, ')');
}

std::vector<hostile_case> hostile_cases()
{
    const auto words = lexicon_bench::license_words();
    const auto words_2000 = word_alternation(words, 2000);
    const auto pairs_400 = pair_alternation(words, 400);
    const auto pairs_2000 = pair_alternation(words, 2000);
    const auto six_1500 = test_support::six_letter_words(1500);
    return {
        {"(a+)+$", "(a+)+$"},
        {"(a|aa)*c", "(a|aa)*c"},
        {"(x+x+)+y", "(x+x+)+y"},
        {"(.*a){12}", "(.*a){12}"},
        {"alternation_2000_words_" + std::to_string(words_2000.size()) + "_chars", words_2000},
        {"alternation_400_pairs_" + std::to_string(pairs_400.size()) + "_chars", pairs_400},
        {"alternation_2000_pairs_" + std::to_string(pairs_2000.size()) + "_chars", pairs_2000},
        {"nested_200", nested(200)},
        {"nested_10000", nested(10000)},
        {"x*", "x*"},
        {".", "."},
        {"long_cell/(a+)+(1500_words)", "(a+)+(" + six_1500 + ")", subject::long_cell},
        {"long_cell/(a|b)*_k", "(a|b)* k", subject::long_cell},
        {"long_cell/(1500_words|a|aa)*_k", "(" + six_1500 + "|a|aa)* k", subject::long_cell},
        {"long_cell/(a|aa)*k", "(a|aa)*k", subject::long_cell},
        {"long_cell/(?:(?=.*_k)a)+_k", "(?:(?=.* k)a)+ k", subject::long_cell},
        {"long_cell_2_mb/(?#c)(1500_words|a|aa)*_k", "(?#c)(" + six_1500 + "|a|aa)* k",
            subject::long_cell_2_mb},
        {"long_cell_2_mb/(?(?=a)(1500_words|a|aa)*|b)_k", "(?(?=a)(" + six_1500 + "|a|aa)*|b) k",
            subject::long_cell_2_mb},
    };
}

void bench_hostile(benchmark::State &state, const std::string &query, subject over)
{
    const bool over_long_cell = over != subject::lexicon;
    const bool two_mb = over == subject::long_cell_2_mb;
    const lexicon::lexicon_table &roots = over_long_cell ? long_cell_table(two_mb) : tables->roots_df;
    const lexicon::lexicon_table &affixes = over_long_cell ? long_cell_table(two_mb) : tables->affixes_df;
    std::size_t rows = 0;
    std::string error;
    for (auto _ : state) {
        try {
            const auto result =
                lexicon::search_lexicon(roots, affixes, query, over_long_cell ? "Roots" : "All");
            rows = result.rows.size();
            error.clear();
        } catch (const lexicon::search_error &e) {
            rows = 0;
            error = e.what();
        }
    }
    state.counters["completed"] = error.empty() ? 1 : 0;
    state.counters["search_error"] = error.empty() ? 0 : 1;
    state.counters["rows"] = static_cast<double>(rows);
    constexpr std::size_t label_limit = 100;
    state.SetLabel(error.empty()         ? "completed"
            : error.size() > label_limit ? "search_error: " + error.substr(0, label_limit) + "..."
                                         : "search_error: " + error);
}

} // namespace

int main(int argc, char **argv)
{
    tables = &lexicon_bench::start_search_benchmarks(argc, argv);
    for (const auto &hostile : hostile_cases()) {
        const auto query = lexicon::normalize_query(hostile.pattern);
        const subject over = hostile.over;
        benchmark::RegisterBenchmark(("hostile/" + hostile.name).c_str(),
            [query, over](benchmark::State &state) {
                bench_hostile(state, query, over);
            })
            ->Unit(benchmark::kMillisecond);
    }
    return lexicon_bench::run_benchmarks({{"hostile/", "ms", true, 1000}});
}
