// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// The sizes at which the reader changes its way, in one place. The real lexicon (0.8 MB of roots, a
// little of affixes) is read in order on one thread, in one piece: text_source → text_window → text_check
// → record_lexer → csv_table, with load and csv_reader around them. Only a large file (a generated or
// grown lexicon) takes the other paths: in parts at once from 2 MiB (parts_reader), on two threads in
// order from 8 MiB where the parts could not be used (the check beside the parse), and its table's pages
// made resident ahead of the parse from 8 MiB of columns.
namespace lexicon {

// A file is read in size / part_min parts, a thread each (up to eight): one part, the reading in order,
// below 2 MiB. Below this many bytes a part costs more in threads and passes than it saves.
inline constexpr std::size_t part_min = std::size_t {1} << 20;

// Below this size, a second thread (the check of the encoding beside the parse, the pages of the
// table's columns made resident ahead of its writes) saves less than it costs to start.
inline constexpr std::size_t two_thread_min = std::size_t {8} << 20;

// A piece of 1 MiB stays in the cache between the read, the check and the parse.
inline constexpr std::size_t read_piece = std::size_t {1} << 20;

// Every part of each pass has a window of its own; in pieces of 1 MiB, the windows of a 100 MB file took
// 32 MB of fresh pages.
inline constexpr std::size_t part_piece = std::size_t {64} << 10;

// A pipe or device has no size to stop at; a lexicon that large would take several times as much memory
// as a table, and a regular file of it is read with its size known.
inline constexpr std::size_t stream_limit = std::size_t {4} << 30;

} // namespace lexicon
