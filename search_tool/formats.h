// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

#include <string>
#include <string_view>

// The result for scripts: every column of the category's table, every row in order, a missing cell as
// the empty text, as the window's results table shows them.
namespace search_tool {

/// On a terminal (on_terminal) no format writes a byte that the terminal would obey: every control
/// character is escaped or shown as U+FFFD, and the bidi controls (is_bidi_control), which could show a
/// line reversed, are escaped or shown by name. To a pipe or a file, each keeps the data as its readers
/// want it (below).

/// A header line and a line per row, fields apart by tabs. Tab, line feed, carriage return and
/// backslash in a cell are written \t, \n, \r and \\, and every other C0 control, DEL and C1
/// control as \x and its UTF-8 bytes in hexadecimal; on a terminal the bidi controls too:
///
/// | cell          | field                  |
/// |---------------|------------------------|
/// | "a\tb\\"      | "a\\tb\\\\"             |
/// | "\x1b[2J"     | "\\x1b[2J"             |
/// | "\u0085"      | "\\xc2\\x85"           |
std::string tsv_text(const lexicon::table_view &rows, bool on_terminal = false);

/// The lexicon files' own format, which the program reads back: a field is quoted where it holds a
/// comma, a quote or a line end, or where a row of one empty field would be a blank line. To a pipe or
/// a file the cells are exact; on a terminal, a control character other than tab, line feed or the CR
/// of a CRLF is shown as U+FFFD, a bidi control by name ("<U+202E>").
std::string csv_text(const lexicon::table_view &rows, bool on_terminal = false);

/// One JSON array of objects, one per row, each mapping every column's name to its cell's text. Every
/// C0 control, DEL and C1 control is escaped (\n, \t and the like, else \u00XX); on a terminal the
/// bidi controls too (\u202e).
std::string json_text(const lexicon::table_view &rows, bool on_terminal = false);

/// One TSV field: the cell with its escapes.
std::string tsv_field(std::string_view cell, bool on_terminal = false);

/// About the bytes that a format writes for rows: every cell and its column's name, and a few more a
/// field. For reserving the output at once: grown by doubling, 11 MB of JSON took twice its pages,
/// each faulted in afresh, and a copy at each step.
std::size_t output_size_estimate(const lexicon::table_view &rows);

/// True for the characters that change the direction text is shown in: U+061C, U+200E, U+200F,
/// U+202A to U+202E, U+2066 to U+2069.
bool is_bidi_control(char32_t c);

} // namespace search_tool
