// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

// The search's own seam: the plain search_lexicon is this one with search_time_budget, and the tests of
// the time bound give it a budget that a search can spend.
#include "lexicon/search/search.h"

#include <chrono>
#include <string_view>

namespace lexicon {

/// search_lexicon with another time budget than search_time_budget.
table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category, std::chrono::steady_clock::duration budget);

} // namespace lexicon
