// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace lexicon {

/// Heap memory for n bytes, which free_block(p, n) gives back. From 2 MiB up, the block is aligned to
/// 2 MiB and spans whole 2 MiB pages, over which transparent huge pages are asked for: on a virtual
/// machine a small page costs dearly the first time it is written (here about 13 microseconds, 3 ms a
/// megabyte), and a block placed anywhere by the allocator left a megabyte of small pages at each end
/// on average, 40 MB of a 110 MB load's 180 (13 MB so). The load took 147 ms so instead of 183, and the
/// window showed after 325 ms instead of 377 (medians). Smaller blocks are the allocator's as usual.
void *allocate_block(std::size_t n);
void free_block(void *p, std::size_t n) noexcept;

/// free_block for a std::unique_ptr of a block of bytes.
struct block_deleter
{
    std::size_t bytes = 0;

    void operator()(void *p) const noexcept { free_block(p, bytes); }
};

/// allocate_block for a container's elements: the row ends of a table, which grow as large as its text.
template <typename T> struct large_block_allocator
{
    using value_type = T;

    large_block_allocator() = default;

    template <typename U> large_block_allocator(const large_block_allocator<U> &) noexcept { }

    T *allocate(std::size_t n) { return static_cast<T *>(allocate_block(n * sizeof(T))); }

    void deallocate(T *p, std::size_t n) noexcept { free_block(p, n * sizeof(T)); }

    /// Elements that resize adds are left unset, as byte_buffer's bytes: row ends are written once,
    /// by the threads that read their rows, and zeroing them first made one thread touch all their pages.
    template <typename U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }

    template <typename U, typename... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const large_block_allocator<U> &) const noexcept { return true; }
};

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
