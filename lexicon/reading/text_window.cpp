// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/text_window.h"

#include "lexicon/base/huge_pages.h"

#include <algorithm>
#include <cstring>

namespace lexicon {

std::size_t text_window::line_feeds_before(std::size_t at) const
{
    if (count_line_feeds)
        return count_line_feeds(at);
    // Messages name places in the window, never before it.
    const std::size_t in_window = at > base ? std::min(at - base, size) : 0;
    return dropped_line_feeds + static_cast<std::size_t>(std::count(data, data + in_window, '\n'));
}

void text_window::grow(std::size_t needed)
{
    capacity = std::max({needed, 2 * capacity, 2 * piece});
    // A window of 2 MiB is one huge page: as small pages, the four windows of a load cost it 2,000
    // faults.
    std::unique_ptr<char[], block_deleter> grown(static_cast<char *>(allocate_block(capacity)), {capacity});
    // Only what the next reads fill is made resident: readied whole, the 2 MiB buffer of a
    // 200 kB file had all its pages zeroed.
    prepare_buffer(grown.get(), capacity, std::max(needed, piece));
    if (size > 0)
        std::memcpy(grown.get(), buffer.get(), size);
    buffer = std::move(grown);
    data = buffer.get();
}

bool text_window::advance(std::size_t keep)
{
    if (at_end)
        return false;
    if (keep > 0) {
        if (!count_line_feeds)
            dropped_line_feeds +=
                static_cast<std::size_t>(std::count(buffer.get(), buffer.get() + keep, '\n'));
        std::memmove(buffer.get(), buffer.get() + keep, size - keep);
        base += keep;
        size -= keep;
    }
    const std::size_t wanted = keep == 0 ? std::max(size, piece) : piece;
    std::size_t fresh = 0;
    for (;;) {
        if (before_read)
            before_read();
        if (capacity - size < piece)
            grow(size + piece);
        const std::size_t got = read_at(base + size, buffer.get() + size, std::min(piece, capacity - size));
        if (got == 0) {
            at_end = true;
            end = size;
            return true;
        }
        const char *line_feed = static_cast<const char *>(::memrchr(buffer.get() + size, '\n', got));
        size += got;
        fresh += got;
        if (!whole_lines) {
            end = size;
            return true;
        }
        if (line_feed && fresh >= wanted) {
            end = static_cast<std::size_t>(line_feed - buffer.get()) + 1;
            return true;
        }
        if (line_feed)
            end = static_cast<std::size_t>(line_feed - buffer.get()) + 1;
    }
}

text_window whole_text_window(std::string_view text)
{
    text_window window;
    window.count_line_feeds = line_feeds_counter(text);
    window.data = text.data();
    window.size = window.end = text.size();
    return window;
}

text_window piecewise_window(const text_source &source, std::size_t piece)
{
    text_window window;
    window.read_at = source.read_at;
    window.count_line_feeds = source.line_feeds_before;
    // A text of known size is read in at most one piece more than it holds: the last read finds
    // its end. A buffer of twice the usual piece cost a 200 kB file more page faults than its parse.
    if (source.size_hint > 0)
        piece = std::min(piece, source.size_hint + 1);
    window.piece = std::max<std::size_t>(piece, 1);
    window.at_end = false;
    window.grow(0);
    return window;
}

} // namespace lexicon
