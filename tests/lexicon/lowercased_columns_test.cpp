// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/table.h"
#include "lexicon/base/unicode_text.h"
#include "lexicon/reading/lowercased_columns.h"
#include "tests/support/case_name.h"
#include "tests/support/table_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <unicode/ucasemap.h>
#include <vector>

using namespace test_support;

namespace {

// ICU's lowercasing in the root locale, called directly: the reference that the lowercased columns,
// with their ASCII blocks and their table of code points, must agree with.
std::string icu_lowercase(const std::string &text)
{
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap *map = ucasemap_open("", 0, &status);
    std::string out(text.size() * 3 + 4, '\0');
    const std::int32_t written = ucasemap_utf8ToLower(map, out.data(), static_cast<std::int32_t>(out.size()),
        text.data(), static_cast<std::int32_t>(text.size()), &status);
    ucasemap_close(map);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU: ") + u_errorName(status));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

void expect_lowercased_as_icu_does(const lexicon::lexicon_table &table)
{
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        for (std::size_t r = 0; r < table.row_count; ++r) {
            const std::string cell(lexicon::cell_text(table, r, c));
            ASSERT_EQ(lexicon::lowercased_text(table, r, c), icu_lowercase(cell))
                << table.columns[c] << ", row " << r << ": " << testing::PrintToString(cell);
        }
    }
}

// Pieces the generated cells are made of: the ASCII that the block path lowercases, letters with marks
// that the table maps in place, and the code points it must leave to ICU (capital sigma, whose lowercase
// depends on what follows, U+0130, which grows, and the signs whose lowercase is shorter).
const char *const pieces[] = {"A", "z", "Q", "@", "[", "`", "{", " ", ",", "7", "\u00C4", "\u00E4", "\u010C",
    "\u0160", "\u1E92", "\u01C5", "\u00DF", "\u1E9E", "C\u030C", "\u2019", "\u03A3", "\u039F\u03A3",
    "\u0391\u03A3 ", "\u0130", "\u212A", "\u2126", "\U00010400", "\u4E2D", "\u24B6"};

// Runs of ASCII whose lengths cross the 8- and 16-byte steps of the fast paths on either side.
std::string ascii_run(std::mt19937 &random)
{
    static const std::size_t lengths[] = {7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100};
    const std::size_t length = lengths[random() % std::size(lengths)];
    std::string run;
    for (std::size_t i = 0; i < length; ++i) {
        const auto pick = random() % 4;
        run += pick == 0 ? static_cast<char>('A' + random() % 26)
            : pick == 1  ? static_cast<char>(' ' + random() % 95)
                         : static_cast<char>('a' + random() % 26);
    }
    return run;
}

std::string generated_cell(std::mt19937 &random)
{
    std::string cell;
    for (auto parts = random() % 12; parts > 0; --parts)
        cell += random() % 3 == 0 ? ascii_run(random) : std::string(pieces[random() % std::size(pieces)]);
    return cell;
}

TEST(lowercased_table_columns, lowercase_generated_cells_as_icu_does)
{
    std::mt19937 random(20260101);
    for (int round = 0; round < 20; ++round) {
        cells_by_row rows;
        for (int r = 0; r < 200; ++r) {
            // The last column is lowercase ASCII only, the shared layout beside the others.
            rows.push_back({generated_cell(random), generated_cell(random), ascii_run(random),
                "plain " + std::to_string(r)});
        }
        const lexicon::lexicon_table table = table_from_cells({"Root", "Meaning", "Notes", "Plain"}, rows);
        SCOPED_TRACE("round " + std::to_string(round));
        expect_lowercased_as_icu_does(table);
        EXPECT_TRUE(table.cells[3].lowercased.empty());
        EXPECT_TRUE(table.cells[3].lowercased_ends.empty());
    }
}

TEST(lowercased_table_columns, to_lowercase_agrees_with_icu_on_generated_text)
{
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = i % 2 == 0 ? ascii_run(random) : generated_cell(random);
        EXPECT_EQ(lexicon::to_lowercase(text), icu_lowercase(text)) << testing::PrintToString(text);
    }
}

