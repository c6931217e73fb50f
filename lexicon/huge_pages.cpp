// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace lexicon {

// A fresh buffer's pages fault in one at a time, and on a virtual machine each fault is dear: a 110 MB
// load spent a third of its time in page faults. A huge page faults in 2 MiB at once.
void advise_huge_pages(const void *data, std::size_t size)
{
    constexpr std::uintptr_t huge_page = std::uintptr_t {2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t last = (start + size) & ~(huge_page - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace lexicon
