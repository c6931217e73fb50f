// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/unicode_text.h"

#include "lexicon/base/byte_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace lexicon {

namespace {

    bool is_white_space(UChar32 c)
    {
        return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
    }

    // This deleter lets unique_ptr close the ICU case map when its thread ends.
    struct case_map_closer
    {
        void operator()(UCaseMap *map) const { ucasemap_close(map); }
    };

    UCaseMap *root_case_map()
    {
        // The root locale ("") gives the default mapping; a Turkish or Lithuanian user locale must not
        // change what a query matches.
        thread_local std::unique_ptr<UCaseMap, case_map_closer> map = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<UCaseMap, case_map_closer> opened(ucasemap_open("", 0, &status));
            if (U_FAILURE(status))
                throw std::runtime_error(std::string("cannot open the ICU case map: ") + u_errorName(status));
            return opened;
        }();
        return map.get();
    }

} // namespace

// Each code point is decoded going forward. The start of the first non-white one and the end of
// the last are kept. For " ab" followed by U+00A0 (5 bytes), this gives begin 1 and end 3, so
// "ab".
std::string_view trim_white_space(std::string_view text)
{
    const auto *s = reinterpret_cast<const std::uint8_t *>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    // One forward pass: ICU's backward step macro does not build cleanly with our warnings.
    std::int32_t begin = -1;
    std::int32_t end = 0;
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c;
        U8_NEXT(s, at, length, c);
        if (is_white_space(c))
            continue;
        if (begin < 0)
            begin = start;
        end = at;
    }
    if (begin < 0)
        return text.substr(0, 0);
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

void append_lowercased(std::string &out, std::string_view text)
{
    // non_ascii_offset equals the size only when every byte is ASCII, and then a byte-wise fold
    // suffices.
    if (non_ascii_offset(text.data(), text.size()) == text.size()) {
        const std::size_t start = out.size();
        out.append(text);
        lowercase_ascii_letters(out.data() + start, text.size());
        return;
    }
    // This bound keeps the capacity below (size * 1.5 + 4) inside the int32_t that ICU takes.
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 2))
        throw std::length_error("text too long to lowercase");
    const std::size_t start = out.size();
    // Lowercasing grows UTF-8 by at most half (U+0130 is two bytes and becomes three).
    std::size_t capacity = text.size() + text.size() / 2 + 4;
    for (;;) {
        // out is grown in place, so what it held before start is kept and ICU writes after it.
        out.resize(start + capacity);
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t written =
            ucasemap_utf8ToLower(root_case_map(), out.data() + start, static_cast<std::int32_t>(capacity),
                text.data(), static_cast<std::int32_t>(text.size()), &status);
        // On overflow, ICU returns the length it needs. The retry resizes to exactly that.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            capacity = static_cast<std::size_t>(written);
            continue;
        }
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("cannot lowercase text: ") + u_errorName(status));
        // This trims the spare capacity to the bytes actually written.
        out.resize(start + static_cast<std::size_t>(written));
        return;
    }
}

std::string to_lowercase(std::string_view text)
{
    std::string out;
    append_lowercased(out, text);
    return out;
}

std::string utf8_of(char32_t cp)
{
    std::string out(utf8_length(cp), '\0');
    put_utf8(out.data(), cp);
    return out;
}

std::size_t code_point_count(std::string_view text)
{
    std::size_t count = 0;
    // Each code point has exactly one byte that is not a continuation, so "čx" (3 bytes) counts 2.
    for (const char c : text)
        count += !is_utf8_continuation(c);
    return count;
}

std::size_t find_invalid_utf8(std::string_view text)
{
    std::size_t from = 0;
    return find_invalid_utf8(text, from, text.size());
}

std::size_t find_invalid_utf8(std::string_view text, std::size_t &from, std::size_t until)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    // i aliases from, so the caller's offset advances with the scan and a later stretch resumes
    // there.
    std::size_t &i = from;
    for (;;) {
        // A few bytes one by one before the block scan: in the forms, the next letter that is not ASCII
        // is rarely far.
        for (const std::size_t near = std::min(until, i + 8); i < near && s[i] < 0x80;)
            ++i;
        // Past the first few bytes, one block scan skips the rest of an ASCII run.
        if (i < until && s[i] < 0x80)
            i += non_ascii_offset(text.data() + i, until - i);
        if (i >= until)
            break;
        const unsigned char b = s[i];
        // Well-formed sequences as the Unicode standard's table of UTF-8 byte sequences lists them.
        std::size_t length;
        // low and high bound only the second byte. E0 from A0 and F0 from 90 exclude overlong
        // forms. ED up to 9F excludes surrogates, and F4 up to 8F stops at U+10FFFF. C0, C1, F5 to
        // FF and lone continuations reach the else branch.
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b == 0xE0) {
            length = 3;
            low = 0xA0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            length = 3;
        } else if (b == 0xED) {
            length = 3;
            high = 0x9F;
        } else if (b == 0xF0) {
            length = 4;
            low = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            length = 4;
        } else if (b == 0xF4) {
            length = 4;
            high = 0x8F;
        } else {
            return i;
        }
        // A sequence cut short by the end of text is ill-formed, even when it starts before until.
        // For example, ED A0 80 fails here since A0 exceeds 9F.
        if (i + 1 >= n || s[i + 1] < low || s[i + 1] > high)
            return i;
        // The third and fourth bytes only need to be continuations, 80 to BF.
        for (std::size_t k = 2; k < length; ++k) {
            if (i + k >= n || !is_utf8_continuation(text[i + k]))
                return i;
        }
        // A sequence that starts before until may carry from past until.
        i += length;
    }
    return std::string_view::npos;
}

} // namespace lexicon
