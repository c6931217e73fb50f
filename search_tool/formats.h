// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

#include <cstddef>
#include <functional>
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

/// Where a format's text goes when it is written as it is made: handed each piece of about
/// output_piece_bytes, row by row in order; returns false where the write failed, which ends it.
using piece_writer = std::function<bool(std::string_view)>;

/// The size of the pieces: a pipe's reader takes them as they come, and the output of 40,000 rows
/// never sits whole in memory (11 MB of JSON faulted in its pages at about 10 µs each on a virtual
/// machine).
inline constexpr std::size_t output_piece_bytes = std::size_t {1} << 20;

/// tsv_text, csv_text and json_text written a piece at a time through write: the same text in all.
/// False where a write failed.
bool write_tsv(const lexicon::table_view &rows, bool on_terminal, const piece_writer &write);
bool write_csv(const lexicon::table_view &rows, bool on_terminal, const piece_writer &write);
bool write_json(const lexicon::table_view &rows, bool on_terminal, const piece_writer &write);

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
