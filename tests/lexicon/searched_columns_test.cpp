// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/reading/lowercased_columns.h"
#include "lexicon/reading/unmarked_columns.h"
#include "lexicon/search/match_spans.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace test_support;

// The pieces a search whose columns and compared form the caller chooses is made of: a load that leaves
// the columns as written, the columns lowercased or unmarked one by one, and the search over the columns
// given.
namespace {

using namespace lexicon;

using texts = std::vector<std::string>;

texts first_column(const table_view &view)
{
    texts found;
    for (std::size_t i = 0; i < view.rows.size(); ++i)
        found.emplace_back(cell_text(view, i, 0));
    return found;
}

// Forms of the real lexicon that differ only in their marks.
lexicon_table real_roots()
{
    return table_from_cells({"Root", "General Meaning"},
        {{"-ZV-", "common canine"}, {"-ŽV-", "good/beneficial"}, {"-ẒV-", "multiplication/division"},
            {"-KŠT-", "chair/stool/throne"}, {"-KST-", "non-plant/animal eukaryote"}, {"-KSČ-", "freezer"},
            {"-SV-", "eukaryotic life form"}, {"-ŠV-", "play/recreation"}, {"-LḐ-", "tree/shrub/bush"},
            {"-LD-", "volatility/inertness"}});
}

lexicon_table real_affixes()
{
    return table_from_cells({"Affix", "General Meaning"},
        {{"-zk", ""}, {"-ẓk", ""}, {"-tk", "Indefinite position"}, {"-ţk", ""}, {"-lk", ""}, {"-ļk", ""},
            {"-ck", "Dependent Circumstances"}, {"-çk", "Potential Food"}, {"-čk", ""}});
}

void unmark_forms(lexicon_table &table)
{
    unmark_column(table.cells[0], 1);
}

struct unmarked_case
{
    const char *name;
    std::string query; // as the program matches it: the typed query without its marks
    std::string category;
    texts forms;
};

class unmarked_search_test : public ::testing::TestWithParam<unmarked_case>
{
};

TEST_P(unmarked_search_test, finds_every_form_with_or_without_marks)
{
    lexicon_table roots = real_roots();
    lexicon_table affixes = real_affixes();
    unmark_forms(roots);
    unmark_forms(affixes);
    const table_view view = table_for_category(roots, affixes, GetParam().category);
    const table_view found =
        search_in_columns(roots, affixes, GetParam().query, GetParam().category, form_columns(view.columns));
    EXPECT_EQ(first_column(found), GetParam().forms);
    // The cells keep their marks: only the compared text lost them.
    for (std::size_t i = 0; i < found.rows.size(); ++i)
        EXPECT_EQ(cell_text(found, i, 0), GetParam().forms[i]);
}

INSTANTIATE_TEST_SUITE_P(cases, unmarked_search_test,
    ::testing::Values(unmarked_case {"z_with_caron_or_dot", "^-zv-$", "Roots", {"-ZV-", "-ŽV-", "-ẒV-"}},
        unmarked_case {"s_with_or_without_caron", "kst", "Roots", {"-KŠT-", "-KST-"}},
        unmarked_case {"c_with_caron", "^-ksc-$", "Roots", {"-KSČ-"}},
        unmarked_case {"d_with_cedilla", "^-ld-$", "Roots", {"-LḐ-", "-LD-"}},
        unmarked_case {"z_with_dot_affix", "^-zk$", "Affixes", {"-zk", "-ẓk"}},
        unmarked_case {"t_with_cedilla_affix", "^-tk$", "Affixes", {"-tk", "-ţk"}},
        unmarked_case {"l_with_cedilla_affix", "^-lk$", "Affixes", {"-lk", "-ļk"}},
        unmarked_case {"c_with_cedilla_or_caron_affix", "^-ck$", "Affixes", {"-ck", "-çk", "-čk"}},
        unmarked_case {"roots_then_affixes", "^-s", "All", {"-SV-", "-ŠV-"}}),
    case_name {});

TEST(unmark_column_test, leaves_a_column_without_marks_or_capitals_shared)
{
    // Missing cells first and last: nothing to copy from, for the sanitizers to watch.
    lexicon_table table =
        table_from_cells({"Meaning", "Notes"}, {{"", ""}, {"plain text", ""}, {"more", ""}});
    unmark_column(table.cells[0], 1);
    unmark_column(table.cells[1], 2);
    EXPECT_TRUE(table.cells[0].lowercased.empty());
    EXPECT_TRUE(table.cells[0].lowercased_ends.empty());
    EXPECT_EQ(lowercased_text(table, 1, 0), "plain text");
    EXPECT_EQ(lowercased_text(table, 2, 1), "");
}

TEST(unmark_column_test, gives_each_cell_its_compared_text)
{
    // ASCII cells between the others, which are copied as runs: after a cell that grew ("İ" is two
    // characters lowercased), one that shrank (the caron dropped) and one that kept its length.
    const texts cells {"Plain FIRST", "-KŠT-", "İstanbul", "After GROWTH", "", "x", "c\u030Cat",
        "After SHRINKING", "ΟΔΟΣ", "\U0001F426 bird", "", "Ẓ and ẓ", "LAST one"};
    cells_by_row rows;
    for (const std::string &cell : cells)
        rows.push_back({cell});
    lexicon_table table = table_from_cells({"Root"}, rows);
    unmark_column(table.cells[0], 1);
    for (std::size_t row = 0; row < cells.size(); ++row)
        EXPECT_EQ(
            lowercased_text(table, row, 0), compared_text(cells[row], compared_form::lowercase_unmarked))
            << cells[row];
}

TEST(search_in_columns_test, searches_the_columns_given_whatever_the_query_looks_like)
{
    const lexicon_table roots = table_from_cells(
        {"Root", "General Meaning"}, {{"-VSKL-", "box/carton"}, {"-L-", "human being, sun"}});
    const lexicon_table affixes = table_from_cells({"Affix", "General Meaning"}, {{"-vskl", "sun"}});
    const table_view all = table_for_category(roots, affixes, "All");
    // "vskl" looks like English and "sun" like a form; here each is searched the other way.
    EXPECT_EQ(first_column(search_in_columns(roots, affixes, "vskl", "All", form_columns(all.columns))),
        (texts {"-VSKL-", ""}));
    EXPECT_EQ(first_column(search_in_columns(roots, affixes, "sun", "All", meaning_columns(all.columns))),
        (texts {"-L-", ""}));
    EXPECT_EQ(search_in_columns(roots, affixes, "vskl", "All", meaning_columns(all.columns)).rows.size(), 0U);
    EXPECT_THROW(search_in_columns(roots, affixes, "(", "All", {}), search_error);
}

TEST(unlowercased_load_test, lowercasing_the_searched_columns_afterwards_gives_the_loaded_form)
{
    // The sample lexicon: forms in capitals with marks, meanings in mixed case.
    const std::string folder = LOOKUP_TEST_DATA "/../../examples";
    const load_result lowercased = load_lexicon(folder);
    load_result as_written = load_lexicon(folder, false);
    ASSERT_TRUE(lowercased.tables && as_written.tables);
    for (lexicon_table *table : {&as_written.tables->roots_df, &as_written.tables->affixes_df}) {
        for (std::size_t column = 0; column < table->columns.size(); ++column) {
            for (std::size_t row = 0; row < table->row_count; ++row)
                ASSERT_EQ(lowercased_text(*table, row, column), cell_text(*table, row, column));
            lowercase_column(table->cells[column], column + 1);
        }
    }
    const auto same = [](const lexicon_table &a, const lexicon_table &b) {
        ASSERT_EQ(a.columns, b.columns);
        ASSERT_EQ(a.row_count, b.row_count);
        for (std::size_t column = 0; column < a.columns.size(); ++column)
            for (std::size_t row = 0; row < a.row_count; ++row)
                EXPECT_EQ(lowercased_text(a, row, column), lowercased_text(b, row, column));
    };
    same(as_written.tables->roots_df, lowercased.tables->roots_df);
    same(as_written.tables->affixes_df, lowercased.tables->affixes_df);
}

struct choice_case
{
    const char *name;
    texts columns;
    std::vector<bool> searched;
};

class may_be_searched_test : public testing::TestWithParam<choice_case>
{
};

TEST_P(may_be_searched_test, picks_the_columns_of_forms_and_meanings)
{
    const choice_case &c = GetParam();
    std::vector<bool> picked;
    for (std::size_t column = 0; column < c.columns.size(); ++column)
        picked.push_back(may_be_searched(c.columns, column));
    EXPECT_EQ(picked, c.searched);
}

const choice_case choice_cases[] = {
    {"roots", {"Root", "General Meaning", "Stem 1 Gloss", "Notes"}, {true, true, true, false}},
    {"affixes", {"Affix", "Affix Abbreviation", "Degree 1 Gloss", "Gradient"}, {true, true, true, false}},
    {"definitions", {"Abbr", "Description", "Degree Definitions"}, {false, false, true}},
    // With no column of meanings, an English query searches every column.
    {"no_meanings", {"Affix", "Abbr", "Description", "Notes"}, {true, true, true, true}},
};

INSTANTIATE_TEST_SUITE_P(columns, may_be_searched_test, testing::ValuesIn(choice_cases), case_name {});

// The window lowercases only the columns that may be searched. Every column that a search of either
// kind, in any category, picks must be one of them: a column left out compares its text as written.
TEST(may_be_searched_test, holds_every_column_a_search_picks)
{
    const std::vector<std::pair<texts, texts>> headers = {
        {{"Root", "General Meaning", "Notes"}, {"Affix", "Abbr", "Description", "Notes"}},
        {{"Root", "Notes"}, {"Affix", "General Meaning", "Notes"}},
        {{"Root", "Stem 1 Gloss"}, {"Affix", "Degree Definitions", "Gradient"}},
        {{"Name", "Notes"}, {"Affix", "Notes"}},
    };
    for (const auto &[root_columns, affix_columns] : headers) {
        const lexicon_table roots = table_from_cells(root_columns, {});
        const lexicon_table affixes = table_from_cells(affix_columns, {});
        for (const char *category : {"Roots", "Affixes", "All"}) {
            const table_view view = table_for_category(roots, affixes, category);
            for (const char *query : {"water", "kšt"}) {
                for (const std::size_t column : search_columns(view.columns, query)) {
                    for (const table_view::drawn_table &drawn : view.tables) {
                        const std::size_t own = drawn.column_of[column];
                        if (own != table_view::npos) {
                            EXPECT_TRUE(may_be_searched(drawn.table->columns, own))
                                << view.columns[column] << " for " << query << " in " << category;
                        }
                    }
                }
            }
        }
    }
}

// The window's load, which lowercases only those columns, answers every search as a load that
// lowercases them all.
TEST(may_be_searched_test, the_window_s_load_finds_what_lowercasing_every_column_finds)
{
    const test_support::scratch_folder scratch;
    scratch.file("roots.csv",
        "Root,General Meaning,Stem 1 Gloss,Notes\n-KL-,Light,BRIGHT light,See WATER\n-ŽV-,good,Water,\n"
        "-RNSKW-,bird,flying,KL too\n");
    scratch.file("affixes_standard.csv",
        "Affix,Abbr,Description,Degree Definitions,Notes\n-t,DCD,Water Flow,1 WET; 2 dry,LIGHT\n"
        "-kl,KL,Light,1 none,\n");
    const load_result all = load_lexicon(scratch.path);
    const load_result chosen = load_lexicon(scratch.path, true, may_be_searched);
    ASSERT_TRUE(all.tables && chosen.tables);
    EXPECT_TRUE(chosen.tables->roots_df.cells[3].lowercased.empty());
    for (const char *category : {"Roots", "Affixes", "All"}) {
        for (const char *query : {"water", "light", "kl", "dcd", "see", "wet|bright", "^-"}) {
            EXPECT_EQ(
                search_lexicon(chosen.tables->roots_df, chosen.tables->affixes_df, query, category).rows,
                search_lexicon(all.tables->roots_df, all.tables->affixes_df, query, category).rows)
                << query << " in " << category;
        }
    }
}

} // namespace
