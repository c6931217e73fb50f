// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/huge_pages.h"
#include "lexicon/reading/text_source.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace lexicon {

// The text the parser sees: all of it at once, or a file read a piece at a time into one buffer that
// stays in the cache, so that a large file is neither copied whole into fresh memory (its pages
// faulted in and zeroed first) nor read back from memory by each pass. A window of a text read in
// pieces ends after its last line feed: a record can then run past it only inside a quoted field.
struct text_window
{
    /// read_at(offset, out, n): at most n bytes of the text from offset into out; 0 at its end
    std::function<std::size_t(std::size_t, char *, std::size_t)> read_at;
    /// Line feeds in the whole text before an offset, for messages; where the source cannot read
    /// them again (a pipe), empty, and the window counts those of the bytes it drops instead.
    std::function<std::size_t(std::size_t)> count_line_feeds;
    std::size_t dropped_line_feeds = 0;
    std::size_t piece = 0; ///< bytes asked of read_at at a time
    std::unique_ptr<char[], block_deleter> buffer;
    std::size_t capacity = 0;
    const char *data = nullptr;
    std::size_t base = 0; ///< offset in the text of data[0]
    std::size_t size = 0; ///< bytes held in data
    std::size_t end = 0; ///< where the parser's view of data ends
    bool at_end = true; ///< data holds the rest of the text
    bool whole_lines = true; ///< advance reads on to a line feed; else one piece at a time
    /// Called before each read, to check what is held: a fault of the text then ends the read
    /// there, even within a line that runs on for gigabytes, or for ever.
    std::function<void()> before_read;

    std::size_t line_feeds_before(std::size_t at) const;

    void grow(std::size_t needed);

    // Drops the bytes before keep and reads on, until the new bytes hold a line feed or the text ends
    // (or, without whole_lines, for one piece). When nothing before keep is dropped, as many bytes as
    // are held are read first, so that a quoted field longer than a piece is parsed again a
    // logarithmic number of times, not once a piece. Returns false when the text had already ended.
    bool advance(std::size_t keep);
};

text_window whole_text_window(std::string_view text);

// A window that has read nothing yet; advance(0) reads the first piece.
text_window piecewise_window(const text_source &source, std::size_t piece);

} // namespace lexicon
