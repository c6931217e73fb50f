// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/unicode_text.h"
#include "lexicon/search/pattern_plan.h"
#include "lexicon/search/regex_engine.h"
#include "lexicon/search/search.h"
#include "lexicon/search/search_budget.h"
#include "lexicon/testing/search_testing.h"
#include "tests/lexicon/search_printers.h"
#include "tests/support/case_name.h"
#include "tests/support/long_patterns.h"
#include "tests/support/pcre2_handles.h"
#include "tests/support/table_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace test_support;

namespace {

using namespace lexicon;

// One column of a result, as the results table would show it.
std::vector<std::string> column_texts(const table_view &view, std::string_view name)
{
    const auto found = std::find(view.columns.begin(), view.columns.end(), name);
    EXPECT_NE(found, view.columns.end()) << name;
    std::vector<std::string> texts;
    if (found == view.columns.end())
        return texts;
    const auto column = static_cast<std::size_t>(found - view.columns.begin());
    for (std::size_t i = 0; i < view.rows.size(); ++i)
        texts.emplace_back(cell_text(view, i, column));
    return texts;
}

using texts = std::vector<std::string>;

// looks_ithkuilish and the query's normalisation

struct look_case
{
    const char *name;
    std::string text;
    bool ithkuilish;
};

class looks_ithkuilish_test : public ::testing::TestWithParam<look_case>
{
};

TEST_P(looks_ithkuilish_test, decides_by_special_characters_and_code_points)
{
    EXPECT_EQ(looks_ithkuilish(GetParam().text), GetParam().ithkuilish);
}

INSTANTIATE_TEST_SUITE_P(cases, looks_ithkuilish_test,
    ::testing::Values(look_case {"three_letters", "sun", true}, look_case {"five_letters", "water", false},
        look_case {"special_letter", "kšt", true}, look_case {"four_plain_letters", "lzdr", false},
        look_case {"special_letter_in_a_long_word", "malëuţ", true},
        look_case {"right_quote_in_a_long_word", "abcdef\u2019gh", true},
        look_case {"turned_comma_in_a_long_word", "\u02BBabcdefgh", true},
        // Combining caron: not č; "c\u030C" is two code points, so only its length can decide.
        look_case {"decomposed_caron_short", "c\u030Ca", true},
        look_case {"decomposed_caron_long", "c\u030Catl", false},
        look_case {"three_astral_characters", "\U0001F600\U0001F600\U0001F600", true},
        look_case {"four_astral_characters", "\U0001F600\U0001F600\U0001F600\U0001F600", false}),
    case_name {});

struct normalize_case
{
    const char *name;
    std::string raw;
    std::string query;
};

class normalize_query_test : public ::testing::TestWithParam<normalize_case>
{
};

TEST_P(normalize_query_test, trims_and_lowercases)
{
    EXPECT_EQ(normalize_query(GetParam().raw), GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(cases, normalize_query_test,
    ::testing::Values(normalize_case {"no_break_space", "  \u0160AT\u00A0", "\u0161at"},
        normalize_case {"ideographic_space_and_tab", "\u3000Water\t", "water"},
        normalize_case {"inner_space_kept", " light  dark ", "light  dark"},
        normalize_case {"uppercase_escape", "\\D+", "\\d+"},
        normalize_case {"dotted_capital_i", "\u0130", "i\u0307"},
        normalize_case {"only_white_space", " \u00A0\u3000", ""},
        normalize_case {"invalid_utf8_left_as_it_is", " A\xFF ", " A\xFF "}),
    case_name {});

// The columns searched

struct columns_case
{
    const char *name;
    std::vector<std::string> columns;
    std::string raw_query;
    std::vector<std::size_t> searched;
};

class search_columns_test : public ::testing::TestWithParam<columns_case>
{
};

TEST_P(search_columns_test, picks_by_the_look_of_the_query)
{
    EXPECT_EQ(search_columns(GetParam().columns, normalize_query(GetParam().raw_query)), GetParam().searched);
}

const std::vector<std::string> lexicon_columns {"Root", "Stem Meaning", "Notes", "Affix", "GLOSS"};

INSTANTIATE_TEST_SUITE_P(cases, search_columns_test,
    ::testing::Values(columns_case {"short_word_with_spaces", lexicon_columns, "  sun ", {0, 3}},
        columns_case {"english_word", lexicon_columns, "water", {1, 4}},
        columns_case {"right_quote_any_length", lexicon_columns, "kal\u2019aiwersk", {0, 3}},
        columns_case {"turned_comma_any_length", lexicon_columns, "\u02BBalwersk", {0, 3}},
        columns_case {"uppercase_special_letter", lexicon_columns, "\u0160ATRAL", {0, 3}},
        columns_case {"decomposed_caron_long", lexicon_columns, "c\u030Catl", {1, 4}},
        columns_case {"fragments_anywhere_in_the_name", {"ROOTS", "Undefined", "Affixes (std)", "Glossary"},
            "water", {1, 3}},
        columns_case {"name_lowercased_fully", {"\u0130ROOT", "MEANING"}, "ka", {0}},
        columns_case {"no_meaning_like_column", {"Root", "Notes", "Type"}, "water", {0, 1, 2}},
        columns_case {"no_morpheme_column", {"Meaning", "Notes"}, "ka", {}}),
    case_name {});

// Categories, columns of the result, patterns

const lexicon_table roots_df = table_from_cells({"Root", "Meaning", "Notes"},
    {
        {"kal", "water, flowing", ""},
        {"Ška", "light", "see dark"},
        {"abc", "sun; star", ""},
        {"KAŢ", "Dark", "old"},
        {"k7", "count", ""},
        {"", "(no root)"},
    });

const lexicon_table affixes_df = table_from_cells({"Affix", "Meaning", "Type"},
    {
        {"-ža", "degree of light", "1"},
        {"-ka", "sunlike", ""},
    });

TEST(search_lexicon, roots_category_ignores_affixes)
{
    EXPECT_TRUE(search_lexicon(roots_df, affixes_df, "-ža", "Roots").rows.empty());
    EXPECT_EQ(column_texts(search_lexicon(roots_df, affixes_df, "-ža", "Affixes"), "Affix"), texts {"-ža"});
}

// The result that carries its decisions holds what search_lexicon finds and the choices it made, and its
// compiled query places the matches as a query compiled apart does.
TEST(search_entries, carries_the_rows_columns_reading_and_pattern_of_its_search)
{
    const struct
    {
        std::string query;
        lexicon_category category;
        bool as_form;
        texts searched;
    } cases[] = {
        {"light", lexicon_category::all, false, {"Meaning"}},
        {"ška", lexicon_category::roots, true, {"Root"}},
        {"-ža", lexicon_category::affixes, true, {"Affix"}},
        {"zzzzz", lexicon_category::all, false, {"Meaning"}},
    };

    for (const auto &c : cases) {
        search_result result = search_entries(roots_df, affixes_df, c.query, c.category);
        const table_view plain = search_lexicon(roots_df, affixes_df, c.query, c.category);
        EXPECT_EQ(result.found.rows, plain.rows) << c.query;
        EXPECT_EQ(result.found.columns, plain.columns) << c.query;
        EXPECT_EQ(result.as_form, c.as_form) << c.query;
        texts searched;
        for (const std::size_t column : result.searched)
            searched.push_back(result.found.columns[column]);
        EXPECT_EQ(searched, c.searched) << c.query;
        ASSERT_TRUE(result.pattern.state) << c.query;
        span_finder apart = make_span_finder(c.query);
        for (std::size_t i = 0; i < result.found.rows.size(); ++i)
            for (const std::size_t column : result.searched) {
                const std::string_view cell = cell_text(result.found, i, column);
                const std::string lowered = to_lowercase(cell);
                EXPECT_EQ(
                    match_spans(result.pattern, cell, lowered).spans, match_spans(apart, cell, lowered).spans)
                    << c.query;
            }
    }
    EXPECT_THROW(search_entries(roots_df, affixes_df, "wat(er", lexicon_category::all), search_error);
}

TEST(search_lexicon, result_has_every_column_of_the_searched_table)
{
    EXPECT_EQ(search_lexicon(roots_df, affixes_df, "light", "Roots").columns, roots_df.columns);
    EXPECT_EQ(search_lexicon(roots_df, affixes_df, "light", "Affixes").columns, affixes_df.columns);
    const table_view all = search_lexicon(roots_df, affixes_df, "light", "All");
    EXPECT_EQ(all.columns, (texts {"Root", "Meaning", "Notes", "Affix", "Type"}));
    EXPECT_EQ(column_texts(all, "Root"), (texts {"Ška", ""}));
    EXPECT_EQ(column_texts(all, "Meaning"), (texts {"light", "degree of light"}));
    EXPECT_EQ(column_texts(all, "Type"), (texts {"", "1"}));
}

TEST(search_lexicon, all_lists_roots_rows_before_affix_rows_in_file_order)
{
    const table_view first = search_lexicon(roots_df, affixes_df, "ka", "All");
    EXPECT_EQ(first.rows, (std::vector<std::uint32_t> {0, 1, 3, 7}));
    const table_view second = search_lexicon(roots_df, affixes_df, "ka", "All");
    EXPECT_EQ(second.rows, first.rows);
}

TEST(table_for_category, anything_but_roots_or_affixes_is_the_combined_table)
{
    for (const char *category : {"All", "", "roots"}) {
        const table_view view = table_for_category(roots_df, affixes_df, category);
        EXPECT_EQ(view.columns, (texts {"Root", "Meaning", "Notes", "Affix", "Type"})) << category;
        EXPECT_EQ(view.rows.size(), 8U) << category;
    }
    EXPECT_EQ(table_for_category(roots_df, affixes_df, "Roots").rows.size(), 6U);
    EXPECT_EQ(table_for_category(roots_df, affixes_df, "Affixes").columns, affixes_df.columns);
}

struct pattern_case
{
    const char *name;
    std::string raw_query;
    const char *category;
    const char *column;
    texts found;
};

class pattern_meaning_test : public ::testing::TestWithParam<pattern_case>
{
};

TEST_P(pattern_meaning_test, query_is_a_regular_expression)
{
    const pattern_case &c = GetParam();
    EXPECT_EQ(column_texts(
                  search_lexicon(roots_df, affixes_df, normalize_query(c.raw_query), c.category), c.column),
        c.found);
}

INSTANTIATE_TEST_SUITE_P(cases, pattern_meaning_test,
    ::testing::Values(pattern_case {"dot_is_any_character", "a.c", "Roots", "Root", {"abc"}},
        pattern_case {"caret_only_at_the_start", "^ka", "All", "Root", {"kal", "KAŢ"}},
        pattern_case {"caret_only_at_the_start_of_an_affix", "^-k", "All", "Affix", {"-ka"}},
        pattern_case {"uppercase_escape_read_as_lowercase", "\\D", "Roots", "Root", {"k7"}},
        pattern_case {"alternation", "light|dark", "Roots", "Meaning", {"light", "Dark"}},
        pattern_case {"query_and_cells_lowercased", "DARK", "Roots", "Meaning", {"Dark"}},
        pattern_case {"parentheses_group", "(no root)", "Roots", "Meaning", {"(no root)"}},
        pattern_case {"escaped_parenthesis", "\\(no", "Roots", "Meaning", {"(no root)"}},
        pattern_case {"word_boundary", "\\bsun\\b", "All", "Meaning", {"sun; star"}},
        pattern_case {"uppercase_special_letter", "\u0160K", "Roots", "Root", {"Ška"}},
        pattern_case {"special_letters_lowercased", "ka", "Roots", "Root", {"kal", "Ška", "KAŢ"}}),
    case_name {});

TEST(search_lexicon, ithkuil_query_without_a_morpheme_column_finds_nothing)
{
    const lexicon_table english_only = table_from_cells({"Meaning"}, {{"ka"}, {"sun"}});
    EXPECT_TRUE(search_lexicon(english_only, english_only, "ka", "Roots").rows.empty());
    EXPECT_TRUE(search_lexicon(english_only, english_only, "x*", "Roots").rows.empty());
}

TEST(search_lexicon, english_query_without_a_meaning_column_searches_every_column)
{
    const lexicon_table plain =
        table_from_cells({"Root", "Notes"}, {{"kal", ""}, {"", "watery"}, {"water", ""}});
    EXPECT_EQ(search_lexicon(plain, plain, "water", "Roots").rows, (std::vector<std::uint32_t> {1, 2}));
}

// Empty and missing cells

struct empty_case
{
    const char *name;
    std::string query;
    const char *category;
    std::vector<std::uint32_t> rows;
};

class empty_cell_test : public ::testing::TestWithParam<empty_case>
{
};

TEST_P(empty_cell_test, missing_cells_are_the_empty_text)
{
    EXPECT_EQ(
        search_lexicon(roots_df, affixes_df, GetParam().query, GetParam().category).rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(cases, empty_cell_test,
    ::testing::Values(empty_case {"star_matches_every_row", "x*", "All", {0, 1, 2, 3, 4, 5, 6, 7}},
        empty_case {"empty_alternative_matches_every_row", "a|", "Affixes", {0, 1}},
        empty_case {"empty_anchors_find_the_empty_root", "^$", "Roots", {5}},
        // Each table lacks the other's morpheme column, whose missing cells match ^$.
        empty_case {"empty_anchors_in_all", "^$", "All", {0, 1, 2, 3, 4, 5, 6, 7}},
        empty_case {"nonempty_pattern_skips_empty_cells", "^.", "Roots", {0, 1, 2, 3, 4}}),
    case_name {});

// Errors

struct error_case
{
    const char *name;
    std::string query;
    std::string message;
};

class search_error_test : public ::testing::TestWithParam<error_case>
{
};

// Long runs that make the catastrophic patterns below backtrack exponentially, each with the
// character the pattern requires so that PCRE2 cannot reject the cell before trying.
const std::string a_run(40, 'a');
const lexicon_table hostile_df = table_from_cells({"Root", "Meaning"},
    {
        {"ka", "water"},
        {"x", a_run + "b"},
        {"y", a_run + "bc"},
        {"z", std::string(40, 'x') + "zy"},
    });

TEST_P(search_error_test, reports_why)
{
    try {
        search_lexicon(hostile_df, affixes_df, GetParam().query, "All");
        FAIL() << "no search_error";
    } catch (const search_error &error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(invalid, search_error_test,
    ::testing::Values(error_case {"open_parenthesis", "(",
                          "invalid search pattern at offset 1: missing closing parenthesis"},
        error_case {"open_class", "[a",
            "invalid search pattern at offset 2: missing terminating ] for character class"},
        error_case {"quantifier_out_of_order", "a{3,1}",
            "invalid search pattern at offset 5: numbers out of order in {} quantifier"},
        error_case {"invalid_utf8", "a\xFF",
            "invalid search pattern at offset 1: UTF-8 error: illegal byte (0xfe or 0xff)"},
        error_case {"truncated_utf8", "a\xC3",
            "invalid search pattern at offset 1: UTF-8 error: 1 byte missing at end"},
        error_case {"nested_too_deep", std::string(300, '(') + "a" + std::string(300, ')'),
            "invalid search pattern at offset 251: parentheses are too deeply nested"}),
    case_name {});

// Catastrophic backtracking ends in an error at the match limit; it is never taken for "no match".
INSTANTIATE_TEST_SUITE_P(catastrophic, search_error_test,
    ::testing::Values(
        error_case {"nested_plus_anchored", "(a+)+$", "the search failed: match limit exceeded"},
        error_case {"alternation_under_star", "(a|aa)*c", "the search failed: match limit exceeded"},
        error_case {"two_pluses_under_plus", "(x+x+)+y", "the search failed: match limit exceeded"}),
    case_name {});

TEST(search_lexicon, invalid_pattern_reported_when_no_column_is_chosen)
{
    const lexicon_table english_only = table_from_cells({"Meaning"}, {{"ka"}});
    EXPECT_THROW(search_lexicon(english_only, english_only, "(", "Roots"), search_error);
}

TEST(search_lexicon, search_stops_when_its_time_is_up)
{
    cells_by_row rows(20000, {"kal", "water"});
    const lexicon_table many = table_from_cells({"Root", "Meaning"}, rows);
    try {
        search_lexicon(many, many, "ka$", "Roots", std::chrono::milliseconds(0));
        FAIL() << "no search_error";
    } catch (const search_error &error) {
        EXPECT_EQ(std::string(error.what()), "the search was stopped after 0 ms: simplify the pattern");
    }
    EXPECT_EQ(search_lexicon(many, many, "ka$", "Roots").rows.size(), 0U);
}

// Patterns whose every try is costly, yet under the match limit, over meanings that make them so:
// each would run for a minute or more were the clock read only between regex calls.
struct slow_case
{
    const char *name;
    std::string query;
    match_strategy strategy;
    cells_by_row rows;
};

std::string repeated(std::string_view unit, std::size_t times)
{
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += unit;
    return out;
}

// A meaning of 475 KB made of the letter the patterns below repeat.
const std::string a_run_475_kb(475'000, 'a');
// Too many words for a pattern to take automatic callouts.
const std::string words_1500 = test_support::six_letter_words(1500);
const std::string a_run_20_kb_then_k = std::string(20'000, 'a') + " k";

#ifdef LOOKUP_SANITIZED
constexpr bool built_with_sanitizers = true;
#else
constexpr bool built_with_sanitizers = false;
#endif

class slow_search_test : public ::testing::TestWithParam<slow_case>
{
};

TEST_P(slow_search_test, stops_when_its_time_is_up)
{
    const slow_case &c = GetParam();
    EXPECT_EQ(match_strategy_for(c.query), c.strategy);
    const lexicon_table table = table_from_cells({"Root", "Meaning"}, c.rows);
    const auto started = std::chrono::steady_clock::now();
    try {
        search_lexicon(table, table, c.query, "Roots", std::chrono::milliseconds(100));
        FAIL() << "no search_error";
    } catch (const search_error &error) {
        EXPECT_EQ(std::string(error.what()), "the search was stopped after 100 ms: simplify the pattern");
    }
    // Not a speed figure: a bound twenty times the budget, to tell a search stopped on time from one
    // whose clock was read only after seconds of work. The sanitizers slow the work between two
    // readings of the clock several times over, on a machine that may be busy, so there the bound
    // would fail at random rather than on a fault.
    if (!built_with_sanitizers) {
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
}

INSTANTIATE_TEST_SUITE_P(search_lexicon, slow_search_test,
    ::testing::Values(
        // Every a starts a group repetition whose lookahead scans the rest of the cell: cubic work
        // in one regex call, a few thousand counted steps per place.
        slow_case {"lookahead_in_a_repeated_group_over_one_long_cell", "(?:(?=.*b)a)+z",
            match_strategy::per_cell, {{"", std::string(20000, 'a') + "bz"}}},
        // Each run of 18 a's costs some 500,000 steps, under the limit, and the cells are
        // matched back to back (the x keeps PCRE2 from ruling the pattern out at once).
        slow_case {"nested_plus_over_many_short_cells", "(a+)+x", match_strategy::column_prefilter,
            cells_by_row(30000, {"", std::string(18, 'a') + " x"})},
        // Too large for callouts: the clock is read only between regex calls. Every place of the
        // run of a's backtracks through the words, a thousand tries at each step.
        slow_case {"nested_plus_before_1500_words_over_one_long_cell", "(a+)+(" + words_1500 + ")",
            match_strategy::column_prefilter, {{"", a_run_475_kb + " k"}}},
        // As above, with neither automatic callouts nor callouts at its groups: an empty quote
        // keeps them out.
        slow_case {"nested_plus_before_1500_words_after_an_empty_quote", "\\Q\\E(a+)+(" + words_1500 + ")",
            match_strategy::per_cell, {{"", a_run_475_kb + " k"}}},
        // A group repeated forwards over 2 MB, which the match limit does not count: with a comment
        // or as a conditional's branch, it gets callouts all the same, and no one call runs for
        // seconds before the clock is read.
        slow_case {"1500_words_after_a_comment_repeated_over_2_mb", "(?#words)(" + words_1500 + "|a|aa)* k",
            match_strategy::per_cell, {{"", std::string(2'000'000, 'a') + " k"}}},
        slow_case {"1500_words_in_a_conditional_repeated_over_2_mb", "(?(?=a)(" + words_1500 + "|a|aa)*|b) k",
            match_strategy::per_cell, {{"", std::string(2'000'000, 'a') + " k"}}},
        // Has a match, at the start of the cell, whose one place takes over half a second.
        slow_case {"1500_words_repeated_over_one_long_cell", "(" + words_1500 + "|a|aa)* k",
            match_strategy::column_prefilter, {{"", a_run_475_kb + " k"}}}),
    case_name {});

TEST(search_lexicon, huge_pattern_completes)
{
    std::string words = "zzz";
    for (int i = 0; i < 3000; ++i)
        words += "|w" + std::to_string(i);
    words += "|water";
    EXPECT_EQ(search_lexicon(roots_df, affixes_df, words, "Roots").rows, (std::vector<std::uint32_t> {0}));
}

// Every strategy finds what matching each cell alone finds

// Cells that trip a fast path if it is wrong: neighbours that join into a word ("wa" + "ter"), line
// breaks, empty cells, a run of a's spread over many cells (costly for (a|aa)*c only when cells are
// joined), then enough generated cells over a small alphabet with Ithkuil letters that every column
// spans many of the prefilter's windows.
lexicon_table make_varied_table(std::vector<std::string> columns, std::size_t generated, unsigned seed)
{
    cells_by_row rows;
    for (const char *cell : {"wa", "ter", "li", "ght", "ligt", "xt", "er", "xte", "rb", "ka\nter", "",
             "\u010D", "a", "Ka", "\u010Ca\nwa", "}c", "z"})
        rows.push_back({cell, cell, cell});
    for (int i = 0; i < 30; ++i)
        rows.push_back({"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"});
    rows.push_back({"b", "b", "b"});
    rows.push_back({"c", "c", "c"});

    static const char *const tokens[] = {"a", "k", "t", "c", "b", "w", "e", "r", "l", "i", "g", "h", "d", "x",
        "1", "7", " ", "\n", "\u010D", "\u0163", "\u1E11", "\u2019", "ka", "ter", "wa", "aa", "Ka", "\u010C",
        "light", "dark", "E\u0301"};
    std::minstd_rand random(seed); // its sequence is fixed by the standard
    for (std::size_t r = 0; r < generated; ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::string cell;
            if (random() % 6 != 0) {
                // Now and then a cell longer than the prefilter's window, matched on its own.
                for (auto n = r % 500 == 499 ? 100 + random() % 100 : random() % 20; n > 0; --n)
                    cell += tokens[random() % std::size(tokens)];
            }
            row.push_back(cell);
        }
        rows.push_back(std::move(row));
    }
    return table_from_cells(std::move(columns), rows);
}

const lexicon_table &varied_roots()
{
    static const lexicon_table table = make_varied_table({"Root", "Root meaning", "Notes"}, 10000, 1);
    return table;
}

const lexicon_table &varied_affixes()
{
    static const lexicon_table table = make_varied_table({"Affix", "Affix gloss", "Notes"}, 1500, 2);
    return table;
}

// The plain reading that every strategy must reproduce: each chosen cell on its own (a missing one as
// ""), matched by PCRE2's interpreter with the program's options and no limit on its steps.
std::vector<std::uint32_t> reference_rows(const lexicon_table &roots, const lexicon_table &affixes,
    const std::string &query, std::string_view category)
{
    const test_support::pcre2_compile_context_ptr context(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    const test_support::pcre2_code_ptr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(query.data()),
        query.size(), PCRE2_UTF | PCRE2_UCP, &error, &offset, context.get()));
    EXPECT_NE(code, nullptr) << query;
    if (!code)
        return {};
    const test_support::pcre2_match_data_ptr match_data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const test_support::pcre2_match_context_ptr unbounded(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(unbounded.get(), UINT32_MAX);

    const table_view view = table_for_category(roots, affixes, category);
    const std::vector<std::size_t> chosen = search_columns(view.columns, query);
    std::vector<std::uint32_t> rows;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const table_row where = locate_row(view, view.rows[i]);
        const table_view::drawn_table &drawn = view.tables[where.table];
        bool matched = false;
        for (const std::size_t column : chosen) {
            const std::size_t source = drawn.column_of[column];
            const std::string_view cell = source == table_view::npos
                ? std::string_view()
                : lowercased_text(*drawn.table, where.row, source);
            const int rc =
                pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(cell.empty() ? "" : cell.data()),
                    cell.size(), 0, 0, match_data.get(), unbounded.get());
            EXPECT_TRUE(rc >= 0 || rc == PCRE2_ERROR_NOMATCH) << query << ": error " << rc;
            matched = matched || rc >= 0;
        }
        if (matched)
            rows.push_back(view.rows[i]);
    }
    return rows;
}

struct strategy_case
{
    const char *name;
    std::string query;
    match_strategy strategy;
};

class strategy_test : public ::testing::TestWithParam<strategy_case>
{
};

TEST_P(strategy_test, finds_exactly_the_rows_of_matching_each_cell_alone)
{
    const strategy_case &c = GetParam();
    EXPECT_EQ(match_strategy_for(c.query), c.strategy);
    const std::vector<std::uint32_t> expected =
        reference_rows(varied_roots(), varied_affixes(), c.query, "All");
    EXPECT_EQ(search_lexicon(varied_roots(), varied_affixes(), c.query, "All").rows, expected);
    EXPECT_EQ(search_lexicon(varied_roots(), varied_affixes(), c.query, "Roots").rows,
        reference_rows(varied_roots(), varied_affixes(), c.query, "Roots"));
}

TEST(search_lexicon, varied_columns_span_several_prefilter_windows)
{
    EXPECT_GT(lowercased_column_text(varied_roots().cells[1]).size(), 2U * 64 * 1024);
}

// The prefilter hands PCRE2 the joined cells a few hundred bytes at a time, and a longer cell on its
// own; a window must never end inside a cell, or a match that crosses the window's end would be lost.
TEST(search_lexicon, match_across_a_prefilter_window_end_is_found)
{
    for (std::size_t at = 200; at <= 300; ++at) {
        // Short cells before the one holding "abc" at byte `at` of the joined column.
        const cells_by_row short_cells {
            {std::string(100, 'x')}, {std::string(100, 'x')}, {std::string(at - 200, 'x') + "abc" + "xx"}};
        const lexicon_table joined = table_from_cells({"Root"}, short_cells);
        EXPECT_EQ(search_lexicon(joined, joined, "a.c", "Roots").rows, (std::vector<std::uint32_t> {2}))
            << at;

        const lexicon_table long_cell =
            table_from_cells({"Root"}, {{"x"}, {std::string(at, 'x') + "abc" + "xx"}});
        EXPECT_EQ(search_lexicon(long_cell, long_cell, "a.c", "Roots").rows, (std::vector<std::uint32_t> {1}))
            << at;
    }
}

using enum match_strategy;

INSTANTIATE_TEST_SUITE_P(literal, strategy_test,
    ::testing::Values(strategy_case {"letter", "a", literal}, strategy_case {"two_letters", "ka", literal},
        strategy_case {"joined_by_neighbours", "water", literal},
        strategy_case {"ends_a_cell", "ter", literal}, strategy_case {"special_letter", "\u010D", literal},
        strategy_case {"t_cedilla_a", "\u0163a", literal}, strategy_case {"right_quote", "\u2019", literal},
        strategy_case {"d_cedilla", "\u1E11", literal}, strategy_case {"with_space", "ka ka", literal},
        strategy_case {"line_break", "a\nw", literal}, strategy_case {"combining_acute", "e\u0301", literal},
        strategy_case {"closing_brace", "a}", literal}),
    case_name {});

INSTANTIATE_TEST_SUITE_P(literal_alternation, strategy_test,
    ::testing::Values(strategy_case {"two_words", "light|dark", literal_alternation},
        strategy_case {"neighbours", "wa|ter", literal_alternation},
        strategy_case {"prefix_first", "a|ab", literal_alternation},
        strategy_case {"prefix_last", "ab|a", literal_alternation},
        strategy_case {"special_letters", "\u010D|\u0163", literal_alternation},
        strategy_case {"overlapping", "ka|aka", literal_alternation},
        // "ter" runs from "xt" into the next cell; "t" at the same place still fits.
        strategy_case {"longer_word_first", "ter|t", literal_alternation},
        // "ter" runs from "xte" into the next cell, and "e" starts after it in the same cell.
        strategy_case {"shorter_word_later_in_the_cell", "ter|e", literal_alternation},
        strategy_case {"four_words", "light|dark|wa|\u010D", literal_alternation},
        strategy_case {"more_words_than_one_pass_takes", "zz|ter|ght|ka|\u0163|li|xt", literal_alternation}),
    case_name {});

INSTANTIATE_TEST_SUITE_P(every_cell, strategy_test,
    ::testing::Values(strategy_case {"star", "x*", every_cell}, strategy_case {"optional", "a?", every_cell},
        strategy_case {"empty_alternative", "(a|)", every_cell},
        strategy_case {"class_star", "[\u010D\u0163]*", every_cell}, strategy_case {"empty", "", every_cell}),
    case_name {});

INSTANTIATE_TEST_SUITE_P(column_prefilter, strategy_test,
    ::testing::Values(strategy_case {"dot", "a.c", column_prefilter},
        strategy_case {"dot_star", "a.*c", column_prefilter},
        strategy_case {"any_character", ".", column_prefilter},
        strategy_case {"class", "[\u010D\u0161]a", column_prefilter},
        strategy_case {"negated_class", "[^a]", column_prefilter},
        strategy_case {"bracket_in_class", "[]a]k", column_prefilter},
        strategy_case {"caret_in_class", "[]^a]k", column_prefilter},
        strategy_case {"dot_after_letter", "k.", column_prefilter},
        strategy_case {"group_plus", "(a|b)+c", column_prefilter},
        strategy_case {"special_letter_plus", "\u1E11+", column_prefilter},
        strategy_case {"word_characters_quote", "\\w+\u2019", column_prefilter},
        strategy_case {"digit", "\\d", column_prefilter},
        strategy_case {"space_between", "a\\sb", column_prefilter},
        strategy_case {"optional_line_break", "t\\n?k", column_prefilter},
        strategy_case {"property", "\\p{L}\\d", column_prefilter},
        strategy_case {"property_repeated", "\\p{L}+\u2019", column_prefilter},
        strategy_case {"code_point", "\\x{10d}a", column_prefilter},
        strategy_case {"lazy", "e.*?r", column_prefilter},
        // Over the joined run of a's this reaches the match limit; cells alone must decide.
        strategy_case {"costly_when_joined", "(a|aa)*c", column_prefilter},
        strategy_case {"plain_brace_in_alternation", "ab{|}c", column_prefilter}),
    case_name {});

INSTANTIATE_TEST_SUITE_P(anchored_prefix, strategy_test,
    ::testing::Values(strategy_case {"letters", "^ka", anchored_prefix},
        strategy_case {"letter", "^k", anchored_prefix}, strategy_case {"then_dot", "^ka.", anchored_prefix},
        strategy_case {"special_letter", "^\u010D", anchored_prefix},
        strategy_case {"last_letter_optional", "^ka?", anchored_prefix},
        strategy_case {"last_letter_repeated", "^ka+t", anchored_prefix},
        strategy_case {"then_escape", "^wa\\w", anchored_prefix}),
    case_name {});

INSTANTIATE_TEST_SUITE_P(required_literal, strategy_test,
    ::testing::Values(strategy_case {"at_the_end", "ka$", required_literal},
        strategy_case {"after_boundary", "\\bka", required_literal},
        strategy_case {"before_boundary", "ter\\b", required_literal},
        strategy_case {"between_boundaries", "\\bwa.er\\b", required_literal},
        strategy_case {"optional_letter", "\\bligh?t", required_literal},
        strategy_case {"possessive", "a++k", required_literal},
        strategy_case {"possessive_property", "\\p{L}++k", required_literal},
        strategy_case {"special_letter", "\u0163\\b", required_literal},
        strategy_case {"escape_with_digits", "\\x41ka$", required_literal},
        strategy_case {"boundary_letter", "\\bk", required_literal},
        strategy_case {"subject_start", "\\Ak", required_literal},
        strategy_case {"subject_end", "t\\z", required_literal},
        strategy_case {"counted_letter", "\\bka{2}t", required_literal},
        // Runs of a's need more steps per place than a plain call allows.
        strategy_case {"costly_before_literal", "(a|aa)*ka$", required_literal}),
    case_name {});

INSTANTIATE_TEST_SUITE_P(per_cell, strategy_test,
    ::testing::Values(strategy_case {"empty_cell", "^$", per_cell}, strategy_case {"start", "^", per_cell},
        strategy_case {"end", "$", per_cell}, strategy_case {"back_reference", "(a)\\1", per_cell},
        strategy_case {"caseless", "(?i)KA", per_cell}, strategy_case {"anchored_group", "^(a|k)", per_cell},
        strategy_case {"boundary_class", "\\b\\w", per_cell}, strategy_case {"lookahead", "a(?=t)", per_cell},
        strategy_case {"multiline", "(?m)^ter", per_cell}, strategy_case {"dot_all", "(?s)a.c", per_cell},
        strategy_case {"subject_start", "\\A\\w", per_cell},
        strategy_case {"subject_end", "\\w\\z", per_cell}, strategy_case {"lookbehind", "(?<=w)a", per_cell},
        strategy_case {"quoted", "\\Qa.c\\E", per_cell},
        strategy_case {"posix_class", "[[:alpha:]]\\b", per_cell},
        strategy_case {"alternation_with_anchor", "^a|b", per_cell},
        // A brace that counts nothing is a plain character; the | after it still splits the pattern.
        strategy_case {"plain_brace_then_bar", "q^{|z", per_cell},
        strategy_case {"costly_at_each_place", "(?=a)(a|aa)*c", per_cell},
        strategy_case {"commit_verb", "a(*COMMIT)t|k", per_cell},
        strategy_case {"start_of_match", "\\Gk|\\Ga$", per_cell}),
    case_name {});

// Costly patterns over long cells that finish within the budget, with the rows an unbounded match
// finds: a group repeated as often as the cell is long needs a deep JIT stack, and a pattern too
// large for callouts runs in stretches of places.
struct long_cell_case
{
    const char *name;
    std::string query;
    std::string long_cell;
};

class long_cell_search_test : public ::testing::TestWithParam<long_cell_case>
{
};

TEST_P(long_cell_search_test, finds_the_rows_of_an_unbounded_match)
{
    const long_cell_case &c = GetParam();
    const lexicon_table table = table_from_cells(
        {"Root", "Meaning"}, {{"ka", "none"}, {"kb", c.long_cell}, {"kc", "ab k"}, {"kd", "a"}});
    const std::vector<std::uint32_t> found = search_lexicon(table, table, c.query, "Roots").rows;
    EXPECT_EQ(found, reference_rows(table, table, c.query, "Roots"));
    EXPECT_FALSE(found.empty());
}

INSTANTIATE_TEST_SUITE_P(search_lexicon, long_cell_search_test,
    ::testing::Values(long_cell_case {"group_repeated_over_475_kb", "(a|b)* k", a_run_475_kb + " k"},
        long_cell_case {"group_repeated_over_ab_pairs", "(a|b)* k", repeated("ab", 100'000) + " k"},
        long_cell_case {"1500_words_repeated_over_20_kb", "(" + words_1500 + "|a|aa)* k", a_run_20_kb_then_k},
        // Stretch after stretch finds nothing until the end; each starts on a whole character.
        long_cell_case {"1500_words_found_at_the_end_of_two_byte_letters", words_1500 + "|zz+",
            repeated("\u010D", 50'000) + "zz"},
        // Callouts go after each group's opening, whatever its kind.
        long_cell_case {"1500_words_in_named_groups_lookbehind_and_atomic_group",
            "(?<w>" + words_1500 + ")|(?<=a)(?P<x>a)(?>\\s)(?'y'k)", a_run_20_kb_then_k},
        // An option setting opens no group; one that applies to a group is part of its opening.
        long_cell_case {
            "1500_words_after_option_settings", "(?i)(?-s:" + words_1500 + "|a|aa)* k", a_run_20_kb_then_k},
        // A comment holds no group, and a conditional's branches get callouts after its condition
        // and its bar.
        long_cell_case {
            "1500_words_after_a_comment", "(?#words)(" + words_1500 + "|a|aa)* k", a_run_20_kb_then_k},
        long_cell_case {"1500_words_in_conditionals", "(?(?=a)(" + words_1500 + "|a|aa)*|b)(?(1)\\s|x)k",
            a_run_20_kb_then_k},
        // An empty quote keeps the callouts out: the places are run a stretch at a time.
        long_cell_case {
            "1500_words_after_an_empty_quote", "\\Q\\E(" + words_1500 + "|a|aa)* k", a_run_20_kb_then_k},
        long_cell_case {"1500_words_after_an_empty_quote_found_at_the_end_of_two_byte_letters",
            "\\Q\\E" + words_1500 + "|zz+", repeated("\u010D", 50'000) + "zz"},
        // A verb changes where matching may start: the places are not cut into stretches.
        long_cell_case {"1500_words_with_a_verb", words_1500 + "|(*PRUNE) k", a_run_20_kb_then_k}),
    case_name {});

// A search over batches finds the rows the search of each batch alone finds, and its budget is the
// searches' own time: the reading between the batches does not count.
TEST(search_batch, finds_each_batchs_rows_within_the_searches_own_budget)
{
    const lexicon_table first = table_from_cells({"Root", "Meaning"}, {{"-L-", "Water"}, {"-M-", "fire"}});
    const lexicon_table second =
        table_from_cells({"Root", "Meaning"}, {{"-N-", "fire"}, {"-P-", "saltwater"}, {"-R-", ""}});
    const lexicon_table none;
    const std::vector<std::size_t> meaning {1};
    const batch_search_ptr search = prepare_batch_search("water", std::chrono::milliseconds(50));
    EXPECT_FALSE(matches_empty_text(*search));
    EXPECT_EQ(search_batch(*search, first, none, lexicon_category::roots, meaning).rows,
        (std::vector<std::uint32_t> {0}));
    std::this_thread::sleep_for(std::chrono::milliseconds(120)); // a read longer than the budget
    EXPECT_EQ(search_batch(*search, none, second, lexicon_category::affixes, meaning).rows,
        (std::vector<std::uint32_t> {1}));
    EXPECT_TRUE(matches_empty_text(*prepare_batch_search("x*", search_time_budget)));
    EXPECT_THROW(prepare_batch_search("wat(er", search_time_budget), search_error);
}

} // namespace
