// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

namespace lexicon {

/// Readies a large fresh buffer of capacity bytes, of which about expected will be written: transparent
/// huge pages over its whole 2 MiB pages, and the small pages before and after them made resident in one
/// call each. Only advice: the buffer works the same where the kernel declines.
void prepare_buffer(const void *data, std::size_t capacity, std::size_t expected);

/// A part of a buffer to make resident ahead of its writes.
struct buffer_range
{
    const void *data;
    std::size_t bytes;
};

/// Makes the pages of the ranges resident (huge pages where prepare_buffer asked for them), zeroed by the
/// kernel, without changing the bytes: on another thread than the one that writes them, so that the
/// zeroing is done beside the writes rather than in them. Only advice, as prepare_buffer.
void make_resident(const std::vector<buffer_range> &ranges);

} // namespace lexicon
