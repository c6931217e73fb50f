// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

// What the search offers its tests alone.
#include "lexicon/search/pattern_plan.h"

#include <string_view>

namespace lexicon {

/// The strategy search_lexicon takes for a normalised query, found as the search finds it: by asking
/// the regex engine whether the pattern matches the empty text. Throws search_error for an invalid
/// pattern.
match_strategy match_strategy_for(std::string_view query);

} // namespace lexicon
