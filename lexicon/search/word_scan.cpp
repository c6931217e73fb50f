// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/search/word_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace lexicon {

namespace {

    // First occurrence of word (not empty) in [text, text + size), or null. The SSE2 loop tests 16 places
    // at once for the word's first and last byte; on English text it measured four times faster than
    // glibc's memmem, and about as fast as memory can be read.
    const char *find_word(const char *text, std::size_t size, std::string_view word)
    {
        const std::size_t length = word.size();
        if (size < length)
            return nullptr;
        if (length == 1)
            return static_cast<const char *>(std::memchr(text, word[0], size));
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i first = _mm_set1_epi8(word.front());
        const __m128i last = _mm_set1_epi8(word.back());
        for (; i + length - 1 + 16 <= size; i += 16) {
            const __m128i at_first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            const __m128i at_last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + length - 1));
            auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(at_first, first), _mm_cmpeq_epi8(at_last, last))));
            while (candidates != 0) {
                const auto bit = static_cast<std::size_t>(std::countr_zero(candidates));
                if (std::memcmp(text + i + bit + 1, word.data() + 1, length - 2) == 0)
                    return text + i + bit;
                candidates &= candidates - 1;
            }
        }
#endif
        for (; i + length <= size; ++i) {
            if (text[i] == word[0] && std::memcmp(text + i, word.data(), length) == 0)
                return text + i;
        }
        return nullptr;
    }

    // The first place at or after i where one of words starts, checked place by place; the first word in
    // the list wins where several start at one place.
    const char *find_any_word_from(const char *text, std::size_t size, std::size_t i,
        std::span<const std::string_view> words, std::size_t &which)
    {
        for (; i < size; ++i) {
            for (std::size_t w = 0; w < words.size(); ++w) {
                const std::string_view word = words[w];
                if (word.size() <= size - i && text[i] == word[0]
                    && std::memcmp(text + i, word.data(), word.size()) == 0) {
                    which = w;
                    return text + i;
                }
            }
        }
        return nullptr;
    }

#if defined(__SSE2__)
    // As find_word for a few words at once, so that memory is read once for all of them; a separate pass
    // per word measured a third slower for light|dark.
    template <std::size_t Count>
    const char *find_any_word(
        const char *text, std::size_t size, std::span<const std::string_view> words, std::size_t &which)
    {
        __m128i first[Count];
        __m128i last[Count];
        std::size_t longest = 0;
        for (std::size_t w = 0; w < Count; ++w) {
            first[w] = _mm_set1_epi8(words[w].front());
            last[w] = _mm_set1_epi8(words[w].back());
            longest = std::max(longest, words[w].size());
        }
        std::size_t i = 0;
        for (; i + longest - 1 + 16 <= size; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            std::array<unsigned, Count> found;
            unsigned any = 0;
            for (std::size_t w = 0; w < Count; ++w) {
                const __m128i at_last =
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + words[w].size() - 1));
                found[w] = static_cast<unsigned>(_mm_movemask_epi8(
                    _mm_and_si128(_mm_cmpeq_epi8(block, first[w]), _mm_cmpeq_epi8(at_last, last[w]))));
                any |= found[w];
            }
            while (any != 0) {
                const auto bit = static_cast<unsigned>(std::countr_zero(any));
                for (std::size_t w = 0; w < Count; ++w) {
                    if (((found[w] >> bit) & 1) != 0
                        && std::memcmp(text + i + bit, words[w].data(), words[w].size()) == 0) {
                        which = w;
                        return text + i + bit;
                    }
                }
                any &= any - 1;
            }
        }
        return find_any_word_from(text, size, i, words, which);
    }
#endif

} // namespace

const char *find_words(
    const char *text, std::size_t size, std::span<const std::string_view> words, std::size_t &which)
{
    which = 0;
    switch (words.size()) {
    case 1:
        return find_word(text, size, words[0]);
#if defined(__SSE2__)
    case 2:
        return find_any_word<2>(text, size, words, which);
    case 3:
        return find_any_word<3>(text, size, words, which);
    case 4:
        return find_any_word<4>(text, size, words, which);
#endif
    default:
        return find_any_word_from(text, size, 0, words, which);
    }
}

} // namespace lexicon
