// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/compared_text.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a query matched a cell, on the cell's own text (see compared_text.h).
namespace lexicon {

struct span_finder_state;

/// A normalised query compiled once for finding its matches in one cell after another.
struct span_finder
{
    std::shared_ptr<span_finder_state> state;
};

/// Compiles query as search_lexicon does. Throws search_error for an invalid pattern.
span_finder make_span_finder(std::string_view query);

/// What match_spans found in one cell.
struct found_spans
{
    /// The matches that begin before the limit, on the original text, in order; an empty match marks
    /// nothing and is passed over.
    std::vector<text_span> spans;
    /// The first match that begins at or after the limit, where there is a limit and such a match.
    std::optional<text_span> next;
    /// A match limit or the time ran out: later matches may be missing.
    bool stopped = false;
};

/// How long match_spans may look in one call by default: a cell on screen is a few hundred characters,
/// and a screenful of them must still paint at once when a pattern is costly.
inline constexpr std::chrono::milliseconds span_time_budget {20};

/// Every non-overlapping match of the finder's query in compared, leftmost first (as the search compares
/// it: compared is compared_text(original, form), or for a loaded table the cell's lowercased_text), placed
/// on original. Only matches that begin before original byte limit are listed; the first one at or after
/// it is next. Never throws for a limit or the time: it returns what it found, marked stopped.
///
/// | query  | original              | spans                     |
/// |--------|-----------------------|---------------------------|
/// | "a"    | "Banana"              | [1,2) [3,4) [5,6)         |
/// | "x*"   | "axxb"                | [1,3) (the empty ones mark nothing) |
/// | "^ka"  | "kaka"                | [0,2)                     |
/// | "ı"    | "İı" (lowercase form) | [2,4)                     |
found_spans match_spans(span_finder &finder, std::string_view original, std::string_view compared,
    compared_form form = compared_form::lowercase, std::size_t limit = std::string_view::npos,
    std::chrono::steady_clock::duration budget = span_time_budget);

} // namespace lexicon
