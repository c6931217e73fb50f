// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/search/match_spans.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/search/regex_engine.h"
#include "lexicon/search/span_finder_state.h"

namespace lexicon {

// Compiles a query once into shared state that match_spans reuses for each cell, collecting
// non-overlapping matches in the compared text and placing them on the original.
span_finder make_span_finder(std::string_view query)
{
    auto state = std::make_shared<span_finder_state>();
    state->query = query;
    state->compiled = compile_query(state->query);
    return {std::move(state)};
}

found_spans match_spans(span_finder &finder, std::string_view original, std::string_view compared,
    compared_form form, std::size_t limit, std::chrono::steady_clock::duration budget)
{
    found_spans found;
    if (compared.empty())
        return found;
    // The limit is a byte offset in original, so it is moved into compared's offsets; npos means
    // every match is listed.
    std::size_t compared_limit = std::string_view::npos;
    if (limit < original.size())
        compared_limit = compared_offset(original, form, limit);

    std::vector<text_span> spans;
    std::optional<text_span> next;
    search_deadline deadline {budget};
    compiled_query &compiled = finder.state->compiled;
    for (std::size_t pos = 0; pos <= compared.size();) {
        int rc;
        try {
            rc = find_match(compiled, compared, pos, deadline);
        } catch (const search_error &) {
            found.stopped = true;
            break;
        }
        if (rc == no_match)
            break;
        // Any other negative code ends the search early, as a thrown search_error does.
        if (rc < 0) {
            found.stopped = true;
            break;
        }
        const match_bounds match = last_match(compiled);
        if (match.end > match.begin) {
            if (match.begin >= compared_limit) {
                next = text_span {match.begin, match.end};
                break;
            }
            spans.push_back({match.begin, match.end});
            // Resuming at the match's end keeps the matches from overlapping.
            pos = match.end;
        } else if (match.begin < compared.size()) {
            // An empty match is skipped by one whole UTF-8 character, so the search always
            // advances and restarts on a character boundary.
            pos = match.begin + utf8_sequence_length(compared[match.begin]);
        } else {
            break;
        }
    }
    found.spans = place_on_original(original, form, spans);
    if (next) {
        // Next is placed on its own; if placing gives nothing, next stays empty.
        const std::vector<text_span> placed = place_on_original(original, form, std::span(&*next, 1));
        if (!placed.empty())
            found.next = placed.front();
    }
    return found;
}

} // namespace lexicon
