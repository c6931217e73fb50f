// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

// What the search offers its tests alone.
#include "lexicon/search/pattern_plan.h"
#include "lexicon/search/search.h"

#include <chrono>
#include <span>
#include <string_view>

namespace lexicon {

/// The strategy search_lexicon takes for a normalised query, found as the search finds it: by asking
/// the regex engine whether the pattern matches the empty text. Throws search_error for an invalid
/// pattern.
match_strategy match_strategy_for(std::string_view query);

/// The category that the window's chooser names with text: "Roots", "Affixes", anything else all. The
/// tests name their categories as a user sees them.
lexicon_category category_named(std::string_view text);

/// The searches with a category named as the chooser names it.
table_view table_for_category(
    const lexicon_table &roots_df, const lexicon_table &affixes_df, std::string_view category);
table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, std::string_view category);
table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, std::string_view category, std::chrono::steady_clock::duration budget);
table_view search_in_columns(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, std::string_view category, std::span<const std::size_t> columns,
    std::chrono::steady_clock::duration budget = search_time_budget);

} // namespace lexicon
