// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/huge_pages.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace lexicon {

/// Bytes that grow without being set first. A column's text is written once, a field at a time, into
/// room made ahead of the writes; std::string would zero that room on every resize, and the zeroing
/// took an eighth of a 110 MB load.
class byte_buffer
{
public:
    byte_buffer() = default;
    explicit byte_buffer(std::string_view bytes);
    byte_buffer(const byte_buffer &other);
    byte_buffer(byte_buffer &&other) noexcept;
    byte_buffer &operator=(const byte_buffer &other);
    byte_buffer &operator=(byte_buffer &&other) noexcept;
    ~byte_buffer() = default;

    const char *data() const { return bytes_.get(); }

    char *data() { return bytes_.get(); }

    std::size_t size() const { return size_; }

    std::size_t capacity() const { return capacity_; }

    bool empty() const { return size_ == 0; }

    operator std::string_view() const { return {bytes_.get(), size_}; }

    /// Makes room for at least capacity bytes, keeping the first size() of them.
    void reserve(std::size_t capacity);

    /// Makes size() n, keeping the bytes before it; bytes past the old size are left unset, for the
    /// caller to write. Growing past capacity() at least doubles it.
    void resize_for_overwrite(std::size_t n);

    friend bool operator==(const byte_buffer &a, const byte_buffer &b)
    {
        return std::string_view(a) == std::string_view(b);
    }

    friend bool operator==(const byte_buffer &a, std::string_view b) { return std::string_view(a) == b; }

private:
    std::unique_ptr<char[], block_deleter> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace lexicon
