// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "lexicon/testing/search_testing.h"
#include "tests/support/case_name.h"
#include "ui/column_widths.h"
#include "ui/fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

using namespace test_support;

namespace {

using ui::column_demand;

// Builds a demand for a form column: the need in pixels, keep_whole set, and held at -1, which the
// cases use for no held width.
column_demand form(int need)
{
    return {need, true, -1};
}

// A non-form column with text: its need may be cut when the widths do not fit.
column_demand text(int need)
{
    return {need, false, -1};
}

// A column with no text in the measured rows: need 0, which share_width raises to the floor and
// gives no leftover, as the empty_column case shows.
column_demand empty()
{
    return {0, false, -1};
}

// A column already held at a width; the need defaults to 100 so that any effect in the cases comes
// from the held width, not the need.
column_demand held(int width, int need = 100)
{
    return {need, false, width};
}

// Like form, but sets a fourth field to true; the too_many_columns cases show such a column
// staying whole when even the floor does not fit every column.
column_demand root_form(int need)
{
    return {need, true, -1, true};
}

// One share_width case: its demands, the pixels to share, the floor per column, and the widths
// expected in column order.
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
    // The second check holds for every case with columns: the widths add up to exactly the
    // available width, so no rounding may lose or add a pixel.
    const std::vector<int> widths = ui::share_width(c.columns, c.available, c.floor);
    EXPECT_EQ(widths, c.expected);
    // With no columns the sum is 0, whatever the available width, as in the no_columns case.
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
        width_case {"too_many_columns_the_form_stays_whole", {root_form(12), text(100), text(100), text(100)},
            30, 20, {12, 6, 6, 6}},
        width_case {"too_many_columns_a_short_text_or_an_empty_one_is_met_first",
            {root_form(12), text(3), empty(), text(100)}, 40, 20, {12, 3, 13, 12}},
        width_case {"too_many_columns_forms_wider_than_half_share_equally",
            {root_form(20), text(100), text(100)}, 30, 20, {10, 10, 10}},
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

// One must_share_again case: the demands the current widths were shared from, those widths, the
// demands measured now, and whether sharing must run again.
struct again_case
{
    std::string name;
    std::vector<column_demand> given;
    std::vector<int> widths;
    std::vector<column_demand> now;
    bool again;
};

class must_share_again_test : public testing::TestWithParam<again_case>
{
};

TEST_P(must_share_again_test, only_when_the_rows_in_view_need_it)
{
    const again_case &c = GetParam();
    // The cases show the rule: false when needs shrink, or grow within their width, or a column
    // that was cut stays no more cut than before (400 cut to 220, now 300); true when a need
    // passes both its width and its former need (200 to 250 past 220), when a column gains or
    // loses all its text, or when the column count changes.
    EXPECT_EQ(ui::must_share_again(c.given, c.widths, c.now), c.again);
}

INSTANTIATE_TEST_SUITE_P(column_widths, must_share_again_test,
    testing::Values(again_case {"needs_shrink_widths_stay", {form(60), text(300), empty()}, {60, 300, 20},
                        {form(50), text(120), empty()}, false},
        again_case {
            "a_need_grows_within_its_width", {form(60), text(100)}, {60, 300}, {form(60), text(280)}, false},
        again_case {"a_cut_column_no_more_cut_than_it_was", {form(60), text(400)}, {60, 220},
            {form(60), text(300)}, false},
        again_case {"a_need_grows_past_its_width_and_its_need", {form(60), text(200)}, {60, 220},
            {form(60), text(250)}, true},
        again_case {
            "a_form_grows_past_its_width", {form(60), text(200)}, {60, 220}, {form(70), text(200)}, true},
        again_case {"an_empty_column_gets_text", {form(60), empty()}, {300, 20}, {form(60), text(50)}, true},
        again_case {
            "a_column_with_text_empties", {form(60), text(50)}, {100, 200}, {form(60), empty()}, true},
        again_case {"other_columns", {form(60)}, {300}, {form(60), empty()}, true}),
    case_name());

// One rows_to_measure case: the top row shown, the count of rows on screen, the total rows, and
// the expected half-open range [first, end).
struct range_case
{
    std::string name;
    std::size_t top;
    std::size_t shown;
    std::size_t rows;
    std::size_t first;
    std::size_t end;
};

class rows_to_measure_test : public testing::TestWithParam<range_case>
{
};

TEST_P(rows_to_measure_test, are_the_rows_in_view_and_a_margin)
{
    const range_case &c = GetParam();
    // The cases show a margin of three rows on each side, clamped to the table: top 20 with 10
    // shown gives 17 to 33; top 0 with 20 shown gives 0 to 23; a top of 60 past 54 rows still
    // yields 51 to 54.
    const ui::row_range measured = ui::rows_to_measure(c.top, c.shown, c.rows);
    EXPECT_EQ(measured.first, c.first);
    EXPECT_EQ(measured.end, c.end);
}

INSTANTIATE_TEST_SUITE_P(column_widths, rows_to_measure_test,
    testing::Values(range_case {"at_the_top", 0, 20, 54, 0, 23},
        range_case {"at_the_end", 34, 20, 54, 31, 54}, range_case {"in_the_middle", 20, 10, 54, 17, 33},
        range_case {"fewer_rows_than_the_screen", 0, 20, 3, 0, 3}, range_case {"one_row", 0, 20, 1, 0, 1},
        range_case {"no_rows", 0, 20, 0, 0, 0}, range_case {"top_past_the_end", 60, 20, 54, 51, 54}),
    case_name());

// One column_need case: the column's heading name, the widest drawn text and the heading width in
// pixels, and the demand expected back.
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
    // The last argument is the average character width, 7 px, so a short text is at most 10
    // characters (70 px) and the reading width is 40 characters (280 px).
    const column_demand need = ui::column_need(c.column, c.widest, c.heading, 7);
    EXPECT_EQ(need.need, c.expected.need);
    EXPECT_EQ(need.keep_whole, c.expected.keep_whole);
    // column_need never sets a held width; only the caller's own layout does that.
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
    // Width of one line as the cells' 10-point font draws it, unrounded; the tests round it up to
    // compare with the integer widths the code returns.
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
    // The expected value is the largest drawn width over all texts, each fully laid out, rounded
    // up once at the end.
    double widest = 0;
    for (const std::string &line : c.texts)
        widest = std::max(widest, drawn(line));
    // widest_text takes views, so these point into c.texts, which must outlive the call.
    std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
    ui::text_widths widths(QFontMetricsF(ui::lookup_font(10)));
    // A limit of 1'000'000 px is never reached here, so no text is cut short and the result must
    // equal the exact widest.
    EXPECT_EQ(ui::widest_text(widths, views, 1'000'000), static_cast<int>(std::ceil(widest)));
}

