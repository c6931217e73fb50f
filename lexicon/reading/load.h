// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/loaded_lexicon.h"
#include "lexicon/base/table.h"
#include "lexicon/reading/lowercased_columns.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lexicon {

inline constexpr const char *roots_file_name = "roots.csv";
inline constexpr const char *affixes_file_name = "affixes_standard.csv";

struct load_failure
{
    bool missing_file = false; ///< a lexicon file does not exist: the one failure the window reports
    std::string message; ///< one line for the standard error stream, naming the file
};

struct load_result
{
    std::optional<loaded_lexicon> tables; ///< set on success
    load_failure failure; ///< meaningful when tables is empty
};

/// Reads roots.csv, then affixes_standard.csv, from folder. The affixes file is opened only once
/// roots.csv has been read without a fault: when roots.csv is missing or broken it is never opened. A folder
/// named like a lexicon file, or a file that cannot be read, is a read failure, not a missing file.
/// Without lowercase the columns are read as read_csv_file reads them without it: the caller lowercases
/// the ones it searches. With it, those that lowercased picks, every column where it is empty.
load_result load_lexicon(
    const std::filesystem::path &folder, bool lowercase = true, const column_choice &lowercased = {});

} // namespace lexicon
