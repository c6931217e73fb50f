// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

// What reading offers its tests (and fuzz targets) alone: a text in memory read as a file is.
#include "lexicon/reading/csv_reader.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace lexicon {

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
