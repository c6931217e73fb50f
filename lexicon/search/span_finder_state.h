// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/search/match_spans.h"
#include "lexicon/search/regex_engine.h"

#include <string>

namespace lexicon {

// A compiled query that match_spans uses, and the search too: search_entries compiles a query once for
// both.
struct span_finder_state
{
    std::string query; // compiled views it, so it lives here, where it never moves
    compiled_query compiled;
};

} // namespace lexicon
