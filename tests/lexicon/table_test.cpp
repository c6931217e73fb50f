// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/table.h"
#include "lexicon/reading/csv_reader.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace test_support;

namespace {

using grid = std::vector<std::vector<std::string>>;

grid rows_of(const lexicon::table_view &view)
{
    grid rows(view.rows.size());
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        for (std::size_t c = 0; c < view.columns.size(); ++c)
            rows[i].emplace_back(lexicon::cell_text(view, i, c));
    }
    return rows;
}

struct combine_case
{
    const char *name;
    const char *roots;
    const char *affixes;
    std::vector<std::string> columns;
    grid rows;
};

class combined_table_test : public testing::TestWithParam<combine_case>
{
};

TEST_P(combined_table_test, stacks_roots_over_affixes)
{
    const combine_case &c = GetParam();
    const lexicon::lexicon_table roots_df = lexicon::parse_csv(c.roots, "roots.csv");
    const lexicon::lexicon_table affixes_df = lexicon::parse_csv(c.affixes, "affixes_standard.csv");
    const lexicon::table_view view = lexicon::combined_table(roots_df, affixes_df);
    EXPECT_EQ(view.columns, c.columns);
    EXPECT_EQ(rows_of(view), c.rows);

    // Without the rows, for a search to fill in: the same columns, and with the rows put back, the same
    // cells.
    lexicon::table_view bare = lexicon::combined_table_columns(roots_df, affixes_df);
    EXPECT_EQ(bare.columns, c.columns);
    EXPECT_TRUE(bare.rows.empty());
    bare.rows = view.rows;
    EXPECT_EQ(rows_of(bare), c.rows);
}

const combine_case combine_cases[] = {
    {"distinct_columns", "Root,Meaning\nkl,light\nzv,dark\n", "Affix,Gloss\nsk,sky\n",
        {"Root", "Meaning", "Affix", "Gloss"},
        {{"kl", "light", "", ""}, {"zv", "dark", "", ""}, {"", "", "sk", "sky"}}},
    {"shared_name_at_the_roots_position", "Root,Meaning,Notes\nkl,light,rare\n",
        "Degree,Meaning,Affix\n1,sky,sk\n", {"Root", "Meaning", "Notes", "Degree", "Affix"},
        {{"kl", "light", "rare", "", ""}, {"", "sky", "", "1", "sk"}}},
    {"names_compared_exactly", "Root,Meaning\nkl,light\n", "Affix,meaning\nsk,sky\n",
        {"Root", "Meaning", "Affix", "meaning"}, {{"kl", "light", "", ""}, {"", "", "sk", "sky"}}},
    {"same_columns_other_order", "A,B\n1,2\n", "B,A\n3,4\n", {"A", "B"}, {{"1", "2"}, {"4", "3"}}},
    {"missing_cells_stay_missing", "A,B\n1\n,2\n", "B,C\n,3\n", {"A", "B", "C"},
        {{"1", "", ""}, {"", "2", ""}, {"", "", "3"}}},
    {"file_order_kept", "R\nr1\nr2\nr3\n", "R\na1\na2\n", {"R"}, {{"r1"}, {"r2"}, {"r3"}, {"a1"}, {"a2"}}},
    {"no_roots_rows", "Root,Meaning\n", "Affix,Meaning\nsk,sky\n", {"Root", "Meaning", "Affix"},
        {{"", "sky", "sk"}}},
    {"no_affix_rows", "Root\nkl\n", "Affix\n", {"Root", "Affix"}, {{"kl", ""}}},
};

INSTANTIATE_TEST_SUITE_P(combine, combined_table_test, testing::ValuesIn(combine_cases), case_name {});

// Both files of a wide lexicon, their columns named alike but for a few: every affix column is found by
// its name (a walk of the columns for each name was square in their number: minutes for these).
TEST(table_view, wide_files_are_combined_by_name)
{
    constexpr std::size_t count = 300'000;
    lexicon::lexicon_table roots_df;
    lexicon::lexicon_table affixes_df;
    for (std::size_t c = 0; c < count; ++c) {
        roots_df.columns.push_back("Meaning " + std::to_string(c));
        // The affixes' columns in the other order, every tenth of them the affixes' own.
        const std::size_t mirrored = count - 1 - c;
        affixes_df.columns.push_back((mirrored % 10 == 0 ? "Gloss " : "Meaning ") + std::to_string(mirrored));
    }
    roots_df.cells.resize(count);
    affixes_df.cells.resize(count);
    const lexicon::table_view view = lexicon::combined_table(roots_df, affixes_df);
    ASSERT_EQ(view.columns.size(), count + count / 10);
    EXPECT_EQ(view.columns[count], "Gloss " + std::to_string(count - 10));
    EXPECT_EQ(view.columns.back(), "Gloss 0");
    ASSERT_EQ(view.tables[1].column_of.size(), view.columns.size());
    EXPECT_EQ(view.tables[1].column_of[1], count - 2);
    EXPECT_EQ(view.tables[1].column_of[0], lexicon::table_view::npos);
    EXPECT_EQ(view.tables[1].column_of[count], 9U);
    EXPECT_EQ(view.tables[0].column_of[count], lexicon::table_view::npos);
}

