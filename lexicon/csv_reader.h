// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/table.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexicon {

/// A file that cannot be read or parsed. what() is one line for the standard error stream, naming the
/// file, the line where there is one, and the fault: "roots.csv:17: unterminated quoted field (opened
/// on line 12)".
struct csv_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Parses comma-separated text (RFC 4180 quoting) into a table; name is the file name used in errors.
///
/// | input                        | columns          | rows                    |
/// |------------------------------|------------------|-------------------------|
/// | "A,B\r\nx,\"y,\"\"z\"\"\"\n"  | A, B             | x / y,"z"               |
/// | "\xEF\xBB\xBFA\n\nx\n"       | A                | x (BOM and blank line dropped) |
/// | "A,,A\n1,2,3,,\n"            | A, Column 2, A (2) | 1 / 2 / 3 (empty extras dropped) |
/// | "A,B\nx\n"                   | A, B             | x / missing             |
///
/// Throws csv_error for: no header (empty or blank-only text), invalid UTF-8, a NUL byte, an
/// unterminated quoted field, text after a closing quote, a non-empty field beyond the header's.
LexiconTable parse_csv(std::string_view text, std::string_view name);

/// parse_csv on text that arrives in pieces of piece_size bytes, as read_csv_file reads a file: the same
/// table, or the same error, whatever the size of the pieces. With two_threads, the encoding is checked
/// on a second thread and the columns lowercased on both, as read_csv_file reads a large file. For the
/// tests of reading.
LexiconTable parse_csv_in_pieces(
    std::string_view text, std::string_view name, std::size_t piece_size, bool two_threads = false);

/// Reads and parses the file at path. Throws csv_error where it cannot be opened or read (a folder,
/// no permission) or parsed; the caller tells a missing file apart before calling. Without lowercase,
/// no column is lowercased: folded_column_text gives each column's own text until the caller lowercases
/// the columns it searches (fold_column), which then fails only for a column of more than 4 GiB.
LexiconTable read_csv_file(const std::filesystem::path &path, std::string_view name, bool lowercase = true);

} // namespace lexicon
