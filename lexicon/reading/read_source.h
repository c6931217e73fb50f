// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/reading/csv_table.h"
#include "lexicon/reading/lowercased_columns.h"
#include "lexicon/reading/text_source.h"

#include <cstddef>
#include <string_view>

// The two steps of read_csv_file that do not touch the file: the reading of a text source and the
// lowercasing of its columns. The testing library reads a text held in memory through them, so that
// what the tests of reading check is the reader's own path.
namespace lexicon {

// Reads a text in pieces, and checks it, without lowercasing its columns. On two threads, the encoding is
// checked on the second while the first parses: the check took a sixth of a 110 MB load. With batches,
// the rows are handed over a batch at a time rather than kept.
lexicon_table read_source(const text_source &source, std::string_view name, std::size_t piece,
    bool two_threads, const batching *batches = nullptr);

// The lowercased copies are part of reading a file: a column too large for them fails the load.
void lowercase_all_columns(
    lexicon_table &table, std::string_view name, unsigned threads = 1, const column_choice &chosen = {});

} // namespace lexicon