TEST(table_view, whole_table_shows_one_file)
{
    const lexicon::lexicon_table roots_df = lexicon::parse_csv("Root,Meaning\nkl,light\nzv,\n", "roots.csv");
    const lexicon::table_view view = lexicon::whole_table(roots_df);
    EXPECT_EQ(view.columns, roots_df.columns);
    EXPECT_EQ(rows_of(view), (grid {{"kl", "light"}, {"zv", ""}}));

    lexicon::table_view bare = lexicon::whole_table_columns(roots_df);
    EXPECT_EQ(bare.columns, roots_df.columns);
    EXPECT_TRUE(bare.rows.empty());
    bare.rows = {1};
    EXPECT_EQ(rows_of(bare), (grid {{"zv", ""}}));
}

TEST(table_view, a_subset_of_rows_reads_across_both_parts)
{
    const lexicon::lexicon_table roots_df =
        lexicon::parse_csv("Root,Meaning\nkl,light\nzv,dark\n", "roots.csv");
    const lexicon::lexicon_table affixes_df =
        lexicon::parse_csv("Affix,Meaning\nsk,sky\nmt,moon\n", "affixes_standard.csv");
    lexicon::table_view view = lexicon::combined_table(roots_df, affixes_df);
    // A search result keeps the view's columns and a subset of its rows: the last root, the last affix.
    view.rows = {1, 3};
    EXPECT_EQ(rows_of(view), (grid {{"zv", "dark", ""}, {"", "moon", "mt"}}));
    EXPECT_EQ(lexicon::locate_row(view, 1).table, 0u);
    EXPECT_EQ(lexicon::locate_row(view, 2).table, 1u);
    EXPECT_EQ(lexicon::locate_row(view, 2).row, 0u);
}

TEST(table_view, lowercased_text_reads_the_lowercased_cell_across_both_parts)
{
    const lexicon::lexicon_table roots_df = lexicon::parse_csv("Root,Meaning\n-KŠT-,Light\n", "roots.csv");
    const lexicon::lexicon_table affixes_df =
        lexicon::parse_csv("Affix,Meaning\n-İ,SKY\n", "affixes_standard.csv");
    const lexicon::table_view view = lexicon::combined_table(roots_df, affixes_df);
    EXPECT_EQ(lexicon::lowercased_text(view, 0, 0), "-kšt-");
    EXPECT_EQ(lexicon::lowercased_text(view, 0, 1), "light");
    EXPECT_EQ(lexicon::lowercased_text(view, 1, 1), "sky");
    EXPECT_EQ(lexicon::lowercased_text(view, 1, 2), "-i\u0307");
    EXPECT_EQ(lexicon::lowercased_text(view, 0, 2), ""); // the roots lack the Affix column
}

} // namespace

// A column's buffers grow from a few bytes to many megabytes as a file is read: across the 2 MiB
// boundary the block changes its kind, and under the sanitizers a block given back the wrong way fails.
TEST(table_buffers, large_ones_start_on_a_huge_page_and_keep_their_bytes_as_they_grow)
{
    constexpr std::uintptr_t huge_page = std::uintptr_t {2} << 20;
    lexicon::byte_buffer text("ab");
    for (const std::size_t size : {std::size_t {1} << 10, std::size_t {3} << 20, std::size_t {9} << 20}) {
        const std::size_t before = text.size();
        text.resize_for_overwrite(size);
        text.data()[size - 1] = 'z';
        EXPECT_EQ(std::string_view(text).substr(0, 2), "ab") << size;
        EXPECT_EQ(text.data()[size - 1], 'z') << size;
        if (size >= huge_page) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(text.data()) % huge_page, 0u) << size;
        }
        EXPECT_GT(size, before);
    }
    lexicon::byte_buffer copy = text;
    EXPECT_EQ(copy, text);

    lexicon::row_ends ends;
    for (std::uint32_t row = 0; row < 2'000'000; ++row)
        ends.push_back(row);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ends.data()) % huge_page, 0u);
    EXPECT_EQ(ends[1'999'999], 1'999'999u);
    EXPECT_EQ(ends, (lexicon::row_ends(ends.begin(), ends.end())));
}
