// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace lexicon {

/// Readies a large fresh buffer of capacity bytes, of which about expected will be written: transparent
/// huge pages over its whole 2 MiB pages, and the small pages before and after them made resident in one
/// call each. Only advice: the buffer works the same where the kernel declines.
void prepare_buffer(const void *data, std::size_t capacity, std::size_t expected);

} // namespace lexicon
