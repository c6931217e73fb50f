// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/words/text.h"

#include "lexicon/base/unicode_text.h"

#include <array>

namespace lexicon::words {
namespace {

    enum class char_role : std::uint8_t { letter, space, punctuation, hyphen, open_quote, close_quote };

    constexpr char_role role_of(char32_t cp)
    {
        // Letters and digits, most of any text, first.
        if ((cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9')
            || (cp >= 0xC0 && cp <= 0x17F && cp != 0xD7 && cp != 0xF7))
            return char_role::letter;
        switch (cp) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\r':
        case U'\v':
        case U'\f':
        case U'\u0085':
        case U'\u00A0':
        case U'\u1680':
        case U'\u2028':
        case U'\u2029':
        case U'\u202F':
        case U'\u205F':
        case U'\u3000':
            return char_role::space;
        case U'.':
        case U',':
        case U';':
        case U':':
        case U'!':
        case U'?':
        case U'"':
        case U'(':
        case U')':
        case U'[':
        case U']':
        case U'{':
        case U'}':
        case U'*':
        case U'_':
        case U'\u2026': // …
        case U'\u00AB': // «
        case U'\u00BB': // »
        case U'\u201C': // “
        case U'\u201D': // ”
        case U'\u201E': // „
        case U'\u2039': // ‹
        case U'\u203A': // ›
        case U'\u2E36':
        case U'\u2AF6': // ⫶
        case U'\u00BF': // ¿
        case U'\u00A1': // ¡
        case U'\u2014': // —
        case U'\u2013': // –
            return char_role::punctuation;
        case U'-':
            return char_role::hyphen;
        case U'\u2018':
            return char_role::open_quote;
        case U'\u2019':
            return char_role::close_quote;
        default:
            if (cp >= 0x2000 && cp <= 0x200A)
                return char_role::space;
            return char_role::letter;
        }
    }

    // The roles of ASCII by a table: most of a text is ASCII letters, read a byte at a time.
    constexpr std::array<char_role, 128> ascii_roles = [] {
        std::array<char_role, 128> roles {};
        for (char32_t c = 0; c < 128; ++c)
            roles[c] = role_of(c);
        return roles;
    }();

    struct reader
    {
        std::string_view text;
        std::size_t at = 0;

        bool done() const { return at >= text.size(); }

        code_point peek() const
        {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte < 0x80)
                return {byte, 1};
            // Ill-formed UTF-8 is a letter of one byte here; the word is refused when it is read.
            const std::size_t length = utf8_sequence_length(text[at]);
            if (at + length > text.size())
                return {0xFFFD, 1};
            for (std::size_t k = 1; k < length; ++k)
                if (!is_utf8_continuation(text[at + k]))
                    return {0xFFFD, 1};
            return decode_utf8(text.data() + at);
        }
    };

    constexpr bool is_digit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // A _ between two digits groups the digits of a number (1_000), which is read as one word.
    bool digit_separator(std::string_view text, std::size_t at)
    {
        return text[at] == '_' && at > 0 && at + 1 < text.size() && is_digit(text[at - 1])
            && is_digit(text[at + 1]);
    }

} // namespace

void split_text(std::string_view text, std::vector<text_word> &words)
{
    words.clear();
    reader r {text};
    bool quote_open = false;
    while (!r.done()) {
        // Skip to a word's first letter; ‘ before it opens a quote.
        const code_point cp = r.peek();
        const char_role role = role_of(cp.value);
        if (role != char_role::letter) {
            if (role == char_role::open_quote)
                quote_open = true;
            r.at += cp.length;
            continue;
        }
        // A run of letters, hyphens, ’ and ‘ inside; cut at white space and punctuation.
        const std::size_t start = r.at;
        std::size_t end = start;
        while (!r.done()) {
            const auto byte = static_cast<unsigned char>(text[r.at]);
            if (byte < 0x80) {
                const char_role ar = ascii_roles[byte];
                if ((ar == char_role::space || ar == char_role::punctuation) && !digit_separator(text, r.at))
                    break;
                end = ++r.at;
                continue;
            }
            // U+00C0 to U+017F, the two-byte letters of words (× and ÷ among them, as role_of has it), are
            // letters at a glance.
            if (byte >= 0xC3 && byte <= 0xC5 && r.at + 1 < text.size()
                && is_utf8_continuation(text[r.at + 1])) {
                r.at += 2;
                end = r.at;
                continue;
            }
            const code_point c = r.peek();
            const char_role cr = role_of(c.value);
            if (cr == char_role::space || cr == char_role::punctuation)
                break;
            r.at += c.length;
            end = r.at;
        }
        std::string_view run = text.substr(start, end - start);
        // A ’ ending the run closes an open quote; else it is a glottal stop and stays.
        while (run.ends_with("\u2019") && quote_open) {
            run.remove_suffix(3);
            quote_open = false;
        }
        while (run.ends_with("\u2018") || run.ends_with("-")) {
            run.remove_suffix(run.ends_with("-") ? 1 : 3);
        }
        // Members of a hyphenated chain.
        const std::size_t first_word = words.size();
        std::size_t from = 0;
        while (from <= run.size()) {
            std::size_t hyphen = run.find('-', from);
            if (hyphen == std::string_view::npos)
                hyphen = run.size();
            if (hyphen > from)
                words.push_back({start + from, hyphen - from, false, false});
            from = hyphen + 1;
        }
        if (words.size() - first_word > 1) {
            for (std::size_t k = first_word; k < words.size(); ++k)
                words[k].in_chain = true;
            words.back().chain_last = true;
        }
    }
}

std::size_t read_text(std::string_view text, std::vector<text_word> &cuts, std::vector<parsed_word> &words)
{
    split_text(text, cuts);
    if (words.size() < cuts.size())
        words.resize(cuts.size());
    bool foreign_next = false;
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const std::string_view written = text.substr(cuts[k].offset, cuts[k].length);
        parsed_word &word = words[k];
        if (foreign_next && !cuts[k].in_chain) {
            assign_valid_utf8(word.written, written);
            word.letters.clear();
            word.error.clear();
            word.affix_count = 0;
            word.carrier = false;
            word.note = {};
            word.kind = word_kind::foreign_text;
            foreign_next = false;
            continue;
        }
        parse_word(written, word);
        foreign_next = word.ok() && word.carrier && !cuts[k].in_chain;
    }
    // A concatenated formative written apart needs the formative it joins next: read, with a note.
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        parsed_word &word = words[k];
        if (cuts[k].in_chain || !word.ok() || word.kind != word_kind::formative
            || word.formative.concatenation == 0)
            continue;
        const bool parent_next =
            k + 1 < cuts.size() && words[k + 1].ok() && words[k + 1].kind == word_kind::formative;
        if (!parent_next && word.note.empty())
            word.note = "a concatenated formative, with no formative after it to join";
    }
    // Every member of a hyphenated chain but the last is a concatenated formative; the last is not.
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        if (!cuts[k].in_chain || !words[k].ok())
            continue;
        parsed_word &word = words[k];
        const bool formative = word.kind == word_kind::formative;
        const bool concatenated = formative && word.formative.concatenation != 0;
        if (!cuts[k].chain_last && !concatenated) {
            word.error = word.written
                + ": in a chain joined by hyphens, every word before the last is a "
                  "concatenated formative (h, hw, hl, hr, hm or hn first)";
        } else if (cuts[k].chain_last && (!formative || concatenated)) {
            word.error = word.written
                + ": the last word of a chain joined by hyphens is a formative that is not "
                  "concatenated";
        }
    }
    return cuts.size();
}

} // namespace lexicon::words
