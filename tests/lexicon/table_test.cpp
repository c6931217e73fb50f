// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/table.h"
#include "lexicon/reading/csv_reader.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(table_view, whole_table_shows_one_file)
{
    const lexicon::lexicon_table roots_df = lexicon::parse_csv("Root,Meaning\nkl,light\nzv,\n", "roots.csv");
    const lexicon::table_view view = lexicon::whole_table(roots_df);
    EXPECT_EQ(view.columns, roots_df.columns);
    EXPECT_EQ(rows_of(view), (grid {{"kl", "light"}, {"zv", ""}}));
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
    EXPECT_EQ(lexicon::locate_row(view, 1).part, 0u);
    EXPECT_EQ(lexicon::locate_row(view, 2).part, 1u);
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
