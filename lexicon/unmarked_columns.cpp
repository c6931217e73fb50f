// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/unmarked_columns.h"

#include "lexicon/match_spans.h"
#include "lexicon/unicode_text.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexicon {

// Builds the lowercased, mark-free form of each cell of one column into cells.folded and
// cells.folded_ends, walking cells.ends as cumulative end offsets into cells.text. An empty folded
// or folded_ends afterwards means the original text or ends already equal that form, so only what
// differs is stored.
void unmark_column(column_cells &cells, std::size_t column_number)
{
    // Ends are kept as 32-bit offsets, so the folded column may hold at most 4294967295 bytes.
    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();
    const std::string_view text(cells.text);
    byte_buffer out;
    out.reserve(text.size());
    std::vector<std::uint32_t> out_ends;
    out_ends.reserve(cells.ends.size());
    bool same_text = true;
    bool same_ends = true;
    std::size_t begin = 0;
    for (const std::uint32_t end : cells.ends) {
        const std::string_view cell = text.substr(begin, end - begin);
        const std::size_t at = out.size();
        if (cell.empty()) { // a missing cell, whose text may have no bytes to copy from at all
            // An empty cell has end equal to begin, so skipping the begin update below leaves
            // begin correct.
            same_ends = same_ends && at == end;
            out_ends.push_back(static_cast<std::uint32_t>(at));
            continue;
        }
        // Most cells are plain ASCII, where dropping marks changes nothing and ICU is not needed.
        if (non_ascii_offset(cell.data(), cell.size()) == cell.size()) {
            out.resize_for_overwrite(at + cell.size());
            std::memcpy(out.data() + at, cell.data(), cell.size());
            lowercase_ascii_letters(out.data() + at, cell.size());
        } else {
            const std::string compared = compared_text(cell, compared_form::lowercase_unmarked);
            out.resize_for_overwrite(at + compared.size());
            std::memcpy(out.data() + at, compared.data(), compared.size());
        }
        if (out.size() > max_offset)
            throw std::length_error(
                "column " + std::to_string(column_number) + " is too large (more than 4 GiB of text)");
        // Equal ends so far mean equal lengths, which is what lets the byte comparison use
        // cell.size(). For example "Abc" folds to "abc" with the same ends but different bytes, so
        // the folded text is kept while folded_ends is dropped.
        same_ends = same_ends && out.size() == end;
        same_text = same_text && same_ends && std::memcmp(out.data() + at, cell.data(), cell.size()) == 0;
        out_ends.push_back(static_cast<std::uint32_t>(out.size()));
        begin = end;
    }
    cells.folded = same_text ? byte_buffer {} : std::move(out);
    cells.folded_ends = same_ends ? std::vector<std::uint32_t> {} : std::move(out_ends);
}

} // namespace lexicon
