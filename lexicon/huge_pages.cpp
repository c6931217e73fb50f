// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/huge_pages.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace lexicon {

// A fresh buffer's pages fault in one at a time, and on a virtual machine each fault is dear: a 110 MB
// load spent a third of its time in page faults. Transparent huge pages fault in 2 MiB at once; the
// unaligned head before the first of them is filled in one call instead of page by page, as far as the
// buffer is expected to be used, so that nothing is made resident that would not be anyway.
void prepare_buffer(const void *data, std::size_t capacity, std::size_t expected)
{
    constexpr std::uintptr_t huge_page = std::uintptr_t {2} << 20;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t last = (start + capacity) & ~(huge_page - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t head_start = (start + page - 1) & ~(page - 1);
    const std::uintptr_t head_end = std::min(first, start + std::min(expected, capacity)) & ~(page - 1);
    if (head_end > head_start)
        ::madvise(reinterpret_cast<void *>(head_start), head_end - head_start, MADV_POPULATE_WRITE);
#endif
}

} // namespace lexicon
