// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "tests/support/case_name.h"
#include "ui/column_widths.h"
#include "ui/fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

using namespace test_support;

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
// need; or, when the needs do not fit, the kept columns whole and one common cap for the others, raised
// until the width is used up (in whole pixels, the odd ones to the capped columns from the left), with
// the floor as the rule says.
INSTANTIATE_TEST_SUITE_P(column_widths, share_width_test,
    testing::Values(
        width_case {"needs_fit_leftover_in_proportion", {text(100), text(200)}, 600, 20, {200, 400}},
        width_case {"needs_fit_exactly", {form(60), text(140)}, 200, 20, {60, 140}},
        width_case {"empty_column_gets_the_floor_and_no_leftover", {form(50), empty(), text(200)}, 300, 20,
            {56, 20, 224}},
        width_case {"need_below_the_floor_counts_as_the_floor", {text(5), text(100)}, 120, 20, {20, 100}},
        width_case {"no_fit_form_whole_others_under_one_cap", {form(50), text(600), text(300)}, 500, 20,
            {50, 225, 225}},
        width_case {"no_fit_a_need_below_the_cap_is_met_whole", {form(50), text(600), text(100)}, 500, 20,
            {50, 350, 100}},
        width_case {"no_fit_the_longest_gives_way_first", {text(1000), text(30)}, 100, 20, {70, 30}},
        width_case {"no_fit_narrow_column_held_at_the_floor", {text(1000), text(10)}, 100, 20, {80, 20}},
        width_case {"no_fit_empty_columns_keep_the_floor", {form(40), empty(), empty(), text(500)}, 200, 20,
            {40, 20, 20, 120}},
        width_case {"no_fit_nine_equal_needs_share_equally", std::vector<column_demand>(9, text(300)), 900,
            20, std::vector<int>(9, 100)},
        width_case {"no_fit_a_short_meaning_beside_long_glosses",
            {form(40), text(90), text(300), text(300), text(300)}, 500, 20, {40, 90, 124, 123, 123}},
        width_case {"form_too_wide_to_keep_whole_shares_the_cap", {form(400), text(300), text(300)}, 300, 20,
            {100, 100, 100}},
        width_case {"too_many_columns_for_the_floor_share_equally", {text(100), text(100), text(100)}, 30, 20,
            {10, 10, 10}},
        width_case {"equal_share_rounds_to_the_exact_width",
            {text(9), text(9), text(9), text(9), text(9), text(9), text(9)}, 20, 5, {3, 3, 3, 2, 3, 3, 3}},
        width_case {"more_columns_than_pixels_the_first_get_one_each",
            std::vector<column_demand>(5, text(100)), 3, 20, {1, 1, 1, 0, 0}},
        width_case {"held_width_kept_others_share_the_rest", {text(100), held(300), text(100)}, 600, 20,
            {150, 300, 150}},
        width_case {"held_width_too_wide_leaves_the_others_their_floor", {held(590), text(100), text(100)},
            600, 20, {560, 20, 20}},
        width_case {"every_column_held_stretches_in_proportion", {held(100), held(300)}, 800, 20, {200, 600}},
        width_case {"every_column_empty_shares_equally", {empty(), empty()}, 100, 20, {50, 50}},
        width_case {"no_width_at_all", {text(100), form(50)}, 0, 20, {0, 0}},
        width_case {"no_columns", {}, 500, 20, {}}),
    case_name());

struct need_case
{
    std::string name;
    std::string column;
    int widest;
    int heading;
    column_demand expected;
};

class column_need_test : public testing::TestWithParam<need_case>
{
};

TEST_P(column_need_test, follows_the_need_rule)
{
    const need_case &c = GetParam();
    const column_demand need = ui::column_need(c.column, c.widest, c.heading, 7);
    EXPECT_EQ(need.need, c.expected.need);
    EXPECT_EQ(need.keep_whole, c.expected.keep_whole);
    EXPECT_EQ(need.held, -1);
}

// An average character of 7 px: a short text is at most 70 px, the reading width 280 px.
INSTANTIATE_TEST_SUITE_P(column_widths, column_need_test,
    testing::Values(need_case {"form_kept_whole_however_wide", "Root", 200, 40, form(200)},
        need_case {"form_named_in_any_case_and_plural", "ROOTS", 120, 50, form(120)},
        need_case {"affix_abbreviation_is_a_form_column", "Affix Abbreviation", 30, 150, form(70)},
        need_case {"short_texts_kept_whole_with_their_heading", "Abbr", 30, 40, form(40)},
        need_case {"short_texts_heading_counts_up_to_a_short_text", "Gradient", 30, 100, form(70)},
        need_case {"long_texts_capped_at_the_reading_width", "Stem 1 Gloss", 500, 100, text(280)},
        need_case {"long_texts_below_the_cap_need_their_width", "General Meaning", 150, 120, text(150)},
        need_case {"a_wider_heading_counts_for_long_texts", "General Meaning", 80, 120, text(120)},
        need_case {"empty_column_needs_nothing", "Notes", 0, 50, empty()},
        need_case {"empty_form_column_needs_nothing", "Affix", 0, 50, empty()}),
    case_name());

