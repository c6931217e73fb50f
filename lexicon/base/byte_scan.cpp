// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/byte_scan.h"

#include <bit>
#include <cstring>

namespace lexicon {

std::size_t non_ascii_offset(const char *p, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four blocks at a time: most of a lexicon is ASCII, and this runs over every byte of it.
    for (; i + 64 <= n; i += 64) {
        const auto *block = reinterpret_cast<const __m128i *>(p + i);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
            _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        if (_mm_movemask_epi8(any))
            break;
    }
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (const auto high = static_cast<unsigned>(_mm_movemask_epi8(chunk)))
            return i + static_cast<std::size_t>(std::countr_zero(high));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (const std::uint64_t high = word & byte_highs)
                return i + static_cast<std::size_t>(std::countr_zero(high)) / 8;
        }
    }
    while (i < n && !(static_cast<unsigned char>(p[i]) & 0x80))
        ++i;
    return i;
}

void lowercase_ascii_letters(char *p, std::size_t n)
{
#if defined(__SSE2__)
    for (; n >= 16; p += 16, n -= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), lowercase_ascii_chunk(chunk));
    }
#endif
    // The sums run on the low seven bits of each byte, so none carries into the next.
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t low = word & ~byte_highs;
        const std::uint64_t from_a = low + byte_ones * (0x80 - 'A'); // high bit set where byte >= 'A'
        const std::uint64_t past_z = low + byte_ones * (0x80 - 'Z' - 1); // high bit set where byte > 'Z'
        word |= (from_a & ~past_z & ~word & byte_highs) >> 2; // 0x80 >> 2 is the 0x20 case bit
        std::memcpy(p, &word, 8);
    }
    for (; n > 0; ++p, --n) {
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p + ('a' - 'A'));
    }
}

} // namespace lexicon
