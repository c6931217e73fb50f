// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/reading/read_sizes.h"
#include "lexicon/reading/text_source.h"

#include <cstddef>
#include <optional>
#include <string_view>

// A large text read in parts, each on a thread of its own: the parse of one 100 MB file on one thread
// was most of the program's start.
namespace lexicon {

// How many parts a text of size bytes is read in on this machine: 1 where it is read in order.
unsigned parts_for(std::size_t size);

// The table of a text of known size (source.size_hint; read_at at any offset), read in parts that
// start after line feeds: each part is first counted (its columns' bytes and its rows) and checked,
// then written in place into the table's columns, all parts at once in each pass. Nothing where this
// way cannot be sure to give what the reading in order gives: a fault of the text anywhere, or a part
// that starts inside a quoted field (the part before it then ends inside one). The caller then reads
// the text in order, which reports the fault exactly; a sound text is read so only where a line feed
// inside quotes falls where a part was to start. A read that fails, or comes back short, throws the
// source's csv_error, as it would in order.
std::optional<lexicon_table> read_in_parts(
    const text_source &source, std::string_view name, unsigned parts, std::size_t piece);

} // namespace lexicon
