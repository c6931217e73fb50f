// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/ithkuil_letters.h"

#include "lexicon/base/unicode_text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace lexicon {
namespace {

    // Only a combining mark can make NFC change a word of this language's letters: one of U+0300 to U+036F or
    // the supplement blocks (U+1AB0, U+1DC0, U+20D0, U+FE20), see is_combining_mark. Other letters pass
    // untouched.
    std::string composed(std::string_view text)
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status))
            return std::string(text);
        const icu::UnicodeString source =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        const icu::UnicodeString result = nfc->normalize(source, status);
        if (U_FAILURE(status))
            return std::string(text);
        std::string out;
        result.toUTF8String(out);
        return out;
    }

    // The allographs people type for a letter, each to that letter; the composites with U+0355 are handled
    // where they are read.
    struct allograph
    {
        char32_t seen;
        char32_t letter;
    };

    constexpr allograph allographs[] = {
        {U'\u1E6D', U'\u0163'}, // ṭ
        {U'\u0167', U'\u0163'}, // ŧ
        {U'\u021B', U'\u0163'}, // ț
        {U'\u1E0D', U'\u1E11'}, // ḍ
        {U'\u0111', U'\u1E11'}, // đ
        {U'\u0142', U'\u013C'}, // ł
        {U'\u1E37', U'\u013C'}, // ḷ
        {U'\u017C', U'\u1E93'}, // ż
        {U'\u1E47', U'\u0148'}, // ṇ
        {U'\u0146', U'\u0148'}, // ņ
        {U'\u1E5B', U'\u0159'}, // ṛ
        {U'\u0157', U'\u0159'}, // ŗ
        {U'\u00EC', U'i'}, // ì
        {U'\u0131', U'i'}, // ı
        {U'\u00F9', U'u'}, // ù
        {U'\u2019', U'\''}, // ’
        {U'\u02BC', U'\''}, // ʼ
        {U'\u2018', U'\''}, // ‘
    };

    char32_t canonical_letter(char32_t cp)
    {
        // The letters of the language themselves are most of what comes here: none is an allograph.
        if (cp < 0xEC || (cp > 0xF9 && cp < 0x111) || (cp > 0x111 && cp < 0x131))
            return cp;
        for (const allograph &a : allographs)
            if (a.seen == cp)
                return a.letter;
        return cp;
    }

    bool is_combining_mark(char32_t v)
    {
        return (v >= 0x300 && v <= 0x36F) || (v >= 0x1AB0 && v <= 0x1AFF) || (v >= 0x1DC0 && v <= 0x1DFF)
            || (v >= 0x20D0 && v <= 0x20FF) || (v >= 0xFE20 && v <= 0xFE2F);
    }

    // The Latin letters a word is written in take a short way to their lowercase; the rest ask ICU.
    char32_t lowercase_letter(char32_t cp)
    {
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
            return cp + 0x20;
        if (cp >= 0xDF && cp <= 0xFF)
            return cp;
        if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177) || (cp >= 0x1E00 && cp <= 0x1E95))
            return cp | 1;
        if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E))
            return (cp & 1) != 0 ? cp + 1 : cp;
        return static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
    }

    // Appends the letters of text, or, with stop_at_marks, stops at the first combining mark (which NFC may
    // change) and returns false having appended a part. The letters are written in place into room made
    // first: none comes out more than twice as long as it went in.
    bool append_letters(std::string &out, std::string_view text, bool stop_at_marks)
    {
        const std::size_t base = out.size();
        out.resize(base + 2 * text.size() + 4);
        char *const begin = out.data();
        char *w = begin + base;
        const char *const s = text.data();
        const std::size_t n = text.size();
        bool whole = true;
        for (std::size_t i = 0; i < n;) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                // A run of ASCII at once: most of a word's letters are.
                do {
                    const char c = s[i++];
                    *w++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                } while (i < n && static_cast<unsigned char>(s[i]) < 0x80);
                continue;
            }
            // ä ë ö ü ç and the accented vowels (U+00DF to U+00FF but ì and ù) are lowercase letters already.
            const auto lead = static_cast<unsigned char>(s[i]);
            if (lead == 0xC3 && i + 1 < n) {
                const auto next = static_cast<unsigned char>(s[i + 1]);
                if (next >= 0x9F && next <= 0xBF && next != 0xAC && next != 0xB9) {
                    w[0] = s[i];
                    w[1] = s[i + 1];
                    w += 2;
                    i += 2;
                    continue;
                }
            }
            // So are č ļ ň ř š ţ ž.
            if ((lead == 0xC4 || lead == 0xC5) && i + 1 < n) {
                const char32_t cp =
                    (char32_t {lead} & 0x1F) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
                if (cp == U'\u010D' || cp == U'\u013C' || cp == U'\u0148' || cp == U'\u0159'
                    || cp == U'\u0161' || cp == U'\u0163' || cp == U'\u017E') {
                    w[0] = s[i];
                    w[1] = s[i + 1];
                    w += 2;
                    i += 2;
                    continue;
                }
            }
            const code_point cp = decode_utf8(s + i);
            i += cp.length;
            if (stop_at_marks && is_combining_mark(cp.value)) {
                whole = false;
                break;
            }
            if (cp.value == U'\u200B' || cp.value == U'\uFEFF')
                continue;
            if (cp.value == U'\u0355' && w != begin) {
                // d͕ l͕ r͕: the official site's composites, which NFC leaves apart.
                const char last = w[-1];
                if (last == 'd' || last == 'l' || last == 'r') {
                    const char32_t letter = last == 'd' ? U'\u1E11' : last == 'l' ? U'\u013C' : U'\u0159';
                    put_utf8(w - 1, letter);
                    w += utf8_length(letter) - 1;
                    continue;
                }
            }
            const char32_t letter = canonical_letter(lowercase_letter(cp.value));
            put_utf8(w, letter);
            w += utf8_length(letter);
        }
        out.resize(static_cast<std::size_t>(w - begin));
        return whole;
    }

} // namespace

void append_ithkuil_letters(std::string &out, std::string_view text)
{
    // One pass over the text as it is; a combining mark (rare) sends the whole text through NFC first.
    const std::size_t start = out.size();
    if (!append_letters(out, text, true)) {
        out.resize(start);
        const std::string whole = composed(text);
        append_letters(out, whole, false);
    }
}

char32_t fold_ithkuil_letter(char32_t c)
{
    const char32_t lower = lowercase_letter(c);
    const char32_t letter = canonical_letter(lower);
    // The quotes that stand for the glottal stop in a word are punctuation in a meaning: kept.
    return letter != lower && letter != U'\'' ? letter : c;
}

void ithkuil_key(std::string &out, std::string_view form)
{
    out.clear();
    append_ithkuil_letters(out, form);
    std::erase(out, '-');
}

} // namespace lexicon
