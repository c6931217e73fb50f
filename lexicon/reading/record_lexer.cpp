// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/record_lexer.h"

namespace lexicon {

void record_lexer::take_window()
{
    begin = window.data;
    end = begin + window.end;
    p = begin;
    stops = {};
}

void record_lexer::start()
{
    window.advance(0);
    take_window();
    // Only the first window can open with a byte-order mark, so only start() skips one.
    if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    // A window ends in LF unless it is the whole text, and a BOM holds none.
    if (p == end)
        throw_csv_error(name, "no header line (the file is empty)");
    skip_blank_lines();
    if (p == end)
        throw_csv_error(name, "no header line (the file holds only blank lines)");
}

bool record_lexer::advance_from_p()
{
    // The window's bytes are passed to the encoding check before the window moves on from them.
    encoding.check_window();
    if (!window.advance(static_cast<std::size_t>(p - begin)))
        return false;
    take_window();
    return true;
}

void record_lexer::fail_lone_cr() const
{
    throw_csv_error(name, line_of(p),
        "a lone CR (a classic Mac line end) in the header line; only LF and CRLF end a line");
}

std::string record_lexer::lone_cr_note() const
{
    bool in_quotes = false;
    // Each quote flips the state, so an escaped pair "" inside quotes flips out and back in and
    // leaves it unchanged. The q + 1 < end test passes over a CR in the last byte, which is taken
    // as a CRLF whose LF was cut off.
    for (const char *q = record_start; q < p; ++q) {
        if (*q == '"')
            in_quotes = !in_quotes;
        else if (*q == '\r' && !in_quotes && q + 1 < end && q[1] != '\n')
            return "; a lone CR (a classic Mac line end) in the line; only LF and CRLF end a line";
    }
    return {};
}

std::string record_lexer::spanning_note(std::size_t fault_field) const
{
    const auto spans = [this](const quoted_field &q) {
        // A text offset is mapped back into the window by subtracting window.base, which holds
        // because the record lies whole in the current window.
        return std::memchr(begin + (q.open - window.base), '\n', q.close - q.open) != nullptr;
    };
    // The faulting field is checked first, so its own opening line is named before any earlier
    // field that spans lines.
    if (!quoted.empty() && quoted.back().field == fault_field && spans(quoted.back()))
        return " (opened on line " + std::to_string(encoding.line_of(quoted.back().open)) + ")";
    for (const quoted_field &q : quoted) {
        if (q.field != fault_field && spans(q))
            return " (field " + std::to_string(q.field) + " is quoted from line "
                + std::to_string(encoding.line_of(q.open)) + " to line "
                + std::to_string(encoding.line_of(q.close)) + ")";
    }
    return {};
}

std::vector<std::string> record_lexer::read_header()
{
    in_header = true;
    // The undo is empty because the lambda builds a fresh written vector on every retry.
    std::vector<std::string> names = read_whole(
        [this] {
            // Clearing drops the entries of an attempt cut short by need_more.
            quoted.clear();
            std::vector<std::string> written;
            for (std::size_t field = 0;; ++field) {
                string_writer out {&written.emplace_back()};
                read_field(out, field + 1);
                if (p < end && *p == ',') {
                    ++p;
                    continue;
                }
                break;
            }
            skip_line_end();
            return written;
        },
        [] {});
    in_header = false;
    return names;
}

} // namespace lexicon
