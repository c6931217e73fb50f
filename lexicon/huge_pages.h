// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace lexicon {

/// Asks for transparent huge pages over the whole 2 MiB pages inside [data, data + size). Only advice:
/// nothing is made resident and the buffer works the same where the kernel declines.
void advise_huge_pages(const void *data, std::size_t size);

} // namespace lexicon
