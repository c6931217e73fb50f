// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/support/case_name.h"
#include "ui/column_widths.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ui::column_demand;

column_demand form(int need)
{
    return {need, true, -1};
}

column_demand text(int need)
{
    return {need, false, -1};
}

column_demand empty()
{
    return {0, false, -1};
}

column_demand sparse(int need, double filled)
{
    return {need, false, -1, filled};
}

column_demand held(int width, int need = 100)
{
    return {need, false, width};
}

struct width_case
{
    std::string name;
    std::vector<column_demand> columns;
    int available;
    int floor;
    std::vector<int> expected;
};

class share_width_test : public testing::TestWithParam<width_case>
{
};

TEST_P(share_width_test, fills_the_width_by_the_rules)
{
    const width_case &c = GetParam();
    const std::vector<int> widths = ui::share_width(c.columns, c.available, c.floor);
    EXPECT_EQ(widths, c.expected);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.columns.empty() ? 0 : c.available);
}

// Each expected width follows from the rule by hand: need plus a share of the leftover in proportion to
// need, or need scaled by (width left) / (needs), with the floor and the forms as the rule says.
INSTANTIATE_TEST_SUITE_P(column_widths, share_width_test,
    testing::Values(
        width_case {"needs_fit_leftover_in_proportion", {text(100), text(200)}, 600, 20, {200, 400}},
        width_case {"needs_fit_exactly", {form(60), text(140)}, 200, 20, {60, 140}},
        width_case {"empty_column_gets_the_floor_and_no_leftover", {form(50), empty(), text(200)}, 300, 20,
            {56, 20, 224}},
        width_case {"need_below_the_floor_counts_as_the_floor", {text(5), text(100)}, 120, 20, {20, 100}},
        width_case {"no_fit_form_whole_others_in_proportion", {form(50), text(600), text(300)}, 500, 20,
            {50, 300, 150}},
        width_case {"no_fit_narrow_column_held_at_the_floor", {text(1000), text(30)}, 100, 20, {80, 20}},
        width_case {"no_fit_empty_columns_keep_the_floor", {form(40), empty(), empty(), text(500)}, 200, 20,
            {40, 20, 20, 120}},
        width_case {"form_too_wide_to_keep_whole_shrinks_with_the_rest", {form(400), text(300), text(300)},
            300, 20, {120, 90, 90}},
        width_case {"too_many_columns_for_the_floor_share_equally", {text(100), text(100), text(100)}, 30, 20,
            {10, 10, 10}},
        width_case {"equal_share_rounds_to_the_exact_width",
            {text(9), text(9), text(9), text(9), text(9), text(9), text(9)}, 20, 5, {3, 3, 3, 2, 3, 3, 3}},
        width_case {
            "no_fit_sparse_column_shrinks_more", {sparse(600, 1), sparse(600, 0.5)}, 500, 20, {333, 167}},
        width_case {"fit_leftover_by_need_and_fill", {sparse(100, 1), sparse(100, 0.25), empty()}, 470, 20,
            {100 + 200, 100 + 50, 20}},
        width_case {"no_fit_kept_whole_and_sparse", {form(50), sparse(400, 1), sparse(400, 0.1)}, 300, 20,
            {50, 227, 23}},
        width_case {"held_width_kept_others_share_the_rest", {text(100), held(300), text(100)}, 600, 20,
            {150, 300, 150}},
        width_case {"held_width_too_wide_leaves_the_others_their_floor", {held(590), text(100), text(100)},
            600, 20, {560, 20, 20}},
        width_case {"every_column_held_stretches_in_proportion", {held(100), held(300)}, 800, 20, {200, 600}},
        width_case {"every_column_empty_shares_equally", {empty(), empty()}, 100, 20, {50, 50}},
        width_case {"no_width_at_all", {text(100), form(50)}, 0, 20, {0, 0}},
        width_case {"no_columns", {}, 500, 20, {}}),
    case_name());

} // namespace
