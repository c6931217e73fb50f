// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lexicon {

/// Fills lowercased and lowercased_ends of a column from its text and ends: every cell lowercased on its own,
/// as to_lowercase does it (lowercasing, not case folding: "ß" stays "ß", "ΟΔΟΣ" ends in a final sigma).
/// Either stays empty where it would equal text or ends (see column_cells), so that most columns cost
/// no second copy. Throws std::length_error, with a message that names the column as "column N" for
/// column_number N, when the lowercased text would not fit the 32-bit row ends.
void lowercase_column(column_cells &cells, std::size_t column_number);

/// Which columns of a table to lowercase, by the table's column names and a column's index.
using column_choice = std::function<bool(const std::vector<std::string> &columns, std::size_t column)>;

/// lowercase_column for every column of table, numbered from 1, or those that chosen picks where it is set,
/// on up to threads threads (a column each at a time). Where several columns fail, the error is the first
/// column's, as on one thread. A column left out keeps its own text as its lowercased one.
void lowercase_columns(lexicon_table &table, unsigned threads = 1, const column_choice &chosen = {});

} // namespace lexicon
