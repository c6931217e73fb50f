// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/ithkuil_letters.h"
#include "lexicon/base/unicode_text.h"
#include "lexicon/words/word.h"
#include "lexicon/words/word_letters.h"
#include "lexicon/words/word_tables.h"

#include <array>
#include <cstdio>
#include <vector>

namespace lexicon::words {
namespace {

    // Longer than any word of the language by far; a longer "word" is refused before it is read.
    constexpr std::size_t max_word_bytes = 512;

    // The order fixes each vowel's index used by letter, classify and the tables below: a 0, ä 1,
    // e 2, ë 3, i 4, ö 5, o 6, ü 7, u 8. letter_of's cases and the ASCII vowel mapping keep to it.
    constexpr std::string_view plain_vowels[] = {"a", "ä", "e", "ë", "i", "ö", "o", "ü", "u"};
    // Two-vowel forms that count as one syllable; is_diphthong reads this list once into a table,
    // so a pair not listed, such as "ia", counts as two nuclei.
    constexpr std::string_view diphthongs[] = {
        "ai", "äi", "ei", "ëi", "oi", "öi", "ui", "au", "eu", "ëu", "ou", "iu"};

    // other covers anything outside the alphabet, a truncated UTF-8 sequence included;
    // split_groups refuses the word at the first such letter. glottal is the apostrophe.
    enum class letter_class : std::uint8_t { consonant, vowel, glottal, digit, other };

    struct letter
    {
        letter_class kind;
        // Meaningful for vowels only; a stressed vowel carries the index of its plain vowel.
        std::uint8_t vowel = 0; ///< index in plain_vowels
        bool stressed = false;
        // UTF-8 byte count, so the reader steps past the whole letter; 1 for ASCII and for a
        // truncated sequence.
        std::uint8_t length = 1; ///< bytes
    };

    // Letter classes of ASCII, then the few other letters by code point.
    constexpr std::array<letter_class, 128> ascii_classes = [] {
        // Every byte starts as other, so an ASCII letter not listed below, such as q, is no letter
        // of a word.
        std::array<letter_class, 128> classes {};
        for (auto &c : classes)
            c = letter_class::other;
        // With the five vowels, the digits and the apostrophe, these are the only ASCII characters
        // a word may hold.
        for (const char c : std::string_view("pbtdkgfvszxhcjmnrlwy"))
            classes[static_cast<unsigned char>(c)] = letter_class::consonant;
        for (const char c : std::string_view("aeiou"))
            classes[static_cast<unsigned char>(c)] = letter_class::vowel;
        for (char c = '0'; c <= '9'; ++c)
            classes[static_cast<unsigned char>(c)] = letter_class::digit;
        classes['\''] = letter_class::glottal;
        return classes;
    }();

    // The letter a code point written in len bytes is.
    constexpr letter letter_of(char32_t cp, std::uint8_t len)
    {
        // Ten consonants with diacritics, four plain vowels written with diacritics and nine
        // stressed vowels; any other code point is other. len is passed through so the caller
        // advances by the whole sequence.
        switch (cp) {
        case U'\u0163': // ţ
        case U'\u1E11': // ḑ
        case U'\u0161': // š
        case U'\u017E': // ž
        case U'\u00E7': // ç
        case U'\u013C': // ļ
        case U'\u1E93': // ẓ
        case U'\u010D': // č
        case U'\u0148': // ň
        case U'\u0159': // ř
            return {letter_class::consonant, 0, false, len};
        case U'\u00E4':
            return {letter_class::vowel, 1, false, len};
        case U'\u00EB':
            return {letter_class::vowel, 3, false, len};
        case U'\u00F6':
            return {letter_class::vowel, 5, false, len};
        case U'\u00FC':
            return {letter_class::vowel, 7, false, len};
        case U'\u00E1':
            return {letter_class::vowel, 0, true, len};
        case U'\u00E2':
            return {letter_class::vowel, 1, true, len};
        case U'\u00E9':
            return {letter_class::vowel, 2, true, len};
        case U'\u00EA':
            return {letter_class::vowel, 3, true, len};
        case U'\u00ED':
            return {letter_class::vowel, 4, true, len};
        case U'\u00F4':
            return {letter_class::vowel, 5, true, len};
        case U'\u00F3':
            return {letter_class::vowel, 6, true, len};
        case U'\u00FB':
            return {letter_class::vowel, 7, true, len};
        case U'\u00FA':
            return {letter_class::vowel, 8, true, len};
        default:
            return {letter_class::other, 0, false, len};
        }
    }

    // Reached for lead bytes the fast tables in classify do not cover: three-byte letters such as
    // ẓ and ḑ, and any byte that does not begin a well-formed two-byte sequence.
    letter classify_slow(std::string_view text, std::size_t at)
    {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Same ASCII mapping as ascii_letters, kept here so this path stands on its own.
        if (byte < 0x80) {
            const letter_class kind = ascii_classes[byte];
            if (kind != letter_class::vowel)
                return {kind};
            const std::uint8_t v = byte == 'a' ? 0 : byte == 'e' ? 2 : byte == 'i' ? 4 : byte == 'o' ? 6 : 8;
            return {kind, v};
        }
        const std::size_t length = utf8_sequence_length(text[at]);
        // A sequence that would run past the text is one byte of class other, so split_groups
        // refuses it instead of reading beyond the end.
        if (at + length > text.size())
            return {letter_class::other, 0, false, 1};
        return letter_of(decode_utf8(text.data() + at).value, static_cast<std::uint8_t>(length));
    }

    // Two-byte letters by their bytes (lead byte 0xC0-0xDF, then the continuation), built with the
    // program: every letter of a word is classified, and most non-ASCII ones are two bytes long.
    constexpr std::array<letter, 32 * 64> two_byte_letters = [] {
        // Indexed by (lead - 0xC0) * 64 + (continuation - 0x80), and lead << 6 | next rebuilds the
        // code point: ä is C3 A4, index 3 * 64 + 36 = 228, code point 0xE4. Leads C0 and C1 give
        // code points below 0x80, which letter_of classes other.
        std::array<letter, 32 * 64> t {};
        for (char32_t lead = 0; lead < 32; ++lead)
            for (char32_t next = 0; next < 64; ++next)
                t[lead * 64 + next] = letter_of(lead << 6 | next, 2);
        return t;
    }();

    // ASCII letters whole, vowels' indexes included.
    constexpr std::array<letter, 128> ascii_letters = [] {
        // The ASCII branch of classify_slow computed at compile time, so classify needs one load
        // per ASCII letter.
        std::array<letter, 128> t {};
        for (std::size_t byte = 0; byte < 128; ++byte) {
            const letter_class kind = ascii_classes[byte];
            const std::uint8_t v = kind != letter_class::vowel ? 0
                : byte == 'a'                                  ? 0
                : byte == 'e'                                  ? 2
                : byte == 'i'                                  ? 4
                : byte == 'o'                                  ? 6
                                                               : 8;
            t[byte] = {kind, v};
        }
        return t;
    }();

    // ASCII comes from ascii_letters, a lead C0-DF followed by a continuation byte from
    // two_byte_letters; everything else, a lead at the very end included, goes to classify_slow.
    inline letter classify(std::string_view text, std::size_t at)
    {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80)
            return ascii_letters[byte];
        // at + 1 < text.size() keeps the read of the continuation byte inside the text.
        if ((byte & 0xE0) == 0xC0 && at + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            if ((next & 0xC0) == 0x80)
                return two_byte_letters[(byte - 0xC0) * 64 + (next - 0x80)];
        }
        return classify_slow(text, at);
    }

    // The vowel table by the letters' indexes: [first][second], second 9 where there is one letter.
    const std::array<vowel_place, 100> &vowel_places()
    {
        // Built once, on first call. first runs 0-8, so indexes 90-99 are never filled nor read.
        static const std::array<vowel_place, 100> places = [] {
            std::array<vowel_place, 100> table {};
            for (std::uint8_t first = 0; first < 9; ++first)
                for (std::uint8_t second = 0; second < 10; ++second) {
                    std::string form(plain_vowels[first]);
                    if (second < 9)
                        form += plain_vowels[second];
                    // Callers take a place of series 0 as no vowel form.
                    table[first * 10 + second] = find_vowel(form);
                }
            return table;
        }();
        return places;
    }

    // One run of the word: consonants, digits, or vowels with their glottal stop. In any word
    // split_groups accepts, consonant and vowel groups alternate, which every parser's i + 2
    // stepping relies on.
    struct group
    {
        // True for a run of vowels and apostrophes, whichever comes first.
        bool vowel = false;
        bool digits = false; ///< a numeral in a consonant's place
        span text; ///< as written, stress kept
        // Vowel groups:
        bool glottal = false;
        bool stressed = false;
        std::uint8_t nuclei = 0;
        // At most two plain vowels of at most two bytes each, so four of the eight bytes suffice.
        char plain[8] {}; ///< the form without stress or glottal stop
        std::uint8_t plain_length = 0;
        // Series and degree from vowel_places, keyed by the plain vowels; series 0 means no vowel
        // form to every reader below.
        vowel_place place;

        // The view points into this group, so it is valid only while the group is, and groups is
        // cleared for each word.
        std::string_view form() const { return {plain, plain_length}; }
    };

    // Carries one word through parsing: out receives slots and spans, and groups is the thread's
    // buffer that split_groups fills and every parse_ function indexes.
    struct reader
    {
        // Each span a parser records is an offset into out.letters, resolved by the text helpers
        // below.
        parsed_word &out;
        std::vector<group> &groups;
        // 2 after a stripped ç, 4 after a stripped çë, else 0; split_groups starts here.
        std::size_t first = 0; ///< where the slots start in out.letters (past a sentence prefix)

        std::string_view text(const group &g) const { return out.text(g.text); }

