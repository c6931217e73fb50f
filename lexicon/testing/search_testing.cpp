// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/testing/search_testing.h"

#include "lexicon/search/regex_engine.h"
#include "lexicon/search/search.h"

namespace lexicon {

match_strategy match_strategy_for(std::string_view query)
{
    search_deadline deadline {search_time_budget};
    compiled_query compiled = compile_query(query);
    return plan_search(query, cell_matches(compiled, std::string_view("", 0), deadline)).strategy;
}

} // namespace lexicon
