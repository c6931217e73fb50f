// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// All functions take and return UTF-8 that has already been checked to be valid.
namespace lexicon {

/// Removes leading and trailing characters with the Unicode White_Space property (U+00A0 included).
std::string_view trim_white_space(std::string_view text);

/// Full default lowercase mapping, as the root locale defines it: "ÄČ" -> "äč", "İ" -> "i̇" (i plus
/// U+0307), "ΟΔΟΣ" -> "οδος" with a final sigma. No normalisation: c plus U+030C stays two code points.
std::string to_lowercase(std::string_view text);

/// Appends to_lowercase(text) to out; pure ASCII takes a fast path that never calls into ICU.
void append_lowercased(std::string &out, std::string_view text);

/// Bytes in the UTF-8 sequence that starts with lead: 1 to 4.
inline std::size_t utf8_sequence_length(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

/// True for a byte that continues a UTF-8 sequence rather than starting one.
inline bool is_utf8_continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// Bytes that cp takes in UTF-8: 1 to 4.
inline std::size_t utf8_length(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

/// Writes cp as UTF-8 at out, which has room for utf8_length(cp) bytes.
inline void put_utf8(char *out, char32_t cp)
{
    const auto byte = [](char32_t bits) {
        return static_cast<char>(bits);
    };
    if (cp < 0x80) {
        out[0] = byte(cp);
    } else if (cp < 0x800) {
        out[0] = byte(0xC0 | (cp >> 6));
        out[1] = byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out[0] = byte(0xE0 | (cp >> 12));
        out[1] = byte(0x80 | ((cp >> 6) & 0x3F));
        out[2] = byte(0x80 | (cp & 0x3F));
    } else {
        out[0] = byte(0xF0 | (cp >> 18));
        out[1] = byte(0x80 | ((cp >> 12) & 0x3F));
        out[2] = byte(0x80 | ((cp >> 6) & 0x3F));
        out[3] = byte(0x80 | (cp & 0x3F));
    }
}

/// cp as UTF-8.
std::string utf8_of(char32_t cp);

/// A code point and the bytes its UTF-8 takes.
struct code_point
{
    char32_t value;
    std::size_t length;
};

/// The code point whose UTF-8 starts at p; it must not be ASCII.
inline code_point decode_utf8(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    if (u[0] < 0xE0)
        return {(char32_t {u[0]} & 0x1F) << 6 | (u[1] & 0x3F), 2};
    if (u[0] < 0xF0)
        return {(char32_t {u[0]} & 0x0F) << 12 | (char32_t {u[1]} & 0x3F) << 6 | (u[2] & 0x3F), 3};
    return {(char32_t {u[0]} & 0x07) << 18 | (char32_t {u[1]} & 0x3F) << 12 | (char32_t {u[2]} & 0x3F) << 6
            | (u[3] & 0x3F),
        4};
}

/// Number of Unicode code points.
std::size_t code_point_count(std::string_view text);

/// Offset of the first byte that does not belong to well-formed UTF-8 (overlong forms and encoded
/// surrogates are not well-formed), or npos when the whole text is valid.
std::size_t find_invalid_utf8(std::string_view text);

/// find_invalid_utf8 for the sequences that start in [from, until), each read whole from text even where
/// it runs past until, so that a long text can be checked a stretch at a time. Advances from past the
/// sequences found well-formed: to until or a little beyond, or to the ill-formed one.
std::size_t find_invalid_utf8(std::string_view text, std::size_t &from, std::size_t until);

} // namespace lexicon
