// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/unicode_text.h"
#include "lexicon/search/match_spans.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"
#include "tests/support/case_name.h"
#include "tests/support/table_builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace test_support;

namespace lexicon {

// Declared in lexicon so that gtest finds it by argument-dependent lookup and prints spans as
// half-open byte ranges in failure messages.
void PrintTo(const text_span &span, std::ostream *out)
{
    *out << "[" << span.begin << ", " << span.end << ")";
}

} // namespace lexicon

namespace {

using namespace lexicon;

using spans = std::vector<text_span>;

// The input text and its expected compared forms: lowercased, and lowercased with combining marks
// dropped.
struct form_case
{
    const char *name;
    std::string text;
    std::string lowercase;
    std::string unmarked;
};

class compared_text_test : public ::testing::TestWithParam<form_case>
{
};

TEST_P(compared_text_test, lowercases_and_drops_marks_when_asked)
{
    EXPECT_EQ(compared_text(GetParam().text, compared_form::lowercase), GetParam().lowercase);
    EXPECT_EQ(compared_text(GetParam().text, compared_form::lowercase_unmarked), GetParam().unmarked);
}

// The decomposed caron keeps U+030C when only lowercased and loses it unmarked; U+0130 lowercases
// to i plus U+0307, so its unmarked form is plain "ix".
INSTANTIATE_TEST_SUITE_P(cases, compared_text_test,
    ::testing::Values(form_case {"root", "-KŠT-", "-kšt-", "-kst-"},
        form_case {"letters_of_the_lexicon", "ẒŢḐĻŇÇŠČŽŘ", "ẓţḑļňçščžř", "ztdlncsczr"},
        form_case {"decomposed_caron", "c\u030Cat", "c\u030Cat", "cat"},
        form_case {"dotted_capital_i", "\u0130x", "i\u0307x", "ix"},
        form_case {"final_sigma", "ΟΔΟΣ", "οδος", "οδος"},
        form_case {"accented_greek_final_sigma", "ΌΣ", "ός", "ος"},
        form_case {"emoji_and_quote", "\U0001F426 ’a", "\U0001F426 ’a", "\U0001F426 ’a"},
        form_case {"empty", "", "", ""}),
    case_name {});

// Spans are given in byte offsets of the compared text and expected back in byte offsets of the
// original.
struct place_case
{
    const char *name;
    std::string original;
    compared_form form;
    spans compared;
    spans expected;
};

class place_on_original_test : public ::testing::TestWithParam<place_case>
{
};

TEST_P(place_on_original_test, maps_compared_offsets_to_whole_characters)
{
    EXPECT_EQ(
        place_on_original(GetParam().original, GetParam().form, GetParam().compared), GetParam().expected);
}

constexpr auto lower = compared_form::lowercase;
constexpr auto unmarked = compared_form::lowercase_unmarked;

INSTANTIATE_TEST_SUITE_P(cases, place_on_original_test,
    ::testing::Values(place_case {"same_length", "Water", lower, {{1, 3}}, {{1, 3}}},
        // İ is two bytes and lowercases to three (i, U+0307).
        place_case {"after_dotted_capital_i", "\u0130x", lower, {{3, 4}}, {{2, 3}}},
        place_case {"part_of_dotted_capital_i", "\u0130x", lower, {{0, 1}}, {{0, 2}}},
        place_case {"mark_of_dotted_capital_i", "\u0130x", lower, {{1, 3}}, {{0, 2}}},
        // ẞ is three bytes, ß two.
        place_case {"after_capital_sharp_s", "\u1E9Ea", lower, {{2, 3}}, {{3, 4}}},
        place_case {"after_emoji", "\U0001F426 bird", lower, {{5, 9}}, {{5, 9}}},
        // A letter keeps its combining marks; a span that ends inside the text stops at the next letter.
        place_case {"letter_with_its_mark", "c\u030Cat", lower, {{0, 1}}, {{0, 3}}},
        place_case {"letter_after_a_mark", "c\u030Cat", lower, {{3, 4}}, {{3, 4}}},
        place_case {"unmarked_precomposed", "kšt", unmarked, {{1, 2}}, {{1, 3}}},
        place_case {"unmarked_decomposed", "ks\u030Ct", unmarked, {{1, 3}}, {{1, 5}}},
        place_case {"unmarked_after_marks", "ẓţa", unmarked, {{2, 3}}, {{5, 6}}},
        place_case {"touching_spans_merge", "abc", lower, {{0, 1}, {1, 2}}, {{0, 2}}},
        place_case {"apart_spans_stay_apart", "abc", lower, {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}},
        place_case {"past_the_end_is_dropped", "ab", lower, {{5, 6}}, {}},
        place_case {"empty_span_is_dropped", "ab", lower, {{1, 1}}, {}}),
    case_name {});

// Every code point lowercases to as many bytes on its own as inside a text, which the mapping relies
// on: an offset map that is off by a byte anywhere puts every later highlight in the wrong place.
TEST(place_on_original_test, every_code_point_keeps_later_offsets_right)
{
    // Surrogates are skipped because they have no UTF-8 form.
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        // The code point sits between two ASCII letters, so it has neighbours on both sides, as it
        // would inside a cell.
        const std::string original = "x" + utf8_of(cp) + "y";
        for (const compared_form form : {lower, unmarked}) {
            const std::string compared = compared_text(original, form);
            // y is always the last byte of the compared text, whatever the code point grew or
            // shrank to.
            const text_span y {compared.size() - 1, compared.size()};
            const spans placed = place_on_original(original, form, spans {y});
            // It must map back to the last byte of the original; one byte off means the offset map
            // drifted.
            ASSERT_EQ(placed, (spans {{original.size() - 1, original.size()}}))
                << "U+" << std::hex << static_cast<unsigned>(cp) << " form " << static_cast<int>(form);
        }
    }
}

