// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

// What reading offers its tests, fuzz targets and benchmarks alone: a text in memory read as a file is.
#include "lexicon/base/table.h"
#include "lexicon/reading/csv_error.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace lexicon {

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
/// unterminated quoted field, text after a closing quote, a non-empty field beyond the header's, a lone
/// CR outside quotes in the header (CR-only line ends). A fault that follows a quoted field of its
/// record that spans lines says where that field opened:
///
/// | input                       | error                                                                   |
/// |-----------------------------|-------------------------------------------------------------------------|
/// | "A,B\n\"x\ny\"z,w\n"         | roots.csv:3: text after the closing quote of field 1 (opened on line 2) |
/// | "A\n\"x\ny\",\"z\"\n"        | roots.csv:2: record has 2 fields, the header has 1 (field 1 is quoted   |
/// |                             | from line 2 to line 3)                                                  |
/// | "A,B\rx,y\r"                | roots.csv:1: a lone CR (a classic Mac line end) in the header line; ... |
lexicon_table parse_csv(std::string_view text, std::string_view name);

/// parse_csv on text that arrives in pieces of piece_size bytes, as read_csv_file reads a file: the same
/// table, or the same error, whatever the size of the pieces. With two_threads, the encoding is checked
/// on a second thread and the columns lowercased on both, as read_csv_file reads a large file. For the
/// tests of reading.
lexicon_table parse_csv_in_pieces(
    std::string_view text, std::string_view name, std::size_t piece_size, bool two_threads = false);

/// read_csv_file_in_batches over a text held in memory, read in pieces of piece_size bytes, as
/// parse_csv_in_pieces reads it. For the tests of reading.
lexicon_table parse_csv_in_batches(std::string_view text, std::string_view name, std::size_t piece_size,
    std::size_t batch_bytes, const std::function<void(lexicon_table &)> &on_batch, bool two_threads = false);

} // namespace lexicon
