// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/huge_pages.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace lexicon {

namespace {

    constexpr std::size_t huge_page_bytes = std::size_t {2} << 20;

    std::size_t whole_huge_pages(std::size_t n)
    {
        return (n + huge_page_bytes - 1) & ~(huge_page_bytes - 1);
    }

} // namespace

void *allocate_block(std::size_t n)
{
    if (n < huge_page_bytes)
        return ::operator new(n);
    const std::size_t bytes = whole_huge_pages(n);
    void *block = ::operator new (bytes, std::align_val_t {huge_page_bytes});
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void free_block(void *p, std::size_t n) noexcept
{
    if (n < huge_page_bytes)
        ::operator delete(p);
    else
        ::operator delete (p, std::align_val_t {huge_page_bytes});
}

// A fresh buffer's pages fault in one at a time, and on a virtual machine each fault is dear: a 110 MB
// load spent a third of its time in page faults. Transparent huge pages fault in 2 MiB at once; the
// small pages around them are filled in one call each instead of page by page, as far as the buffer is
// expected to be used, so that nothing is made resident that would not be anyway.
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
    // The small pages outside the huge ones: the head before them, or the whole buffer where it holds
    // none, and the tail after them. A buffer of 1 MiB seldom holds a whole huge page, and without the
    // tail its pages past the first 2 MiB boundary faulted in one by one: 140 faults for a 600 kB file.
    const std::uintptr_t used_end = (start + std::min(expected, capacity)) & ~(page - 1);
    const auto populate = [](std::uintptr_t from, std::uintptr_t to) {
        if (to > from)
            ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
    };
    const std::uintptr_t head_start = (start + page - 1) & ~(page - 1);
    if (last > first) {
        populate(head_start, std::min(first, used_end));
        populate(last, used_end);
    } else {
        populate(head_start, used_end);
    }
#endif
}

void make_resident(const std::vector<buffer_range> &ranges)
{
#ifdef MADV_POPULATE_WRITE
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (const buffer_range &range : ranges) {
        const auto start = reinterpret_cast<std::uintptr_t>(range.data);
        const std::uintptr_t from = (start + page - 1) & ~(page - 1);
        const std::uintptr_t to = (start + range.bytes) & ~(page - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
    }
#else
    (void)ranges;
#endif
}

} // namespace lexicon
