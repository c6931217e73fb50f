// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/table.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace lexicon {

namespace {

    // Row r's cell runs from ends[r - 1] (or 0 for row 0) up to ends[r]. With ends {3, 3, 7}, row
    // 0 is text[0, 3), row 1 is the empty cell at 3, and row 2 is text[3, 7).
    std::string_view slice(std::string_view text, const row_ends &ends, std::size_t row)
    {
        const std::uint32_t begin = row == 0 ? 0 : ends[row - 1];
        return text.substr(begin, ends[row] - begin);
    }

} // namespace

std::string_view cell_text(const lexicon_table &table, std::size_t row, std::size_t column)
{
    const column_cells &cells = table.cells[column];
    return slice(cells.text, cells.ends, row);
}

std::string_view lowercased_column_text(const column_cells &cells)
{
    // An empty lowercased with a non-empty text can only be the shared form: lowercasing keeps text
    // non-empty.
    return cells.lowercased.empty() ? std::string_view(cells.text) : std::string_view(cells.lowercased);
}

// This is chosen apart from lowercased_column_text, so a column can keep its own lowercased bytes
// yet share ends when no cell changes length.
const row_ends &lowercased_column_ends(const column_cells &cells)
{
    return cells.lowercased_ends.empty() ? cells.ends : cells.lowercased_ends;
}

std::string_view lowercased_text(const lexicon_table &table, std::size_t row, std::size_t column)
{
    const column_cells &cells = table.cells[column];
    return slice(lowercased_column_text(cells), lowercased_column_ends(cells), row);
}

// Each view column maps to the same index in the one drawn table. rows stay empty for the caller
// to fill.
table_view whole_table_columns(const lexicon_table &table)
{
    table_view view;
    view.columns = table.columns;
    table_view::drawn_table drawn {&table, {}};
    drawn.column_of.resize(table.columns.size());
    std::iota(drawn.column_of.begin(), drawn.column_of.end(), std::size_t {0});
    view.tables.push_back(std::move(drawn));
    return view;
}

table_view whole_table(const lexicon_table &table)
{
    table_view view = whole_table_columns(table);
    view.rows.resize(table.row_count);
    // The rows are numbered 0 to row_count - 1 in file order.
    std::iota(view.rows.begin(), view.rows.end(), std::uint32_t {0});
    return view;
}

// With roots {Form, Gloss} and affixes {Form, Note}, the view has {Form, Gloss, Note}. The roots'
// column_of becomes {0, 1, npos} and the affixes' becomes {0, npos, 1}.
table_view combined_table_columns(const lexicon_table &roots_df, const lexicon_table &affixes_df)
{
    table_view view = whole_table_columns(roots_df);
    // Names looked up by hash, not by a walk of the columns: a header of many thousands of columns in
    // each file would otherwise take a time square in their number.
    std::unordered_map<std::string_view, std::size_t> affixes_column;
    for (std::size_t c = 0; c < affixes_df.columns.size(); ++c)
        affixes_column.try_emplace(affixes_df.columns[c], c);
    std::unordered_set<std::string_view> roots_names(roots_df.columns.begin(), roots_df.columns.end());
    for (const std::string &name : affixes_df.columns) {
        if (!roots_names.contains(name))
            view.columns.push_back(name);
    }
    // The resize keeps the roots' identity entries and gives npos only to the affix-only columns
    // appended above.
    view.tables[0].column_of.resize(view.columns.size(), table_view::npos);

    table_view::drawn_table affixes {&affixes_df, {}};
    affixes.column_of.reserve(view.columns.size());
    for (const std::string &name : view.columns) {
        const auto found = affixes_column.find(name);
        affixes.column_of.push_back(found == affixes_column.end() ? table_view::npos : found->second);
    }
    view.tables.push_back(std::move(affixes));
    return view;
}

table_view combined_table(const lexicon_table &roots_df, const lexicon_table &affixes_df)
{
    table_view view = combined_table_columns(roots_df, affixes_df);
    // Roots come first, so view row roots_df.row_count is affix row 0.
    view.rows.resize(roots_df.row_count + affixes_df.row_count);
    std::iota(view.rows.begin(), view.rows.end(), std::uint32_t {0});
    return view;
}

// Each table's row count is subtracted until the row falls inside a table. The last table takes
// the remainder unchecked. With 100 roots and 50 affixes, view row 120 gives {1, 20}.
table_row locate_row(const table_view &view, std::uint32_t view_row)
{
    std::size_t row = view_row;
    for (std::size_t p = 0; p + 1 < view.tables.size(); ++p) {
        if (row < view.tables[p].table->row_count)
            return {p, row};
        row -= view.tables[p].table->row_count;
    }
    return {view.tables.size() - 1, row};
}

namespace {

    template <typename Read>
    std::string_view view_cell(const table_view &view, std::size_t i, std::size_t column, Read read)
    {
        // i indexes view.rows, so a search result's kept rows are mapped to their view row numbers
        // first.
        const table_row where = locate_row(view, view.rows[i]);
        const table_view::drawn_table &drawn = view.tables[where.table];
        const std::size_t source_column = drawn.column_of[column];
        // A column this row's table lacks reads as "", not as an error.
        if (source_column == table_view::npos)
            return {};
        return read(*drawn.table, where.row, source_column);
    }

} // namespace

std::string_view cell_text(const table_view &view, std::size_t i, std::size_t column)
{
    // The table_view readers share view_cell and differ only in which per-table reader the lambda
    // calls.
    return view_cell(view, i, column, [](const lexicon_table &table, std::size_t row, std::size_t source) {
        return cell_text(table, row, source);
    });
}

std::string_view lowercased_text(const table_view &view, std::size_t i, std::size_t column)
{
    return view_cell(view, i, column, [](const lexicon_table &table, std::size_t row, std::size_t source) {
        return lowercased_text(table, row, source);
    });
}

} // namespace lexicon
