// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/terminal_width.h"

#include "lexicon/base/unicode_text.h"

#include <unicode/uchar.h>

namespace search_tool {

int terminal_columns(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return 1;
    const auto code_point = static_cast<UChar32>(c);
    const std::uint32_t category = U_GET_GC_MASK(code_point);
    // The soft hyphen is a format character that terminals draw as a hyphen.
    if ((category & (U_GC_MN_MASK | U_GC_ME_MASK | U_GC_CF_MASK)) != 0 && c != 0xAD)
        return 0;
    // Hangul vowels and final consonants join the syllable before them.
    if (c >= 0x1160 && c <= 0x11FF)
        return 0;
    const auto width =
        static_cast<UEastAsianWidth>(u_getIntPropertyValue(code_point, UCHAR_EAST_ASIAN_WIDTH));
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH
        || u_hasBinaryProperty(code_point, UCHAR_EMOJI_PRESENTATION))
        return 2;
    return 1;
}

std::size_t terminal_width(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            width += static_cast<std::size_t>(terminal_columns(static_cast<unsigned char>(text[at])));
            ++at;
            continue;
        }
        const lexicon::code_point c = lexicon::decode_utf8(text.data() + at);
        width += static_cast<std::size_t>(terminal_columns(c.value));
        at += c.length;
    }
    return width;
}

} // namespace search_tool
