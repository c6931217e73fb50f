// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/compared_text.h"

#include "lexicon/base/ithkuil_letters.h"
#include "lexicon/base/unicode_text.h"

#include <algorithm>
#include <stdexcept>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

namespace lexicon {

namespace {

    bool is_mark(UChar32 c)
    {
        return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
    }

    const UNormalizer2 *canonical_decomposition()
    {
        static const UNormalizer2 *const nfd = [] {
            UErrorCode status = U_ZERO_ERROR;
            const UNormalizer2 *instance = unorm2_getNFDInstance(&status);
            if (U_FAILURE(status))
                throw std::runtime_error(
                    std::string("cannot open ICU's decomposition: ") + u_errorName(status));
            return instance;
        }();
        return nfd;
    }

    // Bytes of c's full default lowercase mapping in UTF-8. Of the mappings that are more than the simple
    // one, the root locale has a single one that holds at all times, U+0130 to i plus U+0307; the final
    // sigma, which depends on what follows, is two bytes whichever it becomes.
    std::size_t lowercase_length(UChar32 c)
    {
        if (c < 0x80)
            return 1;
        if (c == 0x130)
            return 3;
        return utf8_length(static_cast<char32_t>(u_tolower(c)));
    }

    // Calls on_kept(d) for each code point of c's canonical decomposition that is not a combining mark,
    // an allograph first folded to its letter as a word is spelled (ŧ and ț as ţ, then t; ł as ļ, then l).
    template <typename Handler> void for_each_unmarked(UChar32 c, Handler on_kept)
    {
        if (c >= 0x80)
            c = static_cast<UChar32>(fold_ithkuil_letter(static_cast<char32_t>(c)));
        if (c < 0x80) {
            on_kept(c);
            return;
        }
        UChar decomposed[32];
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t length = unorm2_getDecomposition(canonical_decomposition(), c, decomposed,
            static_cast<std::int32_t>(std::size(decomposed)), &status);
        if (length < 0 || U_FAILURE(status)) {
            if (!is_mark(c))
                on_kept(c);
            return;
        }
        for (std::int32_t i = 0; i < length;) {
            UChar32 d;
            U16_NEXT(decomposed, i, length, d);
            if (!is_mark(d))
                on_kept(d);
        }
    }

    UChar32 code_point_at(std::string_view text, std::size_t at, std::size_t &length)
    {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            length = 1;
            return static_cast<unsigned char>(text[at]);
        }
        const code_point cp = decode_utf8(text.data() + at);
        length = cp.length;
        return static_cast<UChar32>(cp.value);
    }

    // Bytes that the character c takes in the compared text.
    std::size_t compared_length(UChar32 c, compared_form form)
    {
        if (form == compared_form::lowercase)
            return lowercase_length(c);
        std::size_t length = 0;
        for_each_unmarked(c, [&length](UChar32 kept) {
            length += lowercase_length(kept);
        });
        return length;
    }

    // Walks an original text a character at a time, keeping where each character starts in it and in its
    // compared text. Every character maps to a run of the compared text, perhaps empty (a mark dropped).
    struct character_walk
    {
        std::string_view original;
        compared_form form;
        std::size_t at = 0; ///< where the current character starts in original
        std::size_t compared_at = 0; ///< and in the compared text
        std::size_t length = 0; ///< its bytes in original; 0 until read
        std::size_t compared_length = 0; ///< its bytes in the compared text
        UChar32 value = 0;

        bool read()
        {
            if (at >= original.size())
                return false;
            if (length == 0) {
                value = code_point_at(original, at, length);
                compared_length = lexicon::compared_length(value, form);
            }
            return true;
        }

        void step()
        {
            at += length;
            compared_at += compared_length;
            length = 0;
        }

        // Moves on to the character whose compared text holds byte x; false past the end.
        bool seek(std::size_t x)
        {
            while (read()) {
                if (x < compared_at + compared_length)
                    return true;
                step();
            }
            return false;
        }
    };

    // Where the combining marks that follow position at in text end.
    std::size_t past_marks(std::string_view text, std::size_t at)
    {
        while (at < text.size()) {
            std::size_t length;
            if (!is_mark(code_point_at(text, at, length)))
                break;
            at += length;
        }
        return at;
    }

} // namespace

std::string compared_text(std::string_view text, compared_form form)
{
    if (form == compared_form::lowercase)
        return to_lowercase(text);
    std::string unmarked;
    unmarked.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length;
        for_each_unmarked(code_point_at(text, at, length), [&unmarked](UChar32 kept) {
            const std::size_t size = unmarked.size();
            unmarked.resize(size + utf8_length(static_cast<char32_t>(kept)));
            put_utf8(unmarked.data() + size, static_cast<char32_t>(kept));
        });
        at += length;
    }
    // Lowercased whole, not a character at a time, so that a final sigma is one.
    return to_lowercase(unmarked);
}

std::vector<text_span> place_on_original(
    std::string_view original, compared_form form, std::span<const text_span> compared_spans)
{
    std::vector<text_span> placed;
    character_walk walk {original, form};
    for (const text_span &span : compared_spans) {
        if (span.end <= span.begin || !walk.seek(span.begin))
            continue;
        text_span on_original {walk.at, original.size()};
        if (walk.seek(span.end - 1))
            on_original.end = past_marks(original, walk.at + walk.length);
        if (!placed.empty() && on_original.begin <= placed.back().end)
            placed.back().end = std::max(placed.back().end, on_original.end);
        else
            placed.push_back(on_original);
    }
    return placed;
}

std::size_t compared_offset(std::string_view original, compared_form form, std::size_t limit)
{
    character_walk walk {original, form};
    while (walk.at < limit && walk.read())
        walk.step();
    return walk.compared_at;
}

} // namespace lexicon