        std::string_view text(std::size_t i) const { return text(groups[i]); }

        std::string_view text(span s) const { return out.text(s); }

        // Builds the message from the word as written, then ": " and why, replacing control
        // characters and DEL by '?'. Always returns false, so callers return it directly.
        bool fail(std::string_view why)
        {
            out.error.clear();
            std::string_view shown = out.written;
            // Cutting at 40 may split a character: trailing continuation bytes go, then one byte
            // more, the lead of the split character or the last whole one. A 50-letter ASCII word
            // shows 39 letters and "…".
            if (shown.size() > 40) {
                shown = shown.substr(0, 40);
                while (!shown.empty() && is_utf8_continuation(shown[shown.size() - 1]))
                    shown.remove_suffix(1);
                if (!shown.empty())
                    shown.remove_suffix(1);
            }
            for (const char c : shown)
                out.error.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
            if (shown.size() < out.written.size())
                out.error += "…";
            out.error += ": ";
            out.error += why;
            return false;
        }

        // Joins the parts into one message; each part must be something std::string::append takes,
        // such as a string view or a literal.
        template <typename... Parts> bool fail_with(const Parts &...parts)
        {
            std::string why;
            (why.append(parts), ...);
            return fail(why);
        }
    };

    // Digits with optional underscores and at least one digit: "1_000" is a numeral, "__" is not.
    bool is_digit_word(std::string_view text)
    {
        bool digit = false;
        for (const char c : text) {
            if (c >= '0' && c <= '9')
                digit = true;
            else if (c != '_')
                return false;
        }
        return digit;
    }