// The cells' own font on the offscreen platform: the widths are whatever that font draws.
class drawn_width_test : public testing::Test
{
protected:
    static double drawn(const std::string &line)
    {
        return QFontMetricsF(ui::lookup_font(10)).horizontalAdvance(QString::fromStdString(line));
    }
};

struct widest_case
{
    std::string name;
    std::vector<std::string> texts;
};

class widest_text_test : public drawn_width_test, public testing::WithParamInterface<widest_case>
{
};

TEST_P(widest_text_test, is_the_widest_as_drawn)
{
    const widest_case &c = GetParam();
    double widest = 0;
    for (const std::string &line : c.texts)
        widest = std::max(widest, drawn(line));
    std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
    ui::text_widths widths(QFontMetricsF(ui::lookup_font(10)));
    EXPECT_EQ(ui::widest_text(widths, views, 1'000'000), static_cast<int>(std::ceil(widest)));
}

std::vector<std::string> repeated(const std::string &line, int count)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

std::vector<std::string> plus(std::vector<std::string> texts, const std::string &line)
{
    texts.push_back(line);
    return texts;
}

// A form that is short in bytes but wide as drawn hides among many longer ones: measuring only the
// longest in bytes would miss it.
INSTANTIATE_TEST_SUITE_P(column_widths, widest_text_test,
    testing::Values(widest_case {"one_text", {"-RNSKW-"}},
        widest_case {"short_in_bytes_wide_as_drawn", plus(repeated("-ŇŠŢĻ-", 40), "-WMWM-")},
        widest_case {"wide_letter_among_same_lengths", plus(repeated("-RNSKY-", 30), "-RNSKW-")},
        widest_case {"combining_marks_add_no_width", {"c\u030Cc\u030Cc\u030Cc\u030C", "cccc"}},
        widest_case {
            "emoji_and_joined_emoji", {"\U0001F468\u200D\U0001F469\u200D\U0001F467 family", "bat 🦇"}},
        widest_case {"empty_texts_among_others", {"", "-L-", ""}}),
    case_name());

TEST_F(drawn_width_test, nothing_to_measure_is_zero)
{
    ui::text_widths widths(QFontMetricsF(ui::lookup_font(10)));
    EXPECT_EQ(ui::widest_text(widths, {}, 100), 0);
    const std::vector<std::string_view> blanks {"", ""};
    EXPECT_EQ(ui::widest_text(widths, blanks, 100), 0);
}

TEST_F(drawn_width_test, a_long_text_is_measured_only_as_far_as_enough)
{
    const std::string gloss(5'000, 'm');
    const std::vector<std::string_view> texts {gloss};
    ui::text_widths widths(QFontMetricsF(ui::lookup_font(10)));
    const int found = ui::widest_text(widths, texts, 300);
    EXPECT_GE(found, 300);
    EXPECT_LT(found, drawn(gloss.substr(0, 400)));

    // Texts a few pixels short of enough are not taken for enough: the widest is laid out exactly.
    const std::vector<std::string_view> short_of_it {"wwwwww", "mmmmmm", "wwwwwwww"};
    const int exact = static_cast<int>(std::ceil(drawn("wwwwwwww")));
    EXPECT_EQ(ui::widest_text(widths, short_of_it, exact + 3), exact);
}

TEST_F(drawn_width_test, columns_are_measured_on_their_drawn_texts)
{
    // Root holds a wide form that is not among the longest in bytes; Notes is empty in every row.
    std::string roots = "Root,Stem 1 Gloss,Abbr,Notes\n";
    for (int i = 0; i < 40; ++i)
        roots += "-ŇŠŢĻ-,\"" + std::string(300, 'w') + "\",AB,\n";
    roots += "-WMWM-,a bird,CDE,\n";
    const lexicon::lexicon_table table = lexicon::parse_csv(roots, "roots.csv");
    const lexicon::table_view view = lexicon::whole_table(table);
    ui::text_widths widths(QFontMetricsF(ui::lookup_font(10)));
    const std::vector<int> headings {30, 100, 30, 50};
    const std::vector<column_demand> demands = ui::measure_columns(view, widths, 5, 7, headings);
    ASSERT_EQ(demands.size(), 4U);
    EXPECT_EQ(demands[0].need, static_cast<int>(std::ceil(std::max(drawn("-WMWM-"), drawn("-ŇŠŢĻ-")))) + 5);
    EXPECT_TRUE(demands[0].keep_whole);
    EXPECT_EQ(demands[1].need, 280);
    EXPECT_FALSE(demands[1].keep_whole);
    EXPECT_EQ(demands[2].need, std::max(30, static_cast<int>(std::ceil(drawn("CDE"))) + 5));
    EXPECT_TRUE(demands[2].keep_whole);
    EXPECT_EQ(demands[3].need, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
