// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/search/pattern_plan.h"

#include <ostream>

// How GoogleTest prints the search's values.
namespace lexicon {

inline void PrintTo(match_strategy strategy, std::ostream *out)
{
    static const char *const names[] = {"literal", "literal_alternation", "every_cell", "column_prefilter",
        "anchored_prefix", "required_literal", "per_cell"};
    *out << names[static_cast<int>(strategy)];
}

} // namespace lexicon
