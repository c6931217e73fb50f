// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/testing/search_testing.h"

#include "lexicon/search/regex_engine.h"
#include "lexicon/search/search.h"
#include "lexicon/search/search_budget.h"

namespace lexicon {

// Compiles the query, asks whether the compiled pattern matches an empty cell within a fresh
// deadline of search_time_budget, and passes that answer to plan_search, keeping only the plan's
// strategy. Whatever compile_query or cell_matches throws reaches the caller.
match_strategy match_strategy_for(std::string_view query)
{
    search_deadline deadline {search_time_budget};
    compiled_query compiled = compile_query(query);
    // The empty view is built from a literal, so its data pointer is not null, unlike a default
    // std::string_view.
    return plan_search(query, cell_matches(compiled, std::string_view("", 0), deadline)).strategy;
}

// The comparison is exact and case-sensitive: "roots", " Roots" and "" all map to
// lexicon_category::all.
lexicon_category category_named(std::string_view text)
{
    if (text == "Roots")
        return lexicon_category::roots;
    if (text == "Affixes")
        return lexicon_category::affixes;
    return lexicon_category::all;
}

table_view table_for_category(
    const lexicon_table &roots_df, const lexicon_table &affixes_df, std::string_view category)
{
    // Each overload here only converts the category text through category_named and forwards every
    // other argument unchanged.
    return table_for_category(roots_df, affixes_df, category_named(category));
}

table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, std::string_view category)
{
    return search_lexicon(roots_df, affixes_df, query, category_named(category));
}

table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, std::string_view category, std::chrono::steady_clock::duration budget)
{
    return search_lexicon(roots_df, affixes_df, query, category_named(category), budget);
}

table_view search_in_columns(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, std::string_view category, std::span<const std::size_t> columns,
    std::chrono::steady_clock::duration budget)
{
    return search_in_columns(roots_df, affixes_df, query, category_named(category), columns, budget);
}

} // namespace lexicon
