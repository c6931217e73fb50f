// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/search/pattern_plan.h"
#include "tests/lexicon/search_printers.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace test_support;

namespace {

using namespace lexicon;

using words = std::vector<std::string_view>;

struct literal_case
{
    const char *name;
    std::string pattern;
    std::string literal;
};

// required_literal returns the longest run of plain characters that every match must contain, or
// an empty string when none is certain.
class plan_required_literal_test : public ::testing::TestWithParam<literal_case>
{
};

TEST_P(plan_required_literal_test, is_the_longest_run_every_match_consumes)
{
    EXPECT_EQ(required_literal(GetParam().pattern), GetParam().literal);
}

// In "colou?r" the run stops before the optional u, giving "colo"; in "ab+c" the b stays, since at
// least one is present, but the run ends there.
INSTANTIATE_TEST_SUITE_P(documented, plan_required_literal_test,
    ::testing::Values(literal_case {"after_a_boundary", "\\bcopy", "copy"},
        literal_case {"before_an_anchor", "ka$", "ka"}, literal_case {"optional_letter", "colou?r", "colo"},
        literal_case {"repeated_letter_stays", "ab+c", "ab"}, literal_case {"only_groups", "(a+)+$", ""}),
    case_name {});

// In "abc*d" the c may be absent, which cuts the run to "ab"; in "\\bka{2}t" the counted a ends
// the run after k. Top-level alternation leaves no literal that every branch has.
INSTANTIATE_TEST_SUITE_P(more, plan_required_literal_test,
    ::testing::Values(literal_case {"longest_of_two_runs", "ab.cde", "cde"},
        literal_case {"starred_letter_leaves", "abc*d", "ab"},
        literal_case {"counted_letter_leaves", "\\bka{2}t", "k"},
        literal_case {"two_byte_letter_before_a_question_mark", "x\u010D?\u0163\u0163", "\u0163\u0163"},
        literal_case {"group_and_class_passed_over", "(xy)[ab]zz\\d", "zz"},
        literal_case {"alternation_inside_a_group", "(a|b)kat", "kat"},
        literal_case {"top_level_alternation", "kat|b", ""},
        // A brace that opens no counted repetition is a plain character; the | after it still counts.
        literal_case {"plain_brace_then_bar", "q^{|z", ""}, literal_case {"option_setting", "(?i)kat", ""},
        literal_case {"verb", "(*ACCEPT)kat", ""}, literal_case {"unbalanced_group", "kat)", ""}),
    case_name {});

// matches_empty is supplied by the caller and checked to come back unchanged in the plan.
struct plan_case
{
    const char *name;
    std::string query;
    bool matches_empty;
    match_strategy strategy;
    words literals;
    // True only when the literal is the whole pattern, so that finding it settles the match.
    bool literal_is_whole = false;
};

class plan_search_test : public ::testing::TestWithParam<plan_case>
{
};

TEST_P(plan_search_test, picks_the_strategy_and_its_literals)
{
    const plan_case &c = GetParam();
    // plan_search takes whether the pattern matches the empty text as a given; it is not worked
    // out from the query here.
    const search_plan plan = plan_search(c.query, c.matches_empty);
    EXPECT_EQ(plan.strategy, c.strategy);
    EXPECT_EQ(plan.literals, c.literals);
    EXPECT_EQ(plan.literal_is_whole, c.literal_is_whole);
    EXPECT_EQ(plan.matches_empty, c.matches_empty);
}

using enum match_strategy;

// Alternative words come back shortest first. An empty alternative or "x*" matches the empty text
// and so reads every cell. "^ka" is an anchored prefix that is also the whole pattern, while
// "^ka." keeps "ka" only as a prefix. A back reference or a branch-wide anchor leaves only the
// per-cell check.
INSTANTIATE_TEST_SUITE_P(cases, plan_search_test,
    ::testing::Values(plan_case {"word", "water", false, literal, {"water"}},
        plan_case {
            "words_shortest_first", "light|dark|sun", false, literal_alternation, {"sun", "dark", "light"}},
        plan_case {"empty_word_is_no_literal", "a||b", true, every_cell, {}},
        plan_case {"empty_matching_free_of_context", "x*", true, every_cell, {}},
        plan_case {"free_of_context", "a.c", false, column_prefilter, {}},
        // Free of context comes first: the prefilter already reads whole columns.
        plan_case {"optional_letter", "colou?r", false, column_prefilter, {}},
        plan_case {"anchored_word", "^ka", false, anchored_prefix, {"ka"}, true},
        plan_case {"anchored_then_dot", "^ka.", false, anchored_prefix, {"ka"}},
        plan_case {"anchored_last_letter_optional", "^ka?", false, anchored_prefix, {"k"}},
        plan_case {"anchored_two_byte_letter_repeated", "^k\u010D+t", false, anchored_prefix, {"k"}},
        plan_case {"boundary", "\\bcopy", false, required_literal, {"copy"}},
        plan_case {"end_anchor", "ka$", false, required_literal, {"ka"}},
        plan_case {"anchored_alternation", "^a|b", false, per_cell, {}},
        plan_case {"only_anchors", "^$", true, per_cell, {}},
        plan_case {"back_reference", "(a)\\1", false, per_cell, {}}),
    case_name {});

} // namespace
