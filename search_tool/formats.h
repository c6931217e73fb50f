// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

#include <string>
#include <string_view>

// The result for scripts: every column of the category's table, every row in order, a missing cell as
// the empty text, as the window's results table shows them.
namespace search_tool {

/// A header line and a line per row, fields apart by tabs. Tab, line feed, carriage return and
/// backslash in a cell are written \t, \n, \r and \\: "a\tb\\" -> "a\\tb\\\\".
std::string tsv_text(const lexicon::table_view &rows);

/// The lexicon files' own format, which the program reads back: a field is quoted where it holds a
/// comma, a quote or a line end, or where a row of one empty field would be a blank line.
std::string csv_text(const lexicon::table_view &rows);

/// One JSON array of objects, one per row, each mapping every column's name to its cell's text.
std::string json_text(const lexicon::table_view &rows);

/// One TSV field: the cell with its escapes.
std::string tsv_field(std::string_view cell);

} // namespace search_tool
