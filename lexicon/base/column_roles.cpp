// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/column_roles.h"

#include "lexicon/base/unicode_text.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>

namespace lexicon {

namespace {

    // Lowercases the name once and matches each fragment anywhere in it, so "Definition" and
    // "Glosses" both count, and so would a name that merely contains "def".
    bool name_holds(std::string_view name, std::initializer_list<std::string_view> fragments)
    {
        const std::string lowered = to_lowercase(name);
        return std::any_of(fragments.begin(), fragments.end(), [&lowered](std::string_view fragment) {
            return lowered.find(fragment) != std::string::npos;
        });
    }

} // namespace

bool is_form_column(std::string_view name)
{
    return name_holds(name, {"root", "affix"});
}

bool is_meaning_column(std::string_view name)
{
    return name_holds(name, {"mean", "gloss", "def"});
}

// column must be below columns.size(): it indexes without a check. The last case mirrors
// meaning_columns, which searches every column when none is named for meanings.
bool may_be_searched(const std::vector<std::string> &columns, std::size_t column)
{
    return is_form_column(columns[column]) || is_meaning_column(columns[column])
        || std::none_of(columns.begin(), columns.end(), [](const std::string &name) {
               return is_meaning_column(name);
           });
}

std::vector<std::size_t> form_columns(const std::vector<std::string> &columns)
{
    std::vector<std::size_t> picked;
    // Indexes come out in table order, and the list is empty when no name holds "root" or "affix".
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (is_form_column(columns[c]))
            picked.push_back(c);
    }
    return picked;
}

std::vector<std::size_t> meaning_columns(const std::vector<std::string> &columns)
{
    std::vector<std::size_t> picked;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (is_meaning_column(columns[c]))
            picked.push_back(c);
    }
    // The fallback: for columns {"Word", "Notes"}, no name is a meaning column, so the result is
    // {0, 1}.
    if (picked.empty()) {
        picked.resize(columns.size());
        std::iota(picked.begin(), picked.end(), std::size_t {0});
    }
    return picked;
}

} // namespace lexicon
