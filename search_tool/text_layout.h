// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/search/match_spans.h"
#include "lexicon/search/search.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace search_tool {

struct layout_options
{
    std::size_t width = 0; ///< the terminal's columns; 0 leaves lines as long as they are
    bool escapes = false; ///< bold and reverse video, as ECMA-48 escape sequences
    /// How long lay_out_entries may look for matches to highlight in all the rows together.
    std::chrono::steady_clock::duration highlight_budget = lexicon::search_time_budget;
    /// Set by lay_out_entries where highlight_budget ran out: the rows from there on are shown
    /// without their highlights.
    bool *highlights_stopped = nullptr;
};

/// The spaces before a field's name, and before each line that a field or a heading wraps onto.
inline constexpr std::string_view field_indent = "  ";
inline constexpr std::string_view hanging_indent = "      ";

/// Appends text to out as lines of at most width terminal columns: the first after first_prefix, the
/// others after hanging_indent. Lines break at spaces, and a word longer than a line at a character
/// whose combining marks go with it; a line break in the text starts a new line. Tabs become spaces and
/// other control characters U+FFFD, so that nothing in a cell can steer the terminal. The spans of text
/// (in order, not overlapping) are shown in reverse video, the whole in bold where asked.
///
/// | text             | width | first_prefix | lines                     |
/// |------------------|-------|--------------|---------------------------|
/// | "one two three"  | 12    | "  A: "      | "  A: one two", "      three" |
/// | "a\nb"           | 0     | ""           | "a", "      b"            |
void append_wrapped(std::string &out, std::string_view first_prefix, std::string_view text,
    const std::vector<lexicon::text_span> &spans, bool bold, const layout_options &options);

/// The rows of a result as a terminal shows them, one block per entry, blocks apart by a blank line:
/// the entry's form (its first non-empty root or affix column) in bold, then each other non-empty field
/// as "Column: text". Where the searched columns' cells hold a match of the finder's query, it is shown
/// in reverse video, placed on the cell's own text; compared_form is the form the searched columns'
/// lowercased cells hold. Matches are looked for only with escapes, and for highlight_budget in all.
std::string lay_out_entries(const lexicon::table_view &rows, const std::vector<std::size_t> &searched,
    lexicon::span_finder &finder, lexicon::compared_form form, const layout_options &options);

} // namespace search_tool
