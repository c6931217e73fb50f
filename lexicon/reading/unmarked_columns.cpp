// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/unmarked_columns.h"

#include "lexicon/base/byte_scan.h"
#include "lexicon/base/compared_text.h"
#include "lexicon/base/unicode_text.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lexicon {

namespace {

    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();
    constexpr std::string_view capital_sigma = "\u03A3";

    // Appends text to out, which grows as needed.
    void append(byte_buffer &out, std::string_view text)
    {
        if (text.empty())
            return;
        const std::size_t at = out.size();
        out.resize_for_overwrite(at + text.size());
        std::memcpy(out.data() + at, text.data(), text.size());
    }

    // Appends the compared text of a cell. Lowercasing in the root locale depends on what surrounds a
    // character only for capital sigma, so every other cell is the compared texts of its code points in
    // turn, each made once: a column of a million meanings took over a second where each cell with a
    // letter beyond ASCII went through ICU whole.
    struct cell_unmarker
    {
        std::unordered_map<char32_t, std::string> made;

        void append_cell(byte_buffer &out, std::string_view cell)
        {
            if (cell.find(capital_sigma) != std::string_view::npos) {
                append(out, compared_text(cell, compared_form::lowercase_unmarked));
                return;
            }
            for (std::size_t at = 0; at < cell.size();) {
                const std::size_t ascii = non_ascii_offset(cell.data() + at, cell.size() - at);
                if (ascii > 0) {
                    const std::size_t start = out.size();
                    append(out, cell.substr(at, ascii));
                    lowercase_ascii_letters(out.data() + start, ascii);
                    at += ascii;
                    continue;
                }
                const code_point c = decode_utf8(cell.data() + at);
                auto found = made.find(c.value);
                if (found == made.end())
                    found =
                        made.emplace(c.value,
                                compared_text(cell.substr(at, c.length), compared_form::lowercase_unmarked))
                            .first;
                append(out, found->second);
                at += c.length;
            }
        }
    };

} // namespace

void unmark_column(column_cells &cells, std::size_t column_number)
{
    const std::string_view text(cells.text);
    byte_buffer out;
    out.reserve(text.size());
    row_ends out_ends;
    out_ends.reserve(cells.ends.size());
    cell_unmarker unmarker;
    bool same_ends = true;
    const std::size_t rows = cells.ends.size();
    std::size_t begin = 0; // where row's cell starts
    std::size_t row = 0;
    // The cells before the next byte beyond ASCII are copied and lowercased as one run: one cell in
    // fifty of a column of meanings holds such a byte, and a walk of every cell on its own took over a
    // third of a search that finds nothing (the hint's count of the same search without marks).
    std::size_t next_non_ascii = non_ascii_offset(text.data(), text.size());
    while (row < rows) {
        std::size_t last = row;
        while (last < rows && cells.ends[last] <= next_non_ascii)
            ++last;
        if (last > row) {
            const std::size_t run_end = cells.ends[last - 1];
            const std::size_t start = out.size();
            append(out, text.substr(begin, run_end - begin));
            lowercase_ascii_letters(out.data() + start, run_end - begin);
            if (out.size() > max_offset)
                throw std::length_error(
                    "column " + std::to_string(column_number) + " is too large (more than 4 GiB of text)");
            // The run keeps its length, so each of its cells ends as far before the run's end as in text.
            same_ends = same_ends && out.size() == run_end;
            for (; row < last; ++row)
                out_ends.push_back(static_cast<std::uint32_t>(out.size() - (run_end - cells.ends[row])));
            begin = run_end;
            continue;
        }
        const std::uint32_t end = cells.ends[row];
        unmarker.append_cell(out, text.substr(begin, end - begin));
        if (out.size() > max_offset)
            throw std::length_error(
                "column " + std::to_string(column_number) + " is too large (more than 4 GiB of text)");
        same_ends = same_ends && out.size() == end;
        out_ends.push_back(static_cast<std::uint32_t>(out.size()));
        begin = end;
        ++row;
        next_non_ascii = begin + non_ascii_offset(text.data() + begin, text.size() - begin);
    }
    const bool same_text = same_ends && std::string_view(out) == text;
    cells.lowercased = same_text ? byte_buffer {} : std::move(out);
    cells.lowercased_ends = same_ends ? row_ends {} : std::move(out_ends);
}

} // namespace lexicon