struct match_case
{
    const char *name;
    std::string query;
    std::string original;
    compared_form form;
    std::size_t limit;
    spans expected;
    // Left empty unless a match lies beyond the limit.
    std::optional<text_span> next = {};
};

class match_spans_test : public ::testing::TestWithParam<match_case>
{
};

TEST_P(match_spans_test, marks_every_non_overlapping_match_on_the_original_text)
{
    const match_case &c = GetParam();
    span_finder finder = make_span_finder(c.query);
    // The compared text is built with the same form that is passed along, so the offsets map back
    // consistently.
    const found_spans found =
        match_spans(finder, c.original, compared_text(c.original, c.form), c.form, c.limit);
    EXPECT_EQ(found.spans, c.expected);
    EXPECT_EQ(found.next, c.next);
    // None of these patterns is costly enough to make the matcher give up.
    EXPECT_FALSE(found.stopped);
}

// npos as the limit means no limit.
constexpr std::size_t whole = std::string_view::npos;

// Empty matches are dropped, so "x*" marks only the run 1..3. The limit is in bytes of the
// original: in "water, water" with limit 6 the match 0..5 is kept and the one at 7..12 comes back
// as next. In "-ẓk- t", ẓ takes three bytes, so t is at 7.
INSTANTIATE_TEST_SUITE_P(cases, match_spans_test,
    ::testing::Values(match_case {"every_match", "a", "Banana", lower, whole, {{1, 2}, {3, 4}, {5, 6}}},
        match_case {"empty_matches_mark_nothing", "x*", "axxb", lower, whole, {{1, 3}}},
        match_case {"only_empty_matches", "q*", "ab", lower, whole, {}},
        match_case {"anchor_matches_once", "^ka", "kaka", lower, whole, {{0, 2}}},
        match_case {"alternation", "light|dark", "Dark and light", lower, whole, {{0, 4}, {9, 14}}},
        match_case {"word_boundary", "\\bcat\\b", "catch a cat", lower, whole, {{8, 11}}},
        match_case {"after_dotted_capital_i", "stan", "\u0130stanbul", lower, whole, {{2, 6}}},
        match_case {"dotless_i_after_dotted_capital_i", "ı", "\u0130ı", lower, whole, {{2, 4}}},
        // The cell is lowercased whole: its sigmas at a word's end are final ones.
        match_case {"final_sigma", "ς", "ΟΔΟΣ ΟΔΟΣ", lower, whole, {{6, 8}, {15, 17}}},
        match_case {"medial_sigma_not_final", "σ", "ΣΟΣ", lower, whole, {{0, 2}}},
        match_case {"after_emoji", "bird", "\U0001F426 Bird", lower, whole, {{5, 9}}},
        match_case {"decomposed_letter", "c", "c\u030Cat", lower, whole, {{0, 3}}},
        match_case {
            "marks_ignored", "kst", "-KŠT- -KST- -KSŢ-", unmarked, whole, {{1, 5}, {8, 11}, {14, 18}}},
        match_case {
            "limit_gives_the_next_match", "water", "water, water", lower, 6, {{0, 5}}, text_span {7, 12}},
        match_case {"limit_before_any_match", "t", "-ẓk- t", lower, 2, {}, text_span {7, 8}},
        match_case {"no_match", "x", "abc", lower, whole, {}},
        match_case {"empty_cell", "a", "", lower, 3, {}}),
    case_name {});

