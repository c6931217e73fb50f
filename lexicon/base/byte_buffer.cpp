// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lexicon {

byte_buffer::byte_buffer(std::string_view bytes)
{
    resize_for_overwrite(bytes.size());
    if (!bytes.empty())
        std::memcpy(bytes_.get(), bytes.data(), bytes.size());
}

byte_buffer::byte_buffer(const byte_buffer &other)
    : byte_buffer(std::string_view(other))
{
}

byte_buffer::byte_buffer(byte_buffer &&other) noexcept
    : bytes_(std::move(other.bytes_))
    , size_(std::exchange(other.size_, 0))
    , capacity_(std::exchange(other.capacity_, 0))
{
}

byte_buffer &byte_buffer::operator=(const byte_buffer &other)
{
    if (this != &other)
        *this = byte_buffer(other);
    return *this;
}

byte_buffer &byte_buffer::operator=(byte_buffer &&other) noexcept
{
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

void byte_buffer::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    // Fresh memory straight from the allocator: a large block comes as untouched pages, which the
    // kernel zeroes as they are first written and never before.
    std::unique_ptr<char[], block_deleter> grown(static_cast<char *>(allocate_block(capacity)), {capacity});
    if (size_ > 0)
        std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
}

void byte_buffer::resize_for_overwrite(std::size_t n)
{
    if (n > capacity_)
        reserve(std::max(n, 2 * capacity_));
    size_ = n;
}

} // namespace lexicon