    // Shows a character of a message as written, or as U+XXXX where it would not show.
    std::string shown_character(std::string_view letters, std::size_t at, std::size_t length)
    {
        // seen is one letter of the word; a one-byte letter is its own code point.
        const std::string_view seen = letters.substr(at, length);
        char32_t cp = static_cast<unsigned char>(seen[0]);
        if (length > 1)
            cp = decode_utf8(seen.data()).value;
        // Controls, C1 controls, combining marks, zero-width and directional marks and the byte
        // order mark are shown by code: a combining acute alone gives "U+0301".
        const bool invisible = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)
            || (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x200B && cp <= 0x200F)
            || (cp >= 0x2028 && cp <= 0x202E) || cp == 0xFEFF;
        if (!invisible)
            return std::string(seen);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        return code;
    }

    // Whether two vowels (indexes in plain_vowels) make one syllable, by a table: every vowel group asks.
    bool is_diphthong(std::uint8_t first, std::uint8_t second)
    {
        // Built once: for each ordered pair of plain vowels, whether their spelling is in
        // diphthongs. "ai" (0, 4) is true, "ia" (4, 0) false.
        static const std::array<bool, 81> table = [] {
            std::array<bool, 81> t {};
            for (std::uint8_t a = 0; a < 9; ++a)
                for (std::uint8_t b = 0; b < 9; ++b) {
                    const std::string two = std::string(plain_vowels[a]) + std::string(plain_vowels[b]);
                    for (const std::string_view d : diphthongs)
                        t[a * 9 + b] = t[a * 9 + b] || d == two;
                }
            return t;
        }();
        return table[first * 9 + second];
    }

    // Cuts the letters into consonant and vowel groups and reads the stress.
    bool split_groups(reader &r)
    {
        // Splits from r.first to the end, one group per run, counting syllable nuclei and noting
        // which one bears a written accent; the stress is then set from that nucleus's distance to
        // the end.
        const std::string_view letters = r.out.letters;
        const std::array<vowel_place, 100> &places = vowel_places();
        // groups is reused from word to word; clearing it keeps its capacity.
        r.groups.clear();
        // The index, among all the word's nuclei, of the accented one; -1 while none is seen. It
        // also refuses an accent in a second group.
        int accented_nucleus = -1;
        int nuclei = 0;
        std::size_t i = r.first;
        while (i < letters.size()) {
            const letter l = classify(letters, i);
            // The first character outside the alphabet ends the parse with a message naming it.
            if (l.kind == letter_class::other) {
                std::string why = shown_character(letters, i, l.length);
                if (why == "-")
                    return r.fail("a hyphen joins the formatives of a chain, and cannot stand here");
                why += " is not a New Ithkuil letter";
                // why begins with the character itself, so "q " matches only a q.
                if (why.starts_with("q ") || why.starts_with("ˇ") || why.starts_with("^")
                    || why.starts_with("ʰ"))
                    why += " (it looks like the older Ithkuil)";
                return r.fail(why);
            }
            // Built where it is kept: a group is most of a cache line, and every word has several.
            group &g = r.groups.emplace_back();
            // An apostrophe starts a vowel group too; a group that opens with one, or holds no
            // vowel, is refused below.
            g.vowel = l.kind != letter_class::consonant && l.kind != letter_class::digit;
            g.digits = l.kind == letter_class::digit;
            g.text.begin = static_cast<std::uint32_t>(i);
            if (!g.vowel) {
                // A numeral stands where a root or an affix's consonants go; it is no part of a cluster.
                while (i < letters.size()) {
                    const letter c = classify(letters, i);
                    // A digit next to a consonant fails; a vowel or apostrophe ends the run.
                    if (c.kind != l.kind) {
                        if (c.kind == letter_class::consonant || c.kind == letter_class::digit)
                            return r.fail(
                                "digits and consonants are mixed in one group: a numeral stands alone "
                                "between vowels");
                        break;
                    }
                    i += c.length;
                }
                g.text.length = static_cast<std::uint32_t>(i - g.text.begin);
            } else {
                // At most three indexes are kept; a fourth vowel ends the loop, and the group is
                // then refused as three in a row.
                std::uint8_t vowels[4] {};
                int vowel_count = 0;
                // glottal_at is the number of vowels read before the apostrophe: 1 for "a'", 0 for
                // a group opening with it.
                int glottal_at = -1;
                int accent_at = -1;
                while (i < letters.size()) {
                    const letter c = classify(letters, i);
                    if (c.kind == letter_class::glottal) {
                        if (glottal_at >= 0) {
                            // The span is extended through the second apostrophe so the message
                            // shows it.
                            g.text.length = static_cast<std::uint32_t>(i + 1 - g.text.begin);
                            return r.fail_with("\"", r.text(g), "\" holds two glottal stops");
                        }
                        glottal_at = vowel_count;
                    } else if (c.kind == letter_class::vowel) {
                        if (vowel_count == 3)
                            break;
                        if (c.stressed) {
                            // A second accent fails whether it is in this group or an earlier one.
                            if (accent_at >= 0 || accented_nucleus >= 0)
                                return r.fail("two syllables are marked as stressed");
                            accent_at = vowel_count;
                        }
                        vowels[vowel_count++] = c.vowel;
                    } else {
                        break;
                    }
                    i += c.length;
                }
                g.text.length = static_cast<std::uint32_t>(i - g.text.begin);
                // A group of apostrophes alone: at the start of the word (after the one parse_word
                // drops) or after a consonant group.
                if (vowel_count == 0)
                    return r.fail(r.groups.size() == 1 ? "a glottal stop cannot begin a word"
                                                       : "a glottal stop must follow a vowel");
                // An apostrophe before the first vowel, as in "'a" after a consonant.
                if (glottal_at == 0)
                    return r.fail_with("\"", r.text(g), "\": a glottal stop must follow a vowel");
                if (vowel_count > 2)
                    return r.fail_with("\"", r.text(g), "\" is no vowel form: three vowels in a row");
                g.glottal = glottal_at > 0;
                // The count before the collapse below, so "a'a" still counts two nuclei.
                const int written_count = vowel_count;
                // "a'a" is the form a written finally with its glottal stop.
                if (vowel_count == 2 && vowels[0] == vowels[1] && glottal_at == 1)
                    vowel_count = 1;
                // Copies the plain spellings, stress marks and apostrophe dropped: "éi" gives
                // "ei", "a'a" gives "a".
                for (int v = 0; v < vowel_count; ++v) {
                    // One or two bytes.
                    const std::string_view plain = plain_vowels[vowels[v]];
                    g.plain[g.plain_length] = plain[0];
                    if (plain.size() == 2)
                        g.plain[g.plain_length + 1] = plain[1];
                    g.plain_length = static_cast<std::uint8_t>(g.plain_length + plain.size());
                }
                // Two vowels are one nucleus only as a listed diphthong with no apostrophe
                // between: "ai" 1, "a'i" 2, "ia" 2.
                if (written_count == 1)
                    g.nuclei = 1;
                else
                    g.nuclei = static_cast<std::uint8_t>(
                        glottal_at != 1 && is_diphthong(vowels[0], vowels[1]) ? 1 : 2);
                if (accent_at >= 0) {
                    // An accent on the second vowel of a diphthong, as in "aí", is refused.
                    if (accent_at == 1 && g.nuclei == 1 && vowel_count == 2)
                        return r.fail_with(
                            "\"", r.text(g), "\": the accent goes on the first vowel of a diphthong");
                    // The nucleus before this group's count, plus one when the group has two
                    // nuclei and the second vowel is accented. In "alá", one nucleus comes before
                    // "á", so accented_nucleus is 1.
                    accented_nucleus = nuclei + (g.nuclei == 1 ? 0 : accent_at > 0 ? 1 : 0);
                    g.stressed = true;
                }
                nuclei += g.nuclei;
                // Two vowels are looked up as [first][second], one as [first][9]; collapsed "a'a"
                // takes a's place.
                g.place = places[vowels[0] * 10 + (vowel_count == 2 ? vowels[1] : 9)];
            }
            // Checked after each group, so the 65th fails the word.
            if (r.groups.size() > 64)
                return r.fail("more letter groups than any word of the language has");
        }
        // With no accent, a word of one nucleus or none is monosyllabic and any longer one
        // penultimate.
        if (accented_nucleus < 0) {
            r.out.stress = nuclei <= 1 ? stress::monosyllabic : stress::penultimate;
        } else {
            // from_end 1 is the last nucleus: "alá" has 2 nuclei with the accent on index 1, so
            // from_end is 1 and the stress ultimate.
            const int from_end = nuclei - accented_nucleus;
            // Both marks are read, and said to be needless: a stricter reading refuses them.
            if (nuclei == 1) {
                r.out.stress = stress::monosyllabic;
                r.out.note = "the accent is needless on a word of one syllable";
            } else if (from_end == 1) {
                r.out.stress = stress::ultimate;
            } else if (from_end == 2) {
                r.out.stress = stress::penultimate;
                r.out.note =
                    "the accent marks the default (penultimate) stress, which is written without one";
            } else if (from_end == 3)
                r.out.stress = stress::antepenultimate;
            else
                return r.fail("the stress is marked four or more syllables from the end");
        }
        return true;
    }

    // --- Consonant forms
    // --------------------------------------------------------------------------------------

    // Cn forms: pattern 1 (h hl hr hm hn hň) and pattern 2 (w y hw hrw hmw hnw hňw); the value FAC/CCN …
    // HYP/CCV.
    struct cn_form
    {
        // Index 0-5 in the form tables, or -1 where the letters are no Cn.
        int value = -1;
        // 1 or 2 for a Cn, 0 with value -1.
        int pattern = 0;
    };

    // Expects letters already known to start with h, w or y; y reads as pattern 2 value 0, like w.
    cn_form find_cn_of_hwy(std::string_view c)
    {
        static constexpr std::string_view pattern1[] = {"h", "hl", "hr", "hm", "hn", "hň"};
        static constexpr std::string_view pattern2[] = {"w", "hw", "hrw", "hmw", "hnw", "hňw"};
        for (int i = 0; i < 6; ++i) {
            if (pattern1[i] == c)
                return {i, 1};
            if (pattern2[i] == c)
                return {i, 2};
        }
        if (c == "y")
            return {0, 2};
        return {};
    }

    // Most groups are no Cn, and every Cn begins with h, w or y: the others are turned away inline, at
    // every place that asks.
    [[gnu::always_inline]] inline cn_form find_cn(std::string_view c)
    {
        // A first-byte test inline, so most consonant groups cost one compare; c.empty() keeps
        // c[0] in range.
        if (c.empty() || (c[0] != 'h' && c[0] != 'w' && c[0] != 'y'))
            return {};
        return find_cn_of_hwy(c);
    }

    [[gnu::always_inline]] inline bool is_cn(std::string_view c)
    {
        return find_cn(c).value >= 0;
    }

    // A Cp is h with at least one more byte; its index 0-3 in suppletive_forms, else -1.
    int find_cp(std::string_view c)
    {
        if (c.size() < 2 || c[0] != 'h')
            return -1;
        for (int i = 0; i < 4; ++i)
            if (suppletive_forms[i] == c)
                return i;
        return -1;
    }

    // Reads a referent cluster: referents and at most one perspective marker. in_affix takes the affix forms
    // of Obv and PVS and refuses A.
    bool read_referents(std::string_view c, referent_list &list, bool in_affix)
    {
        // Cleared first; on failure the list may still hold the referents read before the bad
        // letter.
        list = {};
        bool perspective_seen = false;
        std::size_t i = 0;
        // Records the perspective, 1 for ļ or tļ, 2 for ç or x, 3 for w or y; a second one fails
        // the cluster.
        const auto take_perspective = [&](std::uint8_t p) {
            if (perspective_seen)
                return false;
            perspective_seen = true;
            list.perspective = p;
            return true;
        };
        while (i < c.size()) {
            // one is the first letter's byte length; two covers the first two letters, or equals
            // one where a single letter is left.
            const std::size_t one = utf8_sequence_length(c[i]);
            const std::size_t two = i + one < c.size() ? one + utf8_sequence_length(c[i + one]) : one;
            const std::string_view pair = c.substr(i, two);
            const std::string_view single = c.substr(i, one);
            bool found = false;
            // Two-letter forms are tried before one-letter ones, so a two-letter referent is never
            // split into two.
            if (two > one) {
                if (pair == "tļ") {
                    if (!take_perspective(1))
                        return false;
                    i += two;
                    continue;
                }
                // Two-letter referents are targets 8-10, each with three forms; in an affix only
                // target 8 is read from its own forms.
                for (std::uint8_t t = 8; t < 11 && !found; ++t)
                    for (std::uint8_t e = 0; e < 3 && !found; ++e)
                        if (!in_affix || t == 8) {
                            if (referent_targets[t].forms[e] == pair) {
                                if (list.count == max_referents)
                                    return false;
                                list.items[list.count++] = {t, e};
                                found = true;
                            }
                        }
                // In an affix, targets 9 and 10 take affix_obviative_forms: k 0-2 gives target 9,
                // 3-5 target 10, with k % 3 as the form index.
                if (in_affix)
                    for (std::uint8_t k = 0; k < 6 && !found; ++k)
                        if (affix_obviative_forms[k] == pair) {
                            if (list.count == max_referents)
                                return false;
                            list.items[list.count++] = {
                                static_cast<std::uint8_t>(k < 3 ? 9 : 10), static_cast<std::uint8_t>(k % 3)};
                            found = true;
                        }
                if (found) {
                    i += two;
                    continue;
                }
            }
            if (single == "ļ") {
                if (!take_perspective(1))
                    return false;
            } else if (single == "ç" || single == "x") {
                if (!take_perspective(2))
                    return false;
            } else if (single == "w" || single == "y") {
                // w and y are a perspective only outside an affix; in an affix they fail the
                // cluster.
                if (in_affix || !take_perspective(3))
                    return false;
            } else {
                // One-letter referents are targets 0-7, each with three forms.
                for (std::uint8_t t = 0; t < 8 && !found; ++t)
                    for (std::uint8_t e = 0; e < 3 && !found; ++e)
                        if (referent_targets[t].forms[e] == single) {
                            if (list.count == max_referents)
                                return false;
                            list.items[list.count++] = {t, e};
                            found = true;
                        }
                if (!found)
                    return false;
            }
            i += one;
        }
        // A cluster of a perspective alone holds no referent and fails.
        return list.count > 0;
    }

    // --- Vowel forms
    // ------------------------------------------------------------------------------------------

    // A case from a vowel form: cases 1-36 plainly, 37-68 with the glottal stop (degree 8 and 0 have none).
    int case_of(vowel_place place, bool glottal)
    {
        // Series 0 (no vowel form) and degree 0 carry no case.
        if (place.series == 0 || place.degree == 0)
            return -1;
        // Without a glottal stop, 9 cases per series, 0-35: series 2 degree 3 gives 11.
        if (!glottal)
            return 9 * (place.series - 1) + place.degree - 1;
        if (place.degree == 8)
            return -1;
        // With one, degree 8 has no case, so 8 per series follow 36 and degree 9 takes degree 8's
        // place: series 2 degree 9 gives 36 + 8 + 7 = 51, the largest 67.
        return 36 + 8 * (place.series - 1) + (place.degree < 8 ? place.degree - 1 : place.degree - 2);
    }

    // Narrows to a byte; -1 becomes 255.
    std::uint8_t u8(int value)
    {
        return static_cast<std::uint8_t>(value);
    }

    // --- Affixes
    // ----------------------------------------------------------------------------------------------

    bool invalid_cs(std::string_view cs)
    {
        // A Cs may not start with h, w or y, nor be ç, ļ, ļw or ļy; an affix root's consonants
        // take the same test.
        return cs.starts_with("h") || cs.starts_with("w") || cs.starts_with("y") || cs == "ç" || cs == "ļ"
            || cs == "ļw" || cs == "ļy";
    }

    // Reads the affix of vowel group v and consonant group c into out (form, degree, type, special meaning).
    // alone: the only affix of its slot, where a series 3 vowel makes a referential affix.
    bool read_affix(reader &r, const group &v, const group &c, bool alone, affix &a)
    {
        // The spans are kept first, so each affix keeps its letters whichever form it takes.
        a.vx = v.text;
        a.cs = c.text;
        const std::string_view cs = r.text(c);
        if (v.place.series == 0)
            return r.fail_with("\"", r.text(v), "\" before ", cs, " is no affix vowel (Vx)");
        if (invalid_cs(cs))
            return r.fail_with(cs, " cannot be an affix's consonants (Cs)");
        a.degree = v.place.degree;
        // Series 1-3 give type 1-3; series 4 is type 1 unless a form below sets another.
        a.type = v.place.series <= 3 ? v.place.series : 1;
        a.form = affix_form::plain;
        // Series 4 degree 0 stacks a Ca, read ungeminated.
        if (v.place.series == 4 && v.place.degree == 0) {
            const int ca = find_ca(cs, false);
            if (ca < 0)
                return r.fail_with("üö stacks a Ca, but ", cs, " is no Ca");
            a.form = affix_form::ca_stack;
            a.ca = ca_of_index(ca);
            return true;
        }
        // The ending picks the case set: a y ending reads the vowel as if it had a glottal stop,
        // giving cases 36-67, so "sy" after the vowel of case 0 gives case 36.
        const bool w_case = cs == "sw" || cs == "zw" || cs == "čw";
        const bool y_case = cs == "sy" || cs == "zy" || cs == "čy";
        const bool inverse_w = cs == "šw" || cs == "žw" || cs == "jw";
        const bool inverse_y = cs == "šy" || cs == "žy" || cs == "jy";
        if (w_case || y_case || inverse_w || inverse_y || cs == "lw" || cs == "ly") {
            const int c_ = case_of({v.place.series, v.place.degree}, y_case || inverse_y || cs == "ly");
            if (c_ < 0)
                return r.fail_with("\"", r.text(v), "\" is no case for the case affix ", cs);
            a.case_ = u8(c_);
            if (cs == "lw" || cs == "ly") {
                a.form = affix_form::case_stack;
                return true;
            }
            a.form = w_case || y_case ? affix_form::case_accessor : affix_form::inverse_case_accessor;
            const char first = cs[0];
            // lead is everything before the final one-byte w or y, so "žw" gives "ž": s or š is
            // type 1, z or ž type 2, č or j type 3.
            const std::string_view lead = cs.substr(0, cs.size() - 1);
            a.type = u8(first == 's' || lead == "š" ? 1 : first == 'z' || lead == "ž" ? 2 : 3);
            return true;
        }
        // nļ takes an illocution (series 1, degrees 1-9 to 0-8) or a validation (series 2,
        // illocution left 0).
        if (cs == "nļ") {
            if (v.place.degree == 0 || v.place.series > 2)
                return r.fail_with("\"", r.text(v), "\" is no illocution or validation for nļ");
            a.form = affix_form::illocution;
            if (v.place.series == 1) {
                a.illocution = u8(v.place.degree - 1);
            } else {
                a.illocution = 0;
                a.validation = u8(v.place.degree - 1);
            }
            return true;
        }
        // A referential affix: series 4 always, series 3 only where the affix is alone in its
        // slot.
        if (v.place.degree > 0 && (v.place.series == 4 || (v.place.series == 3 && alone))) {
            if (!read_referents(cs, a.referents, true)) {
                if (v.place.series == 4)
                    return r.fail_with(
                        "\"", r.text(v), "\" makes a referential affix, but ", cs, " is no referent");
                return true; // a lone type 3 affix whose consonants are no referents is read as it stands
            }
            a.form = affix_form::referential;
            // Series 4 gives cases 0-8 and series 3 cases 9-17: series 3 degree 2 gives 10.
            a.case_ = u8(v.place.series == 4 ? v.place.degree - 1 : 9 + v.place.degree - 1);
            return true;
        }
        return true;
    }

    bool add_affix(reader &r, const affix &a)
    {
        // Checked before the write, so out.affixes is never overrun.
        if (r.out.affix_count == max_affixes)
            return r.fail("more affixes than this reads (16)");
        r.out.affixes[r.out.affix_count++] = a;
        return true;
    }

    // --- Formatives
    // -------------------------------------------------------------------------------------------

    struct cc_form
    {
        std::string_view letters;
        // 0 without concatenation, else the concatenation type 1 or 2.
        std::uint8_t concatenation;
        std::uint8_t shortcut; ///< 0 none, 1 w-series, 2 y-series
    };

    constexpr cc_form cc_forms[] = {{"w", 0, 1}, {"y", 0, 2}, {"h", 1, 0}, {"hl", 1, 1}, {"hm", 1, 2},
        {"hw", 2, 0}, {"hr", 2, 1}, {"hn", 2, 2}};

    // Keeps a word opening with a Cc from reading as a combination referential.
    bool is_cc_form(std::string_view letters)
    {
        for (const cc_form &form : cc_forms)
            if (form.letters == letters)
                return true;
        return false;
    }

    // Stem and version by the degree of Vv (index degree; 0 and 5 are special).
    constexpr std::uint8_t vv_stem[10] = {0, 1, 1, 2, 2, 0, 0, 0, 3, 3};
    constexpr std::uint8_t vv_version[10] = {0, 0, 1, 0, 1, 0, 1, 0, 1, 0};

    // Ca shortcut values by series: w-shortcut then y-shortcut.
    ca_value shortcut_ca(int shortcut, int series)
    {
        // Starts from ca_value's defaults and sets only what the shortcut and Vv series change: w
        // with series 4 gives perspective 1 and essence 1, y with series 3 perspective 3.
        ca_value ca;
        if (shortcut == 1) {
            if (series == 2 || series == 4)
                ca.perspective = 1;
            if (series == 3)
                ca.perspective = 2;
            if (series == 4)
                ca.essence = 1;
        } else {
            if (series == 1 || series == 4)
                ca.extension = 1;
            if (series == 2 || series == 4)
                ca.essence = 1;
            if (series == 3)
                ca.perspective = 3;
        }
        return ca;
    }

    bool read_vn(reader &r, const group &v, const group &c, formative_slots &f)
    {
        // cn.value is -1 where c is no Cn; the spans and f.cn are set before the checks, so they
        // hold even when the read fails.
        const cn_form cn = find_cn(r.text(c));
        f.vn_letters = v.text;
        f.cn_letters = c.text;
        f.cn = u8(cn.value);
        f.vn_written = true;
        if (v.place.series == 0 || v.place.degree == 0)
            return r.fail_with("\"", r.text(v), "\" before ", r.text(c), " is no Vn form");
        // h after series 1 degree 1 is the default slot VIII and is refused when written.
        if (cn.pattern == 1 && cn.value == 0 && v.place.series == 1 && v.place.degree == 1)
            return r.fail_with("\"", r.text(v), r.text(c),
                "\" is the default slot VIII (MNO, FAC/CCN), which is never written");
        // A pattern 2 Cn reads the vowel as an aspect, 9 per series (0-35); otherwise the series
        // gives the category and the degree the value.
        if (cn.pattern == 2) {
            f.vn_kind = vn_category::aspect;
            f.vn = u8(9 * (v.place.series - 1) + v.place.degree - 1);
        } else {
            f.vn_kind = static_cast<vn_category>(v.place.series - 1);
            f.vn = u8(v.place.degree - 1);
        }
        return true;
    }

    // Reads slots I-IX left to right with i as the cursor: optional Cc, Vv, root, then Vr, slot V
    // and Ca, or slot V straight after the root under a Ca shortcut; then slot VII, an optional Vn
    // Cn and a final Vc or Vk. out.affixes receives slot V, slot VII and the Vv affix in that
    // order.
    bool parse_formative(reader &r)
    {
        parsed_word &out = r.out;
        formative_slots &f = out.formative;
        f = {};
        out.kind = word_kind::formative;
        const auto &g = r.groups;
        const std::size_t n = g.size();
        std::size_t i = 0;
        int shortcut = 0;
        // The first byte of the first group; a multi-byte letter never matches w, y or h.
        const char lead = out.letters[g[0].text.begin];
        if (!g[0].vowel && (lead == 'w' || lead == 'y' || lead == 'h')) {
            // The forms are distinct, so at most one matches and moves i past slot I.
            for (const cc_form &cc : cc_forms)
                if (cc.letters == r.text(0)) {
                    f.cc = g[0].text;
                    f.concatenation = cc.concatenation;
                    shortcut = cc.shortcut;
                    i = 1;
                }
        }
        const bool concatenated = f.concatenation != 0;
        if (concatenated && out.stress == stress::antepenultimate)
            return r.fail(
                "a concatenated formative takes no antepenultimate stress (only penultimate or ultimate)");
        // Without concatenation the stress gives the relation: penultimate 0, antepenultimate 2,
        // ultimate and monosyllabic 1, which makes the last vowel a Vk below.
        if (!concatenated)
            f.relation = u8(out.stress == stress::penultimate ? 0
                    : out.stress == stress::antepenultimate   ? 2
                                                              : 1);
        // Slot II.
        vowel_place vv {1, 1};
        // Vv's glottal stop, which must be written exactly when slot V holds two or more affixes.
        bool slot_v_mark = false;
        // A word opening with its root leaves Vv unwritten: an empty span at the root and vv at
        // series 1 degree 1.
        if (i == 0 && !g[0].vowel) {
            f.vv = {g[0].text.begin, 0};
        } else {
            if (i >= n || !g[i].vowel)
                return r.fail_with(r.text(0), " must be followed by a vowel (Vv)");
            f.vv = g[i].text;
            vv = g[i].place;
            slot_v_mark = g[i].glottal;
            if (vv.series == 0)
                return r.fail_with("\"", r.text(i), "\" is no Vv form");
            ++i;
        }
        if (i >= n || g[i].vowel)
            return r.fail("a formative needs a root (Cr) after its first vowel");
        // Slot III.
        const std::size_t cr = i++;
        f.cr = g[cr].text;
        const std::string_view root = r.text(cr);
        bool affix_root = false;
        // Vv degree 5 makes the root an affix's consonants (root_type 1): function 1 for series 3
        // or 4, version 1 for series 2 or 4, no stem.
        if (vv.degree == 5) {
            affix_root = true;
            f.root_type = 1;
            f.stem = none;
            f.function = u8(vv.series >= 3 ? 1 : 0);
            f.version = u8(vv.series == 2 || vv.series == 4 ? 1 : 0);
            if (shortcut != 0)
                return r.fail_with("the affix root ", root, " cannot take a Ca shortcut (", r.text(0), ")");
            if (invalid_cs(root))
                return r.fail_with(root, " cannot be an affix root's consonants");
        } else if (vv.degree == 0) {
            if (vv.series > 2)
                return r.fail_with("\"", r.text(f.vv), "\" is no Vv form");
            f.root_type = 2;
            f.version = u8(vv.series == 2 ? 1 : 0);
            if (!read_referents(root, f.root_referents, false))
                return r.fail_with(root, " after \"", r.text(f.vv), "\" is no cluster of referents");
        } else {
            // A plain root: stem and version from the tables; a digit group is a numeric root
            // (root_type 3). Forms starting with h, and ļ, ç, çç, çw, w and y are refused.
            f.stem = vv_stem[vv.degree];
            f.version = vv_version[vv.degree];
            if (g[cr].digits)
                f.root_type = 3;
            else if (root.starts_with("h") || root == "ļ" || root == "ç" || root == "çç" || root == "çw"
                || root == "w" || root == "y")
                return r.fail_with(root, " cannot be a root",
                    root == "çç" || root == "ç" || root == "çw" ? " (it would be read as the sentence prefix)"
                                                                : "");
        }
        // The shortcut's Ca depends on the Vv series, so it is set only once vv is known.
        if (shortcut != 0) {
            f.ca_shortcut = true;
            f.ca = shortcut_ca(shortcut, vv.series);
        }
        // The affix a Vv shortcut stands for, added last of slot VII.
        affix vv_affix;
        bool has_vv_affix = false;
        // Without a shortcut, Vv series 2-4 (degrees other than 0 and 5) stand for an affix at the
        // end of slot VII: Cs "r" for series 2, "t" for 3 and 4; degree 4 for series 2 and 3, 5
        // for 4.
        if (shortcut == 0 && vv.series >= 2 && vv.degree != 0 && vv.degree != 5) {
            has_vv_affix = true;
            vv_affix.slot = 7;
            vv_affix.from_vv = true;
            vv_affix.vx = f.vv;
            vv_affix.degree = u8(vv.series == 2 || vv.series == 3 ? 4 : 5);
            vv_affix.literal_cs = vv.series == 2 ? "r" : "t";
            vv_affix.type = 1;
        }
        // Glottal stops in vowels after the root. Without a shortcut one anywhere there marks the
        // case; under a shortcut no vowel is counted, and the final vowel's own stop decides.
        int glottal_after_root = 0;
        const auto count_glottal = [&](const group &v) {
            if (v.glottal)
                ++glottal_after_root;
        };
        int slot_v_count = 0;
        if (shortcut == 0) {
            // Slot IV.
            if (i >= n || !g[i].vowel)
                return r.fail_with("the root ", root, " must be followed by a vowel (Vr)");
            // The Vr series gives the context, 0-3.
            const group &vr = g[i++];
            f.vr = vr.text;
            count_glottal(vr);
            if (vr.place.series == 0)
                return r.fail_with("\"", r.text(vr), "\" after the root is not a Vr form");
            f.context = u8(vr.place.series - 1);
            if (affix_root) {
                // Under an affix root, Vr's degree is the root's degree and there is no
                // specification.
                f.root_degree = vr.place.degree;
                f.specification = none;
            } else {
                if (vr.place.degree == 5 || vr.place.degree == 0)
                    return r.fail_with("\"", r.text(vr), "\" after the root is not a Vr form (degree ",
                        vr.place.degree == 5 ? "5" : "0", " is no Vr of a root)");
                // Degrees 1-4 are function 0 and 6-9 function 1, the specification rising 0-3 then
                // falling: degree 7 gives function 1, specification 2.
                static constexpr std::uint8_t vr_function[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
                static constexpr std::uint8_t vr_spec[10] = {0, 0, 1, 2, 3, 0, 3, 2, 1, 0};
                f.function = vr_function[vr.place.degree];
                f.specification = vr_spec[vr.place.degree];
            }
            // Slots V and VI: is there a geminated Ca ahead?
            std::size_t k = i;
            // Stays n when no geminated Ca is found.
            std::size_t geminated_at = n;
            // Steps over consonant groups two at a time, passing the vowel between, until a Cn,
            // the last group, or the first group find_ca reads as geminated; slot V pairs lie
            // before it.
            while (k < n && !g[k].vowel) {
                const std::string_view c = r.text(k);
                if (is_cn(c))
                    break;
                if (find_ca(c, true) >= 0) {
                    geminated_at = k;
                    break;
                }
                if (k + 1 >= n)
                    break;
                k += 2;
            }
            if (i >= n)
                return r.fail_with("the root ", root, " and its vowel need a Ca after them");
            // A geminated Ca straight after Vr has no slot V affix before it, and is refused.
            if (geminated_at == i)
                return r.fail_with("a geminated Ca (", r.text(i), ") with no slot V affix before it");
            std::size_t ca_at = i;
            // Each slot V pair is Cs then Vx; alone holds when exactly one pair precedes the Ca,
            // which lets a series 3 vowel make a referential affix.
            if (geminated_at < n) {
                for (std::size_t p = i; p < geminated_at; p += 2) {
                    affix a;
                    a.slot = 5;
                    count_glottal(g[p + 1]);
                    if (!read_affix(r, g[p + 1], g[p], (geminated_at - i) == 2, a) || !add_affix(r, a))
                        return false;
                    ++slot_v_count;
                }
                ca_at = geminated_at;
            }
            const std::string_view ca = r.text(ca_at);
            f.ca_letters = g[ca_at].text;
            const cn_form cn = find_cn(ca);
            // Three readings of the Ca group: geminated where slot V had affixes, a pattern 1 Cn
            // other than h as a Cn shortcut filling slot VIII, or an ungeminated Ca.
            if (geminated_at < n) {
                f.ca = ca_of_index(find_ca(ca, true));
            } else if (cn.value >= 0) {
                if (cn.pattern != 1 || cn.value == 0)
                    return r.fail_with(ca, " stands where the Ca goes, and is neither a Ca nor a Cn shortcut",
                        cn.value == 0 && cn.pattern == 1 ? " (the default Cn h is never written)" : "");
                f.cn_shortcut = true;
                f.cn = u8(cn.value);
            } else {
                const int plain = find_ca(ca, false);
                if (plain < 0)
                    return r.fail_with(ca, " is not a Ca");
                f.ca = ca_of_index(plain);
            }
            i = ca_at + 1;
        } else {
            // Ca shortcut: every VxCs pair; the first whose Vx has a glottal stop closes slot V.
            std::size_t k = i;
            // Equal to i where slot V is empty; otherwise two past the first Vx with a glottal
            // stop, so that pair is slot V's last.
            std::size_t slot_v_end = i;
            // Here pairs are Vx then Cs; the scan stops before a Cn, which begins slot VIII.
            while (k + 1 < n && g[k].vowel && !is_cn(r.text(k + 1))) {
                if (g[k].glottal) {
                    slot_v_end = k + 2;
                    break;
                }
                k += 2;
            }
            for (std::size_t p = i; p < slot_v_end; p += 2) {
                affix a;
                a.slot = 5;
                if (!read_affix(r, g[p], g[p + 1], slot_v_end - i == 2, a) || !add_affix(r, a))
                    return false;
                ++slot_v_count;
            }
            i = slot_v_end;
        }
        // Vv's glottal stop and the slot V count must agree both ways: a stop with fewer than two
        // affixes fails, and two or more without it fail.
        if (slot_v_mark && slot_v_count < 2)
            return r.fail_with("the glottal stop in \"", r.text(f.vv),
                "\" marks two or more slot V affixes, and there ", slot_v_count == 1 ? "is one" : "are none");
        if (!slot_v_mark && slot_v_count >= 2)
            return r.fail("two or more slot V affixes need a glottal stop in the Vv (as in a'…)");
        // Slot VII.
        std::size_t seven = i;
        // Slot VII takes every remaining Vx Cs pair up to a Cn or the last vowel.
        while (i + 1 < n && g[i].vowel && !is_cn(r.text(i + 1)))
            i += 2;
        for (std::size_t p = seven; p < i; p += 2) {
            affix a;
            a.slot = 7;
            if (shortcut == 0)
                count_glottal(g[p]);
            // The one affix of slot VII counts as alone only when no Vv affix follows it.
            if (!read_affix(r, g[p], g[p + 1], i - seven == 2 && !has_vv_affix, a) || !add_affix(r, a))
                return false;
        }
        // The Vv affix is appended after all written slot VII affixes.
        if (has_vv_affix && !add_affix(r, vv_affix))
            return false;
        // Slot VIII.
        if (i + 1 < n && g[i].vowel) {
            // A Cn shortcut already filled slot VIII, so a written Vn Cn fails.
            if (f.cn_shortcut)
                return r.fail_with(
                    r.text(i + 1), " after the Cn shortcut ", r.text(f.ca_letters), ": slot VIII is taken");
            if (shortcut == 0)
                count_glottal(g[i]);
            if (!read_vn(r, g[i], g[i + 1], f))
                return false;
            i += 2;
        }
        // Slot IX.
        bool final_glottal = false;
        vowel_place vc {1, 1};
        // Slot IX is one final vowel; any group after it fails.
        if (i < n) {
            if (!g[i].vowel)
                return r.fail_with("the formative continued unexpectedly at ", r.text(i));
            f.vc = g[i].text;
            vc = g[i].place;
            final_glottal = g[i].glottal;
            if (shortcut == 0)
                count_glottal(g[i]);
            if (vc.series == 0)
                return r.fail_with("\"", r.text(i), "\" is no Vc or Vk form");
            ++i;
            if (i < n)
                return r.fail_with(
                    "the formative continued unexpectedly after its last vowel (", r.text(i), ")");
        } else {
            // With no final vowel, vc is an empty span at the end of the letters and the default
            // {1, 1} applies.
            f.vc = {static_cast<std::uint32_t>(out.letters.size()), 0};
        }
        bool case_glottal = shortcut == 0 ? glottal_after_root > 0 : final_glottal;
        // Counted over every slot after the root, so two stops in different slots fail too.
        if (glottal_after_root > 1)
            return r.fail("two glottal stops after the root: only one marks the case");
        // A concatenated formative takes its case set from stress: ultimate gives cases 36-67, as
        // a glottal stop would.
        if (concatenated) {
            if (glottal_after_root > 0 || final_glottal)
                return r.fail("a concatenated formative shows its case by stress, with no glottal stop");
            case_glottal = out.stress == stress::ultimate;
        }
        // Relation 1 reads the last vowel as Vk: series 1 gives validation (degrees 1-9 to 0-8,
        // illocution 0), series 2 illocution (1-4 to 1-4, 6-9 to 5-8). An unwritten Vk gives
        // validation 0.
        if (f.relation == 1) {
            if (case_glottal)
                return r.fail(
                    "a glottal stop marks a case, but the stress makes the last vowel a Vk (verbal)");
            if (vc.degree == 0 || vc.series > 2 || (vc.series == 2 && vc.degree == 5))
                return r.fail_with("\"", r.text(f.vc), "\" is no Vk form (illocution and validation)");
            f.case_ = none;
            if (vc.series == 1) {
                f.illocution = 0;
                f.validation = u8(vc.degree - 1);
            } else {
                static constexpr std::uint8_t illocution_of[10] = {0, 1, 2, 3, 4, 0, 5, 6, 7, 8};
                f.illocution = illocution_of[vc.degree];
            }
        } else {
            // Otherwise Vc and the glottal flag give the case; an unwritten Vc gives case 0.
            const int c = case_of(vc, case_glottal);
            if (c < 0)
                return r.fail_with("\"", i > 0 && f.vc.length ? r.text(f.vc) : std::string_view("a"), "\"",
                    case_glottal ? " with a glottal stop" : "", " is no Vc form");
            f.case_ = u8(c);
        }
        // A carrier only for a plain root s, root_type still 0.
        out.carrier = f.root_type == 0 && root == "s";
        return true;
    }

    // --- Referentials
    // -----------------------------------------------------------------------------------------

    bool parse_combination(reader &r)
    {
        // Reads (ë | a Cp) C V x (Vx Cs)… (V), the shape read_by_shape has checked, so the groups
        // indexed here exist.
        parsed_word &out = r.out;
        referential_slots &ref = out.referential;
        ref = {};
        out.kind = word_kind::referential;
        const auto &g = r.groups;
        const std::size_t n = g.size();
        std::size_t i = 0;
        // An opening ë is skipped; "a" before a Cp makes the word suppletive, the Cp standing for
        // the referents.
        if (g[0].vowel) {
            const int cp = n > 1 ? find_cp(r.text(1)) : -1;
            if (g[0].form() == "ë") {
                i = 1;
            } else if (g[0].form() == "a" && cp >= 0) {
                ref.suppletive_type = u8(cp);
                ref.c1 = g[1].text;
                i = 2;
            }
        }
        if (ref.suppletive_type == none) {
            ref.c1 = g[i].text;
            if (!read_referents(r.text(i), ref.referents, false))
                return r.fail_with(r.text(i), " is no cluster of referents");
            ++i;
        }
        ref.v1 = g[i].text;
        const int c1 = case_of(g[i].place, g[i].glottal);
        if (c1 < 0)
            return r.fail_with("\"", r.text(i), "\" is no case of a referential");
        ref.case_ = u8(c1);
        ++i;
        const std::string_view spec = r.text(i);
        ref.spec = g[i].text;
        // x, xt and xp give 0-2; any other, xx in read_by_shape's shape, 3.
        ref.specification = u8(spec == "x" ? 0 : spec == "xt" ? 1 : spec == "xp" ? 2 : 3);
        ++i;
        // Each pair after the specification is an affix, vowel first; a single vowel left over is
        // the second case.
        while (i + 1 < n) {
            affix a;
            if (!read_affix(r, g[i], g[i + 1], false, a) || !add_affix(r, a))
                return false;
            i += 2;
        }
        if (i < n) {
            ref.v2 = g[i].text;
            // "üa" is case 0 written out; a plain "a" leaves case2 at its default; any other vowel
            // gives its case.
            const std::string_view last = g[i].form();
            if (last == "üa") {
                ref.case2 = 0;
            } else if (!(last == "a" && !g[i].glottal)) {
                const int c2 = case_of(g[i].place, g[i].glottal);
                if (c2 < 0)
                    return r.fail_with("\"", r.text(i), "\" is no case of a referential");
                ref.case2 = u8(c2);
            }
        }
        // Ultimate stress gives essence 1; penultimate and monosyllabic leave the default.
        if (out.stress == stress::ultimate)
            ref.essence = 1;
        else if (out.stress == stress::antepenultimate)
            return r.fail("a referential takes no antepenultimate stress");
        return true;
    }

    // Reads (ë) C (ë C)… V, then optionally w|y V with a second cluster and a final ë; or üo Cp V.
    bool parse_referential(reader &r)
    {
        parsed_word &out = r.out;
        referential_slots &ref = out.referential;
        ref = {};
        out.kind = word_kind::referential;
        const auto &g = r.groups;
        const std::size_t n = g.size();
        std::size_t i = 0;
        // üo takes a Cp in place of referents, with perspective 0.
        if (g[0].vowel && g[0].form() == "üo") {
            ref.suppletive_type = u8(find_cp(r.text(1)));
            ref.c1 = g[1].text;
            ref.referents.perspective = 0;
            i = 2;
        } else {
            if (g[0].vowel)
                i = 1; // the epenthetic ë
            ref.c1 = g[i].text;
            // Clusters joined by plain ë are read one at a time and merged; each may bring a
            // perspective, but one in all, and c1 is widened to end at the last cluster.
            while (true) {
                referent_list part;
                if (!read_referents(r.text(i), part, false))
                    return r.fail_with(r.text(i), " is no cluster of referents");
                for (std::uint8_t k = 0; k < part.count; ++k) {
                    if (ref.referents.count == max_referents)
                        return r.fail("more referents than this reads (8)");
                    ref.referents.items[ref.referents.count++] = part.items[k];
                }
                if (part.perspective != 0) {
                    if (ref.referents.perspective != 0)
                        return r.fail("two perspectives in one referential");
                    ref.referents.perspective = part.perspective;
                }
                ref.c1.length = g[i].text.begin + g[i].text.length - ref.c1.begin;
                ++i;
                // An ë without a glottal stop followed by a consonant joins another cluster; any
                // other vowel here is the case.
                if (i + 1 < n && g[i].form() == "ë" && !g[i].glottal && !g[i + 1].vowel) {
                    ++i;
                    continue;
                }
                break;
            }
        }
        ref.v1 = g[i].text;
        const int c1 = case_of(g[i].place, g[i].glottal);
        if (c1 < 0)
            return r.fail_with("\"", r.text(i), "\" is no case of a referential");
        ref.case_ = u8(c1);
        ++i;
        // Anything after the first case makes the referential dual: a glide, a second case, then
        // optionally a second cluster.
        if (i < n) {
            ref.dual = true;
            ref.glide = g[i].text;
            ++i;
            ref.v2 = g[i].text;
            const int c2 = case_of(g[i].place, g[i].glottal);
            if (c2 < 0)
                return r.fail_with("\"", r.text(i), "\" is no case of a referential");
            ref.case2 = u8(c2);
            ++i;
            if (i < n) {
                ref.c2 = g[i].text;
                if (!read_referents(r.text(i), ref.referents2, false))
                    return r.fail_with(r.text(i), " is no cluster of referents");
                ref.has_referents2 = true;
                ++i;
                // After the second cluster only a final ë may stand.
                if (i < n && !(g[i].form() == "ë" && i + 1 == n))
                    return r.fail_with("the referential continued unexpectedly at \"", r.text(i), "\"");
            }
        }
        if (out.stress == stress::ultimate)
            ref.essence = 1;
        else if (out.stress == stress::antepenultimate)
            return r.fail("a referential takes no antepenultimate stress");
        return true;
    }

    // --- Adjuncts
    // ---------------------------------------------------------------------------------------------

    int scope_of_vs(std::string_view v)
    {
        // a, u, e, i, o, ö give 0-5; callers refuse a glottal vowel before asking.
        if (v == "a")
            return 0;
        if (v == "u")
            return 1;
        if (v == "e")
            return 2;
        if (v == "i")
            return 3;
        if (v == "o")
            return 4;
        if (v == "ö")
            return 5;
        return -1;
    }

    // Reads V C (V): one affix, vowel before consonants, and an optional scope vowel; ultimate
    // stress sets concatenated_only.
    bool parse_single_affixual(reader &r)
    {
        parsed_word &out = r.out;
        out.kind = word_kind::affixual_adjunct;
        out.affixual = {};
        const auto &g = r.groups;
        affix a;
        if (!read_affix(r, g[0], g[1], false, a) || !add_affix(r, a))
            return false;
        if (g.size() == 3) {
            out.affixual.vs = g[2].text;
            const int scope = g[2].glottal ? -1 : scope_of_vs(g[2].form());
            if (scope < 0)
                return r.fail_with("\"", r.text(2), "\" is no scope vowel (Vs) of an affixual adjunct");
            out.affixual.scope = u8(scope);
        }
        out.affixual.concatenated_only = out.stress == stress::ultimate;
        return true;
    }

    // Reads (ë) C V Cz (Vx Cs)… (Vz); the first affix is written consonants first, unlike the
    // rest.
    bool parse_multiple_affixual(reader &r)
    {
        parsed_word &out = r.out;
        out.kind = word_kind::affixual_adjunct;
        out.affixual = {};
        const auto &g = r.groups;
        const std::size_t n = g.size();
        std::size_t i = g[0].vowel ? 1 : 0;
        affix first;
        if (!read_affix(r, g[i + 1], g[i], false, first) || !add_affix(r, first))
            return false;
        const group &cz = g[i + 2];
        // The first affix vowel's glottal stop belongs to Cz: h 0, 'h 1, 'hl 2, 'hr 3, hw 4, 'hw
        // 5; hl and hr without it are no Cz.
        const bool glottal = g[i + 1].glottal;
        const std::string_view z = r.text(cz);
        out.affixual.cz = cz.text;
        int scope = -1;
        if (z == "h")
            scope = glottal ? 1 : 0;
        else if (z == "hl" && glottal)
            scope = 2;
        else if (z == "hr" && glottal)
            scope = 3;
        else if (z == "hw")
            scope = glottal ? 5 : 4;
        if (scope < 0)
            return r.fail_with(
                glottal ? "'" : "", z, " is no Cz (the scope after an affixual adjunct's first affix)");
        out.affixual.scope = u8(scope);
        i += 3;
        while (i + 1 < n) {
            affix a;
            if (!read_affix(r, g[i], g[i + 1], false, a) || !add_affix(r, a))
                return false;
            i += 2;
        }
        if (out.affix_count < 2)
            return r.fail("an affixual adjunct with a Cz needs two or more affixes");
        // scope2 starts equal to scope; a Vz of "ai" keeps it, any other gives its own.
        out.affixual.scope2 = out.affixual.scope;
        if (i < n) {
            out.affixual.vz = g[i].text;
            const std::string_view vz = g[i].form();
            if (vz != "ai") {
                const int s = g[i].glottal ? -1 : scope_of_vs(vz);
                if (s < 0)
                    return r.fail_with("\"", r.text(i), "\" is no scope vowel (Vz) of an affixual adjunct");
                out.affixual.scope2 = u8(s);
            }
        }
        out.affixual.concatenated_only = out.stress == stress::ultimate;
        return true;
    }

    // A non-aspect Vn value (pattern 1) from a vowel form.
    bool non_aspect(const group &v, vn_category &kind, std::uint8_t &value)
    {
        // Series gives the category (series - 1) and degree the value; series 0 or degree 0 fail.
        if (v.place.series == 0 || v.place.degree == 0)
            return false;
        kind = static_cast<vn_category>(v.place.series - 1);
        value = u8(v.place.degree - 1);
        return true;
    }

    bool aspect(const group &v, vn_category &kind, std::uint8_t &value)
    {
        if (v.place.series == 0 || v.place.degree == 0)
            return false;
        kind = vn_category::aspect;
        // 9 per series, 0-35, as in read_vn.
        value = u8(9 * (v.place.series - 1) + v.place.degree - 1);
        return true;
    }

    // Reads (w|y) (V Cn)… V: a pattern 2 Cn makes its vowel an aspect, and the last vowel is an
    // aspect, a scope or the third Vn.
    bool parse_modular(reader &r)
    {
        parsed_word &out = r.out;
        out.kind = word_kind::modular_adjunct;
        modular_slots &m = out.modular;
        m = {};
        const auto &g = r.groups;
        const std::size_t n = g.size();
        std::size_t i = 0;
        if (!g[0].vowel) {
            // read_by_shape admits only w or y here: w is type 1, y type 2.
            m.type = u8(r.text(0) == "w" ? 1 : 2);
            m.glide = g[0].text;
            i = 1;
        }
        if (out.stress == stress::antepenultimate)
            return r.fail("a modular adjunct takes no antepenultimate stress");
        int values = 0;
        bool first_pair = true;
        while (i + 1 < n) {
            const cn_form cn = find_cn(r.text(i + 1));
            // A fourth pair fails, since vn holds three values.
            if (values == 3)
                return r.fail("a modular adjunct holds at most three Vn values");
            const bool read = cn.pattern == 2 ? aspect(g[i], m.vn_kind[values], m.vn[values])
                                              : non_aspect(g[i], m.vn_kind[values], m.vn[values]);
            if (!read || g[i].glottal)
                return r.fail_with("\"", r.text(i), "\" before ", r.text(i + 1), " is no Vn form");
            m.vn_letters[values] = g[i].text;
            // Only the first pair's Cn is kept.
            if (first_pair) {
                m.cn = u8(cn.value);
                m.cn_letters = g[i + 1].text;
            }
            first_pair = false;
            ++values;
            i += 2;
        }
        // read_by_shape's group count makes the word end in a vowel, so last is one.
        const group &last = g[i];
        m.last = last.text;
        if (last.glottal)
            return r.fail_with("\"", r.text(last), "\": a modular adjunct has no glottal stop");
        // With no pairs, the lone vowel is an aspect in vn[0].
        if (values == 0) {
            if (!aspect(last, m.vn_kind[0], m.vn[0]))
                return r.fail_with("\"", r.text(last), "\" is no aspect");
            return true;
        }
        // Ultimate stress makes the last vowel a scope: a 0, e 1, i or u 2, o 3; any other fails.
        if (out.stress == stress::ultimate) {
            const std::string_view v = last.form();
            m.scope = u8(v == "a" ? 0 : v == "e" ? 1 : v == "i" || v == "u" ? 2 : v == "o" ? 3 : none);
            if (m.scope == none)
                return r.fail_with("\"", r.text(last), "\" is no scope vowel (Vh) of a modular adjunct");
            return true;
        }
        // With three pairs there is no room left for a final Vn.
        if (values == 3)
            return r.fail("a modular adjunct holds at most three Vn values");
        // The final Vn is always the third value, whether one or two pairs come before it.
        if (!non_aspect(last, m.vn_kind[2], m.vn[2]))
            return r.fail_with("\"", r.text(last), "\" is no Vn form");
        return true;
    }

    // --- Kinds
    // ------------------------------------------------------------------------------------------------

    // Whether no consonant group but the one at skip doubles a letter.
    bool no_geminate(const reader &r, std::size_t skip)
    {
        // Compares whole UTF-8 letters: "ll" or "šš" in any group but skip returns false, "lš"
        // passes.
        for (std::size_t at = 0; at < r.groups.size(); ++at) {
            const group &g = r.groups[at];
            if (g.vowel || at == skip)
                continue;
            const std::string_view c = r.text(g);
            for (std::size_t k = 0; k < c.size();) {
                const std::size_t one = utf8_sequence_length(c[k]);
                if (k + 2 * one <= c.size() && c.substr(k, one) == c.substr(k + one, one))
                    return false;
                k += one;
            }
        }
        return true;
    }

    // Tries word shapes in a fixed order and hands the word to the first parser whose shape fits,
    // the formative last; where shapes overlap, the order decides.
    bool read_by_shape(reader &r)
    {
        parsed_word &out = r.out;
        const auto &g = r.groups;
        const std::size_t n = g.size();
        // Both return false past the last group, so shape tests need no separate bounds check.
        const auto cons = [&](std::size_t i) {
            return i < n && !g[i].vowel;
        };
        const auto vow = [&](std::size_t i) {
            return i < n && g[i].vowel;
        };

        // A single consonant group is a bias adjunct, stored as its index in biases.
        if (n == 1 && !g[0].vowel) {
            out.kind = word_kind::bias_adjunct;
            const std::string_view c = r.text(0);
            for (std::size_t b = 0; b < biases.size(); ++b)
                if (biases[b].form == c) {
                    out.bias = u8(static_cast<int>(b));
                    return true;
                }
            return r.fail_with(c, " is no bias (a word of consonants alone is a bias adjunct)");
        }
        if (n == 2 && cons(0) && r.text(0) == "hr")
            return r.fail(
                "hr and a vowel is the older grammar's mood or case-scope adjunct, which this does not read");
        // h and one vowel is a register adjunct; a vowel with a glottal stop matches no register.
        if (n == 2 && cons(0) && r.text(0) == "h") {
            out.kind = word_kind::register_adjunct;
            if (!g[1].glottal)
                for (const register_form &form : register_forms)
                    if (form.vowels == g[1].form()) {
                        out.register_ = form.register_;
                        out.register_end = form.end;
                        out.carrier = false;
                        return true;
                    }
            return r.fail_with("\"", r.text(1), "\" after h is no register");
        }
        // One ASCII vowel with a glottal stop is a parsing adjunct that sets the stress: a'
        // monosyllabic, e' ultimate, o' penultimate, u' antepenultimate; "i'" fails. A two-byte
        // vowel such as ä' falls through.
        if (n == 1 && g[0].glottal && g[0].plain_length == 1) {
            const char v = g[0].plain[0];
            out.kind = word_kind::parsing_adjunct;
            if (v == 'a' || v == 'e' || v == 'o' || v == 'u') {
                out.stress = v == 'a' ? stress::monosyllabic
                    : v == 'e'        ? stress::ultimate
                    : v == 'o'        ? stress::penultimate
                                      : stress::antepenultimate;
                return true;
            }
            return r.fail_with("\"", r.text(0), "\" is no parsing adjunct (a' e' o' u')");
        }
        // A Cp and one vowel: a suppletive adjunct, its case from the vowel.
        if (n == 2 && cons(0) && find_cp(r.text(0)) >= 0) {
            out.kind = word_kind::suppletive_adjunct;
            out.suppletive = u8(find_cp(r.text(0)));
            const int c = case_of(g[1].place, g[1].glottal);
            if (c < 0)
                return r.fail_with("\"", r.text(1), "\" is no case of a suppletive adjunct");
            out.suppletive_case = u8(c);
            out.carrier = true;
            return true;
        }
        // Modular adjunct: (w|y) (V Cn)… V, every consonant a Cn form.
        {
            std::size_t i = 0;
            bool shape = true;
            if (cons(0)) {
                const std::string_view c = r.text(0);
                shape = c == "w" || c == "y";
                i = 1;
            }
            // The group count ending the word in a vowel: even after a leading w or y, odd
            // without.
            if (shape && vow(i) && n % 2 == (i == 1 ? 0u : 1u)) {
                // Every consonant group after i must be a Cn.
                for (std::size_t k = i + 1; k < n && shape; k += 2)
                    shape = is_cn(r.text(k));
                const std::string_view first = g[i].form();
                const bool suppletive_referential =
                    first == "üo" && i == 0 && n > 1 && find_cp(r.text(1)) >= 0;
                // First vowels ë and äi, and üo before a Cp, are left to other shapes; n - i ≤ 7
                // allows three pairs and the last vowel.
                if (shape && first != "ë" && first != "äi" && !suppletive_referential && n - i <= 7)
                    return parse_modular(r);
            }
        }
        // Combination referential: (ë | a Cp) C V x… .
        {
            std::size_t i = 0;
            // i is 1 after an opening ë, or an "a" before a Cp.
            if (vow(0)
                && ((g[0].form() == "ë" && !g[0].glottal)
                    || (g[0].form() == "a" && !g[0].glottal && cons(1) && find_cp(r.text(1)) >= 0)))
                i = 1;
            // A word that opens with a Cc form (w, y, h…) is a formative whose root may well be x or xt:
            // no referent cluster starts so.
            const bool opens_with_cc = i == 0 && cons(0) && is_cc_form(r.text(0));
            if (cons(i) && vow(i + 1) && cons(i + 2) && !opens_with_cc) {
                // The group two past i must be x, xt, xp or xx, and no other consonant group may
                // double a letter; otherwise the next shapes are tried.
                const std::string_view spec = r.text(i + 2);
                // The OBJ specification xx is the one doubled letter the word may hold.
                if ((spec == "x" || spec == "xt" || spec == "xp" || spec == "xx") && no_geminate(r, i + 2))
                    return parse_combination(r);
            }
        }
        // Single-affix affixual adjunct: V C (V), the first vowel not ë.
        if (vow(0) && cons(1) && (n == 2 || (n == 3 && vow(2))) && g[0].form() != "ë" && !(r.text(0) == "üo"))
            return parse_single_affixual(r);
        // Multiple-affix affixual adjunct: (ë) C V Cz V C … .
        {
            // Needs C V Cz V C at least, after an optional ë, with Cz one of h, hl, hr, hw;
            // parse_multiple_affixual checks the Cz against the glottal stop.
            const std::size_t i = vow(0) && g[0].form() == "ë" ? 1 : 0;
            if (cons(i) && vow(i + 1) && cons(i + 2) && vow(i + 3) && cons(i + 4)) {
                const std::string_view z = r.text(i + 2);
                if (z == "h" || z == "hl" || z == "hr" || z == "hw")
                    return parse_multiple_affixual(r);
            }
        }
        // Single and dual referentials: (ë) C (ë C)… V ((w|y) V (C (ë))), or üo Cp V … .
        {
            std::size_t i = 0;
            bool shape = true;
            if (vow(0)) {
                const std::string_view v = g[0].form();
                // üo before a Cp skips the cluster chain; i = 2 lands on the case vowel.
                if (v == "üo" && cons(1) && find_cp(r.text(1)) >= 0) {
                    i = 2;
                } else if (v == "ë" && !g[0].glottal) {
                    i = 1;
                } else {
                    shape = false;
                }
            }
            if (shape && i != 2) {
                if (!cons(i))
                    shape = false;
                ++i;
                // Clusters joined by plain ë, while a group remains after the next cluster.
                while (shape && vow(i) && g[i].form() == "ë" && !g[i].glottal && cons(i + 1) && i + 2 < n)
                    i += 2;
            }
            if (shape && vow(i)) {
                ++i;
                // C V alone is a single referential.
                if (i == n)
                    return parse_referential(r);
                // w or y and a vowel make it dual; after them only nothing, one cluster, or a
                // cluster and a final ë may follow.
                if (cons(i) && (r.text(i) == "w" || r.text(i) == "y") && vow(i + 1)) {
                    i += 2;
                    if (i == n || (cons(i) && (i + 1 == n || (i + 2 == n && g[i + 1].form() == "ë"))))
                        return parse_referential(r);
                }
            }
        }
        // A word no shape claimed is read as a formative, whose own checks give the message when
        // it is none.
        return parse_formative(r);
    }

    // Whether text is ASCII and well-formed two-byte and three-byte sequences only (the three-byte ones led
    // by E1-EC, EE or EF, whose continuations take any value: ẓ ḑ ’), as nearly every word is, at a glance;
    // false sends the word to the whole check.
    bool is_plain_utf8(std::string_view text)
    {
        // Leads C0, C1 and E0, ED and F0 upward return false; E0 and ED have a narrower valid
        // second byte, and find_invalid_utf8 decides those.
        const auto *s = reinterpret_cast<const unsigned char *>(text.data());
        const std::size_t n = text.size();
        for (std::size_t i = 0; i < n;) {
            if (s[i] < 0x80) {
                ++i;
            } else if (s[i] >= 0xC2 && s[i] <= 0xDF && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
                i += 2;
            } else if (s[i] >= 0xE1 && s[i] <= 0xEF && s[i] != 0xED && i + 2 < n && (s[i + 1] & 0xC0) == 0x80
                && (s[i + 2] & 0xC0) == 0x80) {
                i += 3;
            } else {
                return false;
            }
        }
        return true;
    }

    // Strips a sentence-start prefix from the front of the letters; false where the word is only the prefix.
    bool strip_sentence_prefix(reader &r)
    {
        const std::string_view letters = r.out.letters;
        if (!letters.starts_with("ç"))
            return true;
        // ç is two bytes, so rest begins at the letter after it.
        const std::string_view rest = letters.substr(2);
        if (rest.empty())
            return true; // a word "ç" is read (and refused) as a bias
        // The letter after ç, consulted only in the last case.
        const letter next = classify(rest, 0);
        // çç is left whole; the root check refuses it with a note about the prefix.
        if (rest.starts_with("ç"))
            return true; // çç: see the root check
        // Before w only ç is stripped, and the word starts at w.
        if (rest.starts_with("w")) {
            r.out.sentence_start = true;
            r.first = 2;
            return true;
        }
        if (rest.starts_with("ê"))
            return r.fail("the sentence prefix çë takes no stress");
        // çë before a consonant strips both letters, two bytes each.
        if (rest.starts_with("ë") && rest.size() > 2 && classify(rest, 2).kind == letter_class::consonant) {
            r.out.sentence_start = true;
            r.first = 4;
            return true;
        }
        if (rest == "ë")
            return r.fail("the sentence prefix stands alone, with no word after it");
        // Before any other vowel only ç is stripped; before any other consonant nothing is, and ç
        // stays part of the word.
        if (next.kind == letter_class::vowel) {
            r.out.sentence_start = true;
            r.first = 2;
        }
        return true;
    }

} // namespace

