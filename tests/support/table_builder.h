// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

using cells_by_row = std::vector<std::vector<std::string>>;

/// The CSV text of a table with these columns and rows, every field quoted; a row shorter than the
/// header leaves its last cells empty, which the reader takes as missing.
std::string csv_text(const std::vector<std::string> &columns, const cells_by_row &rows);

/// The table that loading makes of csv_text(columns, rows): the real reader builds it, so the cells,
/// their lowercased forms and the shared layout of columns that lowercasing leaves alone are exactly
/// those of a loaded file. Throws csv_error where the reader would refuse the file (a NUL byte,
/// invalid UTF-8).
lexicon::lexicon_table table_from_cells(const std::vector<std::string> &columns, const cells_by_row &rows);

} // namespace test_support
