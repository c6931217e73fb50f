// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Which columns of a lexicon table hold forms and which meanings, by their names: the search, the window
// and the glosser read the columns by the same rule.
namespace lexicon {

/// True for a column of Ithkuil forms: its name, lowercased, contains "root" or "affix" ("Root",
/// "Affix Abbreviation", "roots").
bool is_form_column(std::string_view name);

/// True for a column of meanings: its name, lowercased, contains "mean", "gloss" or "def".
bool is_meaning_column(std::string_view name);

/// Whether some search of a table with these column names compares the column's cells, whatever the
/// query and the category: a column of forms or of meanings, or any column of a table without a column
/// of meanings. The window lowercases only these at load: a column of notes costs it no copy.
bool may_be_searched(const std::vector<std::string> &columns, std::size_t column);

/// The columns searched for a query read as an Ithkuil form: those of is_form_column, possibly none.
std::vector<std::size_t> form_columns(const std::vector<std::string> &columns);

/// The columns searched for a query read as English: those of is_meaning_column, or every column when
/// none is.
std::vector<std::size_t> meaning_columns(const std::vector<std::string> &columns);

} // namespace lexicon
