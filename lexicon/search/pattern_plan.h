// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// What a pattern's text allows the search to skip. Pure text analysis: whatever needs the regex engine
// to find out is passed in.
namespace lexicon {

/// How search_lexicon matches the cells for a query. Each way finds exactly the rows that matching
/// every cell on its own finds; all but per_cell avoid one regex call per cell.
enum class match_strategy {
    literal, ///< no regex syntax ("water"): a substring scan of each column
    literal_alternation, ///< plain words joined by "|" ("light|dark"): one scan per word
    every_cell, ///< free of context and matching the empty text ("x*"): every cell matches
    column_prefilter, ///< free of context ("a.c"): the pattern runs over a column's cells back to back
    anchored_prefix, ///< "^ka...": only cells that begin with the literal are matched
    required_literal, ///< "\bcopy", "ka$": only cells that hold a literal every match holds are matched
    per_cell, ///< anything else (anchors, lookarounds, back-references): one regex call per cell
};

/// A strategy with what it needs. The literals view the query, which must outlive the plan.
struct search_plan
{
    match_strategy strategy = match_strategy::per_cell;
    /// The pattern matches the empty text, so every empty or missing cell matches.
    bool matches_empty = false;
    /// literal, literal_alternation: the words, shortest first; anchored_prefix, required_literal: the
    /// literal.
    std::vector<std::string_view> literals;
    /// anchored_prefix: the pattern is ^ and the literal, nothing more.
    bool literal_is_whole = false;
};

/// The plan for a normalised, valid query, given whether it matches the empty text.
search_plan plan_search(std::string_view query, bool matches_empty);

/// The longest run of plain characters that every match consumes in one piece, so that a cell without
/// it cannot match; empty when there is none for certain. Only the top level of a pattern without
/// top-level alternation counts; groups, classes, escapes and quantified characters are passed over.
/// Option settings and verbs ((?i), (?x), (*ACCEPT) ...) could change what plain characters mean: then
/// none.
///
/// | pattern   | literal |
/// |-----------|---------|
/// | \bcopy    | copy    |
/// | ka$       | ka      |
/// | colou?r   | colo    |
/// | ab+c      | ab      |
/// | (a+)+$    | (none)  |
std::string_view required_literal(std::string_view pattern);

/// Index just past the escape whose backslash is at pattern[i], or npos for one whose extent is not
/// worth working out (\Q, \E, \g, \k, a lone backslash).
std::size_t skip_escape(std::string_view pattern, std::size_t i);

/// Index just past the character class that opens at pattern[i], or npos (unterminated, or a nested [
/// such as a POSIX class, which is not worth parsing).
std::size_t skip_class(std::string_view pattern, std::size_t i);

} // namespace lexicon
