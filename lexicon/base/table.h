// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/byte_buffer.h"
#include "lexicon/base/huge_pages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon {

/// Where each row's cell ends in a column's text, as large as the text is in rows.
using row_ends = std::vector<std::uint32_t, large_block_allocator<std::uint32_t>>;

/// One column of a loaded file, stored column by column so that a search walks one contiguous buffer.
/// A missing cell (an empty field) is the empty text: it shows as nothing and is searched as "".
struct column_cells
{
    byte_buffer text; ///< every row's cell, back to back, as written in the file (quotes undone)
    row_ends ends; ///< ends[r] is where row r's cell ends in text; it starts at ends[r - 1]
    /// Every row's cell lowercased (see to_lowercase), back to back; left empty when that is text itself,
    /// as for a column without capitals. Read it through lowercased_column_text.
    byte_buffer lowercased;
    /// As ends, for lowercased; left empty when they are ends. Read them through lowercased_column_ends.
    row_ends lowercased_ends;
};

/// A column's lowercased cells, back to back: its lowercased member, or text where lowercasing changes
/// nothing.
std::string_view lowercased_column_text(const column_cells &cells);

/// The row ends of lowercased_column_text: lowercased_ends, or ends where no cell changes its length.
const row_ends &lowercased_column_ends(const column_cells &cells);

/// A lexicon table read from one file. Never changed once loaded.
struct lexicon_table
{
    std::vector<std::string> columns; ///< header names, as written, made unique
    std::vector<column_cells> cells; ///< one per column
    std::size_t row_count = 0;
};

/// Cell text of a loaded table.
std::string_view cell_text(const lexicon_table &table, std::size_t row, std::size_t column);

/// Lowercased cell text of a loaded table, as the search compares it.
std::string_view lowercased_text(const lexicon_table &table, std::size_t row, std::size_t column);

/// A table as the search and the results table see it: the combined table, one loaded table, or a
/// search result. Columns are drawn from one or two loaded tables (the roots first) and rows are
/// numbered across them: the first drawn table's rows, then the second's. The loaded tables must outlive the
/// view.
struct table_view
{
    /// One loaded table that the view draws columns and rows from.
    struct drawn_table
    {
        const lexicon_table *table = nullptr;
        /// For each column of the view: its index in table, or npos where that table lacks it.
        std::vector<std::size_t> column_of;
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::vector<std::string> columns;
    std::vector<drawn_table> tables;
    std::vector<std::uint32_t> rows; ///< row numbers across the drawn tables, in order
};

/// Every row and column of one loaded table.
table_view whole_table(const lexicon_table &table);

/// The roots' columns in their order, then the affixes' columns not already present (names compared
/// exactly); every roots row, then every affix row. A row's cell in a column its table lacks is missing.
table_view combined_table(const lexicon_table &roots_df, const lexicon_table &affixes_df);

/// whole_table and combined_table without their rows: the columns and the drawn tables, for a search that
/// lists only the rows it keeps. A list of every row is megabytes of fresh memory for a large lexicon, whose
/// pages the first searches paid for one fault at a time.
///
/// | call                                  | columns                | rows |
/// |---------------------------------------|------------------------|------|
/// | whole_table_columns(roots)            | roots' columns         | none |
/// | combined_table_columns(roots, affixes) | combined_table's columns | none |
table_view whole_table_columns(const lexicon_table &table);
table_view combined_table_columns(const lexicon_table &roots_df, const lexicon_table &affixes_df);

/// Where a view row lives: the index of its drawn table, and its row number in that table.
struct table_row
{
    std::size_t table;
    std::size_t row;
};

table_row locate_row(const table_view &view, std::uint32_t view_row);

/// Text of the cell at the view's i-th row (an index into view.rows) and column; "" where missing.
std::string_view cell_text(const table_view &view, std::size_t i, std::size_t column);

/// That cell's text lowercased, as the search compares it; "" where missing.
std::string_view lowercased_text(const table_view &view, std::size_t i, std::size_t column);

} // namespace lexicon