void parse_word(std::string_view word, parsed_word &out)
{
    // One buffer per thread, cleared and refilled for each word so its capacity is kept; calls on
    // different threads do not share it, and the reader below holds a reference to it.
    thread_local std::vector<group> groups;
    // written keeps the input as given, for messages; every field a previous parse may have set is
    // reset below so that out can be reused from word to word.
    out.written.assign(word);
    out.letters.clear();
    out.error.clear();
    out.affix_count = 0;
    out.sentence_start = false;
    out.carrier = false;
    out.note = {};
    out.kind = word_kind::formative;
    out.stress = stress::penultimate;
    reader r {out, groups};
    // Checked before anything reads the word; the message still shows only the first 39 or 40
    // bytes, as fail cuts it.
    if (word.size() > max_word_bytes) {
        r.fail("a word of " + std::to_string(word.size())
            + " bytes is longer than any word of the language (this reads up to 512)");
        return;
    }
    if (word.empty()) {
        r.fail("an empty word");
        return;
    }
    // The quick test runs first and the full find_invalid_utf8 only when it declines. On invalid
    // input, written is rebuilt with U+FFFD for each bad byte, so the message fail builds from it
    // is valid UTF-8.
    if (!is_plain_utf8(word) && find_invalid_utf8(word) != std::string_view::npos) {
        assign_valid_utf8(out.written, word);
        r.fail("it is not UTF-8 text");
        return;
    }
    // letters is the form every span indexes; the parsers read only it, never the input.
    append_ithkuil_letters(out.letters, word);
    // A numeral is read before grouping, so digits need no vowel; its span covers all the letters.
    if (is_digit_word(out.letters)) {
        out.kind = word_kind::numeric_adjunct;
        out.number = {0, static_cast<std::uint32_t>(out.letters.size())};
        return;
    }
    // One glottal stop before a word is dropped.
    if (out.letters.starts_with('\'')) {
        // Only one leading apostrophe is dropped; a second is refused by split_groups as beginning
        // a word.
        out.letters.erase(0, 1);
        if (out.letters.empty()) {
            r.fail("a glottal stop alone is no word");
            return;
        }
    }
    // The prefix goes first because it sets r.first, where split_groups starts.
    if (!strip_sentence_prefix(r) || !split_groups(r))
        return;
    // Reached when no letter is left from r.first on.
    if (groups.empty()) {
        r.fail("an empty word");
        return;
    }
    // read_by_shape sets kind and the slots, or the error through fail; its result is not needed
    // here since error tells the caller.
    read_by_shape(r);
}

void assign_valid_utf8(std::string &out, std::string_view text)
{
    out.clear();
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t bad = find_invalid_utf8(text.substr(from));
        if (bad == std::string_view::npos) {
            out.append(text.substr(from));
            return;
        }
        out.append(text.substr(from, bad));
        out += "\uFFFD";
        from += bad + 1;
    }
}

// The display name of each kind; a value outside the enumerators gives "".
std::string_view kind_name(word_kind kind)
{
    switch (kind) {
    case word_kind::formative:
        return "formative";
    case word_kind::referential:
        return "referential";
    case word_kind::affixual_adjunct:
        return "affixual adjunct";
    case word_kind::modular_adjunct:
        return "modular adjunct";
    case word_kind::register_adjunct:
        return "register adjunct";
    case word_kind::parsing_adjunct:
        return "parsing adjunct";
    case word_kind::suppletive_adjunct:
        return "suppletive adjunct";
    case word_kind::bias_adjunct:
        return "bias adjunct";
    case word_kind::numeric_adjunct:
        return "numeric adjunct";
    case word_kind::foreign_text:
        return "foreign text";
    }
    return "";
}

} // namespace lexicon::words
