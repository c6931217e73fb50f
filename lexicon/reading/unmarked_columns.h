// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

#include <cstddef>

namespace lexicon {

/// Fills lowercased and lowercased_ends of a column with every cell as compared_text makes it in
/// compared_form::lowercase_unmarked (decomposed, combining marks dropped, lowercased), in place of the
/// lowercased cells, so that a search over the column matches letters with or without their marks:
/// "-KŠT-" is searched as "-kst-". Either stays empty where it would equal text or ends, as lowercase_column
/// leaves them. Throws std::length_error, naming "column N" for column_number N, when the text would not
/// fit the 32-bit row ends.
void unmark_column(column_cells &cells, std::size_t column_number);

} // namespace lexicon