// count copies of line, used to bury one wide text among many longer ones.
std::vector<std::string> repeated(const std::string &line, int count)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// Returns texts with line appended last, so the text to find is at the end, after all the longer
// ones in bytes.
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
    // Both an empty list and a list of empty strings measure as 0.
    EXPECT_EQ(ui::widest_text(widths, {}, 100), 0);
    const std::vector<std::string_view> blanks {"", ""};
    EXPECT_EQ(ui::widest_text(widths, blanks, 100), 0);
}

TEST_F(drawn_width_test, a_long_text_is_measured_only_as_far_as_enough)
{
    // 5 000 copies of one wide letter, far wider than the 300 px limit.
    const std::string gloss(5'000, 'm');
    const std::vector<std::string_view> texts {gloss};
    ui::text_widths widths(QFontMetricsF(ui::lookup_font(10)));
    // Once a text reaches the limit the measure may stop, so the result is at least the limit but
    // less than the drawn width of the first 400 letters.
    const int found = ui::widest_text(widths, texts, 300);
    EXPECT_GE(found, 300);
    EXPECT_LT(found, drawn(gloss.substr(0, 400)));

    // Texts a few pixels short of enough are not taken for enough: the widest is laid out exactly.
    const std::vector<std::string_view> short_of_it {"wwwwww", "mmmmmm", "wwwwwwww"};
    // The widest of the three as drawn, rounded up; the limit passed below is 3 px above it.
    const int exact = static_cast<int>(std::ceil(drawn("wwwwwwww")));
    // A limit only just above the true widest must not stop the measure early: the exact width is
    // returned, not the limit.
    EXPECT_EQ(ui::widest_text(widths, short_of_it, exact + 3), exact);
}

TEST_F(drawn_width_test, columns_are_measured_on_their_drawn_texts)
{
    // Root holds a wide form that is not among the longest in bytes; Notes is empty in every row.
    std::string roots = "Root,Stem 1 Gloss,Abbr,Notes\n";
    // Forty rows of a narrow-byte but wide-looking form, each with a 300-letter gloss quoted as
    // one CSV field.
    for (int i = 0; i < 40; ++i)
        roots += "-ŇŠŢĻ-,\"" + std::string(300, 'w') + "\",AB,\n";
    // The last row holds the form that is widest as drawn, a short gloss and a three-letter Abbr;
    // Notes stays empty in every row.
    roots += "-WMWM-,a bird,CDE,\n";
    const lexicon::lexicon_table table = lexicon::parse_csv(roots, "roots.csv");
    const lexicon::table_view view = lexicon::whole_table(table);
    ui::text_widths widths(QFontMetricsF(ui::lookup_font(10)));
    // Heading widths in column order, with Stem 1 Gloss given 100 px.
    const std::vector<int> headings {30, 100, 30, 50};
    const std::vector<column_demand> demands =
        ui::measure_columns(view, {0, view.rows.size()}, widths, 5, 7, headings);
    ASSERT_EQ(demands.size(), 4U);
    // The Root need is the wider of the two drawn forms, rounded up, plus the 5 px padding; the
    // heading's 30 px does not count for a form.
    EXPECT_EQ(demands[0].need, static_cast<int>(std::ceil(std::max(drawn("-WMWM-"), drawn("-ŇŠŢĻ-")))) + 5);
    EXPECT_TRUE(demands[0].keep_whole);
    // The 300-letter gloss is far past the 40-character reading width, so the need is capped at
    // 280.
    EXPECT_EQ(demands[1].need, 280);
    EXPECT_FALSE(demands[1].keep_whole);
    // Abbr is a short text, so its need is the larger of its 30 px heading and its widest text
    // plus padding, and it is kept whole.
    EXPECT_EQ(demands[2].need, std::max(30, static_cast<int>(std::ceil(drawn("CDE"))) + 5));
    EXPECT_TRUE(demands[2].keep_whole);
    // A column empty in every measured row needs nothing, though its heading is 50 px wide.
    EXPECT_EQ(demands[3].need, 0);
}

// The combined table of "All" as the full lexicon makes it: the roots' columns, then the affixes' own, a
// root row empty in every Degree column and an affix row in every Stem column; ten root rows, then four
// affix rows.
lexicon::loaded_lexicon combined_shape(int extra_glosses = 0)
{
    // Root columns, with extra_glosses more gloss columns appended for the case that needs too
    // many columns to fit.
    std::string roots = "Root,General Meaning,Stem 1 Gloss,Stem 2 Gloss,Stem 3 Gloss";
    for (int i = 1; i <= extra_glosses; ++i)
        roots += ",Gloss " + std::to_string(i);
    roots += "\n";
    for (int i = 0; i < 10; ++i) {
        roots += "-RNSKW" + std::to_string(i) + "-,hydrological feature " + std::to_string(i)
            + ",water skiing/wakeboarding,\"a wave of water, seen from the shore\",pipe (for water)";
        for (int extra = 1; extra <= extra_glosses; ++extra)
            roots += ",more";
        roots += "\n";
    }
    std::string affixes = "Affix,Affix Abbreviation,General Meaning";
    for (int degree = 1; degree <= 9; ++degree)
        affixes += ",Degree " + std::to_string(degree) + " Gloss";
    affixes += "\n";
    for (int i = 0; i < 4; ++i) {
        // Each affix row leaves General Meaning empty (the doubled comma) and fills all nine
        // Degree columns.
        affixes += "-ţk" + std::to_string(i) + ",WT" + std::to_string(i) + ",";
        for (int degree = 1; degree <= 9; ++degree)
            affixes += ",water in the form of degree " + std::to_string(degree);
        affixes += "\n";
    }
    // Loaded as roots and affixes, the two tables search_lexicon joins below.
    return {lexicon::parse_csv(roots, "roots.csv"), lexicon::parse_csv(affixes, "affixes_standard.csv")};
}

struct view_case
{
    std::string name;
    std::size_t first; ///< the rows in view, margin included
    std::size_t end;
    int extra_glosses;
    std::vector<std::string> with_text; ///< the columns measured to have text in those rows
    bool twelve_characters = true; ///< each of them at least twelve average characters wide or whole
};

class rows_in_view_test : public drawn_width_test, public testing::WithParamInterface<view_case>
{
};

// Measured on the rows in view and shared out over 930 px, the width of the window's table at its own
// size: a column with text there is at least twelve average characters wide or whole, a column without
// is at the floor, and the forms are whole; with too many columns even for the floor, the forms are
// whole and the others share the rest.
TEST_P(rows_in_view_test, give_the_width_to_the_columns_with_text)
{
    const view_case &c = GetParam();
    // Searching "-" with "All" is expected to match all ten root rows and four affix rows.
    const lexicon::loaded_lexicon tables = combined_shape(c.extra_glosses);
    const lexicon::table_view all = lexicon::search_lexicon(tables.roots_df, tables.affixes_df, "-", "All");
    // The view_case ranges rely on rows 0 to 9 being roots and 10 to 13 affixes.
    ASSERT_EQ(all.rows.size(), 14U);
    const QFontMetricsF metrics(ui::lookup_font(10));
    // The font's average character width rounded to whole pixels; the floor, headings and
    // twelve-character check are all built from it.
    const int average = static_cast<int>(std::lround(metrics.averageCharWidth()));
    const int padding = 7;
    // Three average characters plus padding; with too_many, that floor times the column count is
    // more than 930 px.
    const int floor = 3 * average + padding;
    const int available = 930;
    ui::text_widths widths(metrics);
    const std::vector<int> headings(all.columns.size(), 10 * average);
    // Passed on to measure_columns; in the sixty-nine-column case only the form columns are then
    // expected to report a need.
    const bool too_many = static_cast<int>(all.columns.size()) * floor > available;
    const std::vector<column_demand> demands =
        ui::measure_columns(all, {c.first, c.end}, widths, padding, average, headings, too_many);
    const std::vector<int> shared = ui::share_width(demands, available, floor);
    ASSERT_EQ(shared.size(), all.columns.size());
    EXPECT_EQ(std::accumulate(shared.begin(), shared.end(), 0), available);

    // The narrowest and widest non-form widths, tracked only when too_many, to check they differ
    // by at most a pixel.
    int others_narrowest = available;
    int others_widest = 0;
    for (std::size_t column = 0; column < all.columns.size(); ++column) {
        const std::string &name = all.columns[column];
        const bool has_text = std::find(c.with_text.begin(), c.with_text.end(), name) != c.with_text.end();
        // A column needs space exactly when the case lists it as having text.
        EXPECT_EQ(demands[column].need > 0, has_text) << name;
        if (lexicon::is_form_column(name) && has_text) {
            // A form column with text is never narrower than its need, whether or not the columns
            // fit.
            EXPECT_GE(shared[column], demands[column].need) << name << " is cut";
            continue;
        }
        if (too_many) {
            others_narrowest = std::min(others_narrowest, shared[column]);
            others_widest = std::max(others_widest, shared[column]);
        } else if (has_text) {
            // A column with text gets more than the floor whenever the columns fit.
            EXPECT_GT(shared[column], floor) << name;
            if (c.twelve_characters) {
                // At least twelve average characters, or the whole need if that is smaller; the
                // cases with affix rows in view turn this off.
                EXPECT_GE(shared[column], std::min(12 * average, demands[column].need)) << name;
            }
            // A cut column has its fair share: no column but a form is wider.
            for (std::size_t other = 0; other < shared.size() && shared[column] < demands[column].need;
                 ++other) {
                // Runs only while the column is cut below its need; any other non-form column may
                // be at most one pixel wider, the odd pixel from rounding.
                if (!lexicon::is_form_column(all.columns[other])) {
                    EXPECT_GE(shared[column], shared[other] - 1) << name << " beside " << all.columns[other];
                }
            }
        } else {
            // A column without text in view gets exactly the floor and none of the leftover.
            EXPECT_EQ(shared[column], floor) << name;
        }
    }
    // When too many columns exist for the floor, the non-form columns share what the forms leave
    // almost equally.
    if (too_many) {
        EXPECT_LE(others_widest - others_narrowest, 1);
    }
}

// The five root columns combined_shape writes when no extra glosses are asked for.
const std::vector<std::string> root_columns {
    "Root", "General Meaning", "Stem 1 Gloss", "Stem 2 Gloss", "Stem 3 Gloss"};

// The affix columns that hold text in affix rows; General Meaning is left out, since those rows
// leave it empty.
std::vector<std::string> affix_columns()
{
    std::vector<std::string> names {"Affix", "Affix Abbreviation"};
    for (int degree = 1; degree <= 9; ++degree)
        names.push_back("Degree " + std::to_string(degree) + " Gloss");
    return names;
}

// All columns with text when root and affix rows are both in view.
std::vector<std::string> both_columns()
{
    std::vector<std::string> names = root_columns;
    for (const std::string &name : affix_columns())
        names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(column_widths, rows_in_view_test,
    testing::Values(view_case {"only_root_rows", 0, 8, 0, root_columns},
        view_case {"only_affix_rows", 10, 14, 0, affix_columns(), false},
        view_case {"both", 6, 14, 0, both_columns(), false}, view_case {"one_row", 3, 4, 0, root_columns},
        view_case {"sixty_nine_columns_forms_whole", 6, 14, 53, {"Root", "Affix", "Affix Abbreviation"}}),
    case_name());

} // namespace

int main(int argc, char **argv)
{
    // Runs on the offscreen platform unless one is set, so the tests need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before any font or QFontMetricsF is made, and before the tests
    // run.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