TEST(lowercased_table_columns, lowercase_each_cell_on_its_own)
{
    // The Greek column checks that cells are lowercased one by one: lowercased as one run, "ΟΔΟΣ" followed
    // by "ΑΝ" would not end in a final sigma.
    const lexicon::lexicon_table table = table_from_cells({"Root", "Meaning", "Greek", "Gloss"},
        {{"KL", "Light", "ΟΔΟΣ", "Water"}, {"ČAJ", "", "ΑΝ", "A Long ASCII Gloss, ZZ@[`{"},
            {"", "İSTANBUL Street", "", "x"}, {"zv", "x", "Σ", ""}});
    expect_lowercased_as_icu_does(table);
    EXPECT_EQ(lexicon::lowercased_text(table, 0, 0), "kl");
    EXPECT_EQ(lexicon::lowercased_text(table, 1, 0), "čaj");
    EXPECT_EQ(lexicon::lowercased_text(table, 0, 2), "οδος");
    EXPECT_EQ(lexicon::lowercased_text(table, 1, 2), "αν");
    EXPECT_EQ(lexicon::lowercased_text(table, 2, 1), "i\u0307stanbul street");
    EXPECT_EQ(lexicon::lowercased_text(table, 1, 1), "");
    EXPECT_EQ(lexicon::lowercased_text(table, 1, 3), "a long ascii gloss, zz@[`{");
    EXPECT_EQ(lexicon::lowercased_text(table, 3, 2), "σ");
}

struct layout_case
{
    const char *name;
    std::vector<std::string> cells;
    bool own_text;
    bool own_ends;
};

class lowercased_table_layout_test : public testing::TestWithParam<layout_case>
{
};

// A column keeps a lowercased copy only where lowercasing changes it, and row ends of its own only
// where a cell changes its length.
TEST_P(lowercased_table_layout_test, keeps_a_copy_only_where_it_differs)
{
    const layout_case &c = GetParam();
    cells_by_row rows;
    for (const std::string &cell : c.cells)
        rows.push_back({cell});
    const lexicon::lexicon_table table = table_from_cells({"Form"}, rows);
    EXPECT_EQ(!table.cells[0].lowercased.empty(), c.own_text);
    EXPECT_EQ(!table.cells[0].lowercased_ends.empty(), c.own_ends);
    expect_lowercased_as_icu_does(table);
}

const std::string lower(96, 'k');

INSTANTIATE_TEST_SUITE_P(layouts, lowercased_table_layout_test,
    testing::Values(
        layout_case {"lowercase_with_marks", {"\u010Daj \u1E11u \u2019a", lower, "ß"}, false, false},
        layout_case {"all_empty", {"", ""}, false, false},
        layout_case {"capital_with_a_mark_late", {lower, "\u010C"}, true, false},
        layout_case {"ascii_capital_in_a_later_block", {lower, "Q" + lower}, true, false},
        layout_case {"ascii_capital_in_the_last_bytes", {lower, "Q"}, true, false},
        layout_case {"sigma_keeps_its_length", {lower, "\u039F\u03A3"}, true, false},
        layout_case {"dotted_capital_i_grows", {"x", "\u0130"}, true, true},
        layout_case {"kelvin_sign_shrinks", {"\u212A", "x"}, true, true},
        layout_case {"growth_then_plain_rows", {"\u0130", "AB", "\u00C4", "cd"}, true, true}),
    case_name {});

TEST(lowercased_table_columns, lowercase_every_letter_as_icu_does)
{
    // Every two- and three-byte code point up to U+2FFF, 48 to a cell, so that capital sigma meets
    // letters on both sides, and U+0130 and the letterlike symbols are covered; then sigma alone and
    // at the ends, and characters from beyond the common blocks.
    cells_by_row rows;
    for (char32_t first = 0x80; first < 0x3000; first += 48) {
        std::string cell = "Q";
        for (char32_t cp = first; cp < first + 48; ++cp)
            cell += lexicon::utf8_of(cp);
        rows.push_back({cell});
    }
    for (const char *cell :
        {"Σ", "ΑΣ", "ΣΑ", "ΑΣ\u0301", "İI", "ĻA’Ž", "ẒḐŢ", "\U0001D400\U00010400", "中文Ⓐ"})
        rows.push_back({cell});
    expect_lowercased_as_icu_does(table_from_cells({"Form"}, rows));
}

TEST(lowercased_table_columns, a_column_lowercased_by_hand_keeps_the_rule)
{
    // lowercase_column on a column built by hand, as the reader leaves it: text and ends only.
    lexicon::column_cells cells;
    cells.text = lexicon::byte_buffer("KLzvÄ");
    cells.ends = {2, 4, 6};
    lexicon::lowercase_column(cells, 1);
    EXPECT_EQ(cells.lowercased, "klzvä");
    EXPECT_TRUE(cells.lowercased_ends.empty());
    lexicon::column_cells plain;
    plain.text = lexicon::byte_buffer("klzv");
    plain.ends = {2, 4};
    lexicon::lowercase_column(plain, 1);
    EXPECT_TRUE(plain.lowercased.empty());
    EXPECT_EQ(lexicon::lowercased_column_text(plain), "klzv");
}

} // namespace
