// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// Finding plain words in a column's text, many bytes at a time.
namespace lexicon {

/// At most this many words share one pass over a column.
inline constexpr std::size_t words_per_pass = 4;

/// The first place in [text, text + size) where one of words (1 to words_per_pass, none empty) starts,
/// or null; which is set to the word's index. Where several start at one place, the first listed wins.
const char *find_words(
    const char *text, std::size_t size, std::span<const std::string_view> words, std::size_t &which);

} // namespace lexicon
