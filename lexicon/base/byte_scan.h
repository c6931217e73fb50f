// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>

// Bytes looked at many at a time: eight in a 64-bit word everywhere, sixteen in a vector register where
// the processor has SSE2. None of these needs valid UTF-8.
namespace lexicon {

inline constexpr std::uint64_t byte_ones = 0x0101010101010101ULL;
inline constexpr std::uint64_t byte_highs = 0x8080808080808080ULL;

/// High bit set in each byte of word equal to b. Borrows can only mark bytes above a true match, so the
/// lowest mark is always exact.
inline std::uint64_t bytes_equal(std::uint64_t word, unsigned char b)
{
    const std::uint64_t v = word ^ (byte_ones * b);
    return (v - byte_ones) & ~v & byte_highs;
}

/// True for an ASCII letter or digit.
inline bool is_ascii_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// True for an ASCII letter, digit or '_': a word character of a pattern without Unicode classes.
inline bool is_ascii_word(char c)
{
    return c == '_' || is_ascii_alnum(c);
}

#if defined(__SSE2__)
/// All ones in each byte of chunk that is an ASCII capital, zero in the others. Bytes compare as
/// signed, so every byte of a multi-byte character is below 'A'.
inline __m128i ascii_capitals(__m128i chunk)
{
    return _mm_and_si128(
        _mm_cmpgt_epi8(chunk, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(chunk, _mm_set1_epi8('Z' + 1)));
}

/// chunk with its ASCII capitals lowercased and every other byte as it is.
inline __m128i lowercase_ascii_chunk(__m128i chunk)
{
    return _mm_or_si128(chunk, _mm_and_si128(ascii_capitals(chunk), _mm_set1_epi8(0x20)));
}
#endif

/// Offset of the first byte of [p, p + n) that is not ASCII, or n.
std::size_t non_ascii_offset(const char *p, std::size_t n);

/// Lowercases the ASCII letters in [p, p + n) and leaves every other byte as it is.
void lowercase_ascii_letters(char *p, std::size_t n);

} // namespace lexicon