TEST(match_spans_test, an_invalid_pattern_is_refused_as_the_search_refuses_it)
{
    // make_span_finder throws the same search_error as the search, so both refuse a pattern alike.
    EXPECT_THROW(make_span_finder("("), search_error);
}

TEST(match_spans_test, a_costly_pattern_stops_with_what_it_found)
{
    // Nested repetition before an end anchor backtracks exponentially on a long run of a's
    // followed by b.
    span_finder finder = make_span_finder("(a+)+$");
    const std::string cell = "b " + std::string(40, 'a') + "b";
    // The three-argument call leaves the form and limit at their defaults, with the cell itself as
    // its compared text.
    const found_spans found = match_spans(finder, cell, cell);
    // The matcher stops rather than running on, and reports that nothing was found before it
    // stopped.
    EXPECT_TRUE(found.stopped);
    EXPECT_TRUE(found.spans.empty());
}

// A cell of megabytes, whose lowercased copy is a third longer than it: the offsets far into it
// are still placed right, and a limit keeps the list to what a table cell can show.
TEST(match_spans_test, long_cell_with_a_longer_lowercase_copy)
{
    std::string cell;
    for (int i = 0; i < 1'250'000; ++i)
        cell += "\u0130 ";
    const std::size_t water_at = cell.size();
    cell += "WATER";
    const std::string compared = compared_text(cell, lower);
    ASSERT_GT(compared.size(), cell.size());
    span_finder finder = make_span_finder("water");
    EXPECT_EQ(match_spans(finder, cell, compared).spans, (spans {{water_at, water_at + 5}}));
    // With the limit 1500 far before the only match, no span is kept and the match comes back as
    // next, still at its original offset.
    const found_spans limited = match_spans(finder, cell, compared, lower, 1500);
    EXPECT_TRUE(limited.spans.empty());
    EXPECT_EQ(limited.next, (text_span {water_at, water_at + 5}));
}

// Checked against the search itself: over every cell of a small lexicon, a cell has a span exactly
// when the search finds it and the pattern cannot match the empty text.
TEST(match_spans_test, a_cell_has_spans_exactly_when_the_search_finds_it)
{
    const lexicon_table table = test_support::table_from_cells({"Root", "General Meaning"},
        {{"-KŠT-", "knife; blade"}, {"-\u0130L-", "İstanbul, light"}, {"-ŇVY-", "watercolor paint"},
            {"-Ẓ-", ""}, {"-ST-", "ΟΔΟΣ road"}, {"-C\u030CK-", "dark light"}});
    // An empty affix table, so only the roots are searched.
    const lexicon_table none = test_support::table_from_cells({"Affix"}, {});
    for (const std::string query : {"water", "light|dark", "^-k", "ist", "ς", "k.t", "a", "\\bro", "č"}) {
        const table_view found = search_lexicon(table, none, query, "Roots");
        span_finder finder = make_span_finder(query);
        for (std::size_t row = 0; row < table.row_count; ++row) {
            bool any = false;
            // Only the columns the search would read for this query are checked for spans.
            for (const std::size_t column : search_columns(table.columns, query)) {
                const found_spans spans_found =
                    match_spans(finder, cell_text(table, row, column), lowercased_text(table, row, column));
                any |= !spans_found.spans.empty();
            }
            // found.rows lists the table rows the search returned.
            const bool searched = std::find(found.rows.begin(), found.rows.end(), row) != found.rows.end();
            // None of these queries matches the empty text, so every row must agree both ways.
            EXPECT_EQ(any, searched) << query << " row " << row;
        }
    }
}

} // namespace
