// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/pattern_plan.h"

#include <ostream>

// How GoogleTest prints the search's values and the tables of cases of the search tests.
namespace lexicon {

inline void PrintTo(match_strategy strategy, std::ostream *out)
{
    static const char *const names[] = {"literal", "literal_alternation", "every_cell", "column_prefilter",
        "anchored_prefix", "required_literal", "per_cell"};
    *out << names[static_cast<int>(strategy)];
}

// In the unnamed namespace, where each test file declares its cases, so that GoogleTest finds it for
// them by argument-dependent lookup.
namespace {

    // A case prints as its name in failure reports.
    template <typename TestCase>

    requires requires(const TestCase &c)
    {
        c.name;
    }

    void PrintTo(const TestCase &c, std::ostream *out)
    {
        *out << c.name;
    }

} // namespace

} // namespace lexicon
