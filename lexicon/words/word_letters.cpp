// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/words/word_letters.h"

#include "lexicon/words/word_tables.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace lexicon::words {
namespace {

    // Computes once per process the spelling of every Ca value and every vowel form, and answers
    // lookups between forms and their numeric values. Each of the 3840 Ca indices is decoded by
    // ca_of_index into five parts. Each is then spelled plain by joining table pieces and applying
    // substitution rules, and geminated by ordered rules. Both spellings, plus alternate geminated
    // endings, go into string maps, which are copied into open-addressed tables keyed by forms
    // packed into two 64-bit words. find_ca probes those tables after a cheap doubled-letter check
    // rules out most groups as geminated forms. Vowels use a separate map from form to series and
    // degree, all tables are built on first use, and building throws std::logic_error if a Ca form
    // exceeds 16 bytes.
    struct text_hash
    {
        using is_transparent = void;

        // Seeds the hash with the length, folds each byte in by xor and multiply, then mixes the
        // high bits down. is_transparent together with equal_to<> lets the maps be searched by
        // string_view without building a std::string.
        std::size_t operator()(std::string_view text) const
        {
            // Forms are a few bytes long: a multiply-and-fold over them beats a general string hash.
            std::uint64_t h = 0x9E3779B97F4A7C15u ^ text.size();
            for (const char c : text)
                h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };

    using form_map = std::unordered_map<std::string, int, text_hash, std::equal_to<>>;

    // Decodes UTF-8 by lead byte alone: below 0x80 is one byte, below 0xE0 two, and anything else
    // three, with no four-byte case and no check of continuation bytes. For example, ř is C5 99
    // and gives (0x05 << 6) | 0x19 = U+0159.
    std::u32string to_u32(std::string_view text)
    {
        std::u32string out;
        for (std::size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            char32_t cp = 0;
            std::size_t length = 1;
            if (byte < 0x80) {
                cp = byte;
            } else if (byte < 0xE0) {
                cp = (char32_t {byte} & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
                length = 2;
            } else {
                cp = (char32_t {byte} & 0x0F) << 12
                    | (char32_t {static_cast<unsigned char>(text[i + 1])} & 0x3F) << 6
                    | (static_cast<unsigned char>(text[i + 2]) & 0x3F);
                length = 3;
            }
            out.push_back(cp);
            i += length;
        }
        return out;
    }

    // The inverse of to_u32 for code points below U+10000, so U+0159 becomes C5 99.
    std::string to_utf8(const std::u32string &text)
    {
        std::string out;
        for (const char32_t cp : text) {
            if (cp < 0x80) {
                out.push_back(static_cast<char>(cp));
            } else if (cp < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            }
        }
        return out;
    }

    // Replaces occurrences left to right. When at_start is false the search starts at index 1, so
    // a match at the very start is left alone. Searching resumes after the inserted text, so a
    // replacement is never rescanned.
    void replace_all(
        std::u32string &text, const std::u32string &raw, const std::u32string &written, bool at_start)
    {
        std::size_t from = at_start ? 0 : 1;
        while (from < text.size()) {
            const std::size_t at = text.find(raw, from);
            if (at == std::u32string::npos)
                return;
            text.replace(at, raw.size(), written);
            from = at + written.size();
        }
    }

    std::string plain_ca(int affiliation, int configuration, int extension, int perspective, int essence)
    {
        const bool others_default = configuration == 0 && extension == 0;
        const bool pe_default = perspective == 0 && essence == 0;
        std::string raw;
        // The affiliation takes its alone form only when configuration, extension, perspective and
        // essence are all 0.
        raw += others_default && pe_default ? affiliations[affiliation].alone
                                            : affiliations[affiliation].with_others;
        raw += configurations[configuration].form;
        raw += configuration == 0 ? extensions[extension].with_uniplex
                                  : extensions[extension].after_configuration;
        // There are two entries per perspective, and essence picks between them, so perspective 2
        // with essence 1 reads entry 5.
        const perspective_part &pe = perspective_forms[perspective * 2 + essence];
        // The perspective piece depends on what precedes it: the alone form after nothing,
        // after_kpt after a final k, p or t byte, and after_others otherwise.
        if (raw.empty())
            raw += pe.alone;
        else if (raw.back() == 'k' || raw.back() == 'p' || raw.back() == 't')
            raw += pe.after_kpt;
        else
            raw += pe.after_others;
        // The rules run on code points so they can match multi-byte letters, and each rule sees
        // the output of the rules before it.
        std::u32string text = to_u32(raw);
        for (const ca_substitution &rule : ca_substitutions)
            replace_all(text, to_u32(rule.raw), to_u32(rule.written), rule.at_start);
        return to_utf8(text);
    }

    bool is_one_of(char32_t c, std::u32string_view set)
    {
        return set.find(c) != std::u32string_view::npos;
    }

    // The gemination rules in their order; rule 9 (the first letter again) when none fits and fallback.
    std::u32string geminate(const std::u32string &form, bool fallback)
    {
        // A single letter doubles, so l gives ll.
        if (form.size() == 1)
            return form + form;
        if (form == U"tļ")
            return U"ttļ";
        // A stop followed by a liquid or glide doubles the stop, so pl gives ppl.
        if (is_one_of(form[0], U"tkpdgb") && is_one_of(form[1], U"lrřwy"))
            return form.substr(0, 1) + form;
        // The first sibilant or affricate anywhere in the form doubles, so kst gives ksst.
        for (std::size_t i = 0; i < form.size(); ++i)
            if (is_one_of(form[i], U"sšzžçcčjẓ"))
                return form.substr(0, i + 1) + form.substr(i);
        if (is_one_of(form[0], U"fţvḑnmň"))
            return form.substr(0, 1) + form;
        // The second letter doubles here, so pf gives pff.
        if (is_one_of(form[0], U"tkp") && is_one_of(form[1], U"sšfţç"))
            return form.substr(0, 2) + form.substr(1);
        // Endings are tried in table order and the first match wins.
        for (const ending_change &change : geminated_endings) {
            const std::u32string ending = to_u32(change.ending);
            if (form.size() >= ending.size()
                && form.compare(form.size() - ending.size(), ending.size(), ending) == 0)
                return form.substr(0, form.size() - ending.size()) + to_u32(change.geminated);
        }
        // After l, r or ř the remainder is geminated without fallback, and an empty result means
        // no rule fit, so the initial letter doubles instead.
        if (is_one_of(form[0], U"lrř")) {
            const std::u32string rest = geminate(form.substr(1), false);
            if (!rest.empty())
                return form.substr(0, 1) + rest;
            return form.substr(0, 1) + form;
        }
        if (!fallback)
            return {};
        return form.substr(0, 1) + form;
    }

    // A form of up to 16 bytes as two words, zero-padded: a lookup compares two integers, not strings.
    struct packed_form
    {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
    };

    // Requires a form of at most 16 bytes; the bytes past the form stay zero.
    packed_form pack(std::string_view form)
    {
        char bytes[16] {};
        std::memcpy(bytes, form.data(), form.size());
        packed_form packed;
        std::memcpy(&packed.low, bytes, 8);
        std::memcpy(&packed.high, bytes + 8, 8);
        return packed;
    }

    // The Ca forms by open addressing over packed forms: the parser asks for one at nearly every consonant
    // group, and a node-based map's hashing, pointer chase and string compare were a tenth of a word's time.
    struct packed_forms
    {
        struct slot
        {
            packed_form form;
            std::int32_t index = -1;
        };

        // An index of -1 marks an empty slot, and probing stops at the first one.
        std::vector<slot> slots;
        // Holds the size minus one, with the size a power of two, so & mask wraps probes around
        // the end.
        std::size_t mask = 0;

        static std::size_t hash(const packed_form &form)
        {
            const std::uint64_t h = (form.low ^ (form.high * 0x9E3779B97F4A7C15u)) * 0xFF51AFD7ED558CCDu;
            return static_cast<std::size_t>(h ^ (h >> 32));
        }

        void build(const form_map &forms)
        {
            // The size is at least 16 slots and at least twice the entry count, so the table is at
            // most half full and every probe reaches an empty slot. For example, 3840 entries give
            // 8192 slots.
            std::size_t size = 16;
            while (size < 2 * forms.size())
                size *= 2;
            slots.assign(size, {});
            mask = size - 1;
            for (const auto &[form, index] : forms) {
                const packed_form packed = pack(form);
                std::size_t at = hash(packed) & mask;
                // Linear probing; map keys are already unique, so no duplicate check is needed.
                while (slots[at].index >= 0)
                    at = (at + 1) & mask;
                slots[at] = {packed, index};
            }
        }

        int find(std::string_view form) const
        {
            // A longer form cannot be in the table and must not reach pack.
            if (form.size() > 16)
                return -1;
            const packed_form packed = pack(form);
            for (std::size_t at = hash(packed) & mask;; at = (at + 1) & mask) {
                const slot &s = slots[at];
                if (s.index < 0)
                    return -1;
                if (s.form.low == packed.low && s.form.high == packed.high)
                    return s.index;
            }
        }
    };

    struct ca_tables
    {
        // Indexed by Ca index, these hold the canonical plain and geminated spellings of each
        // index.
        std::vector<std::string> plain;
        std::vector<std::string> geminated;
        // emplace keeps the first index inserted for a form, so when two indices spell alike,
        // lookups find the lower one.
        form_map plain_index;
        form_map geminated_index;
        packed_forms plain_forms;
        packed_forms geminated_forms;
    };

    const ca_tables &the_ca_tables()
    {
        // Built on the first call; C++ runs the initializer once, and if it throws, the next call
        // tries again.
        static const ca_tables tables = [] {
            ca_tables t;
            t.plain.resize(3840);
            t.geminated.resize(3840);
            for (int index = 0; index < 3840; ++index) {
                const ca_value v = ca_of_index(index);
                t.plain[index] =
                    plain_ca(v.affiliation, v.configuration, v.extension, v.perspective, v.essence);
                t.geminated[index] = to_utf8(geminate(to_u32(t.plain[index]), true));
                t.plain_index.emplace(t.plain[index], index);
                t.geminated_index.emplace(t.geminated[index], index);
            }
            // The other spellings of the geminated endings that texts use.
            for (const ending_change &change : other_geminated_endings) {
                for (int index = 0; index < 3840; ++index) {
                    const std::string &form = t.plain[index];
                    // Each plain form ending in change.ending gains an extra geminated spelling
                    // that maps to its index; emplace leaves any key already present untouched.
                    if (form.size() >= change.ending.size() && form.ends_with(change.ending))
                        t.geminated_index.emplace(form.substr(0, form.size() - change.ending.size())
                                + std::string(change.geminated),
                            index);
                }
            }
            // Every form is short (a consonant cluster of a few letters), so the packed tables hold them all.
            for (const form_map *forms : {&t.plain_index, &t.geminated_index})
                for (const auto &entry : *forms)
                    if (entry.first.size() > 16)
                        throw std::logic_error("a Ca form longer than 16 bytes: " + entry.first);
            t.plain_forms.build(t.plain_index);
            t.geminated_forms.build(t.geminated_index);
            return t;
        }();
        return tables;
    }

    const form_map &the_vowels()
    {
        // Values pack series and degree as (series + 1) * 16 + degree, so series index 2 with
        // degree 4 gives 52.
        static const form_map vowels = [] {
            form_map map;
            for (int series = 0; series < 4; ++series)
                for (int degree = 0; degree < 10; ++degree)
                    map.emplace(std::string(vowel_forms[series][degree]), (series + 1) * 16 + degree);
            // The alternates map to the third series' values; if a spelling is already present,
            // the existing entry is kept.
            for (int degree = 0; degree < 10; ++degree)
                if (!series3_alternates[degree].empty())
                    map.emplace(std::string(series3_alternates[degree]), 3 * 16 + degree);
            return map;
        }();
        return vowels;
    }

} // namespace

vowel_place find_vowel(std::string_view form)
{
    const form_map &vowels = the_vowels();
    const auto found = vowels.find(form);
    if (found == vowels.end())
        return {};
    // A value of 52 decodes to series 3 and degree 4, and a found entry always has a series of at
    // least 1.
    return {static_cast<std::uint8_t>(found->second / 16), static_cast<std::uint8_t>(found->second % 16)};
}

namespace {

    // Every geminated form doubles a letter or ends as rule 7 ends it (bbḑ, vvm, ňňl …, whose last three or
    // four bytes double a letter too, but for vmm): most consonant groups are no geminated Ca at a glance.
    bool may_be_geminated(std::string_view form)
    {
        // Looks for a letter written twice in a row, comparing one-, two- or three-byte UTF-8
        // letters by their lead byte; continuation bytes match no branch and are skipped. Any
        // geminated spelling added to the tables must pass this check, or find_ca never reaches
        // it.
        for (std::size_t i = 0; i + 1 < form.size(); ++i) {
            const auto byte = static_cast<unsigned char>(form[i]);
            if (byte < 0x80) {
                if (form[i] == form[i + 1])
                    return true;
                continue;
            }
            // A two-byte lead needs four bytes from i, hence the bound i + 3 < form.size().
            if ((byte & 0xE0) == 0xC0 && i + 3 < form.size() && form.compare(i, 2, form, i + 2, 2) == 0)
                return true;
            if ((byte & 0xF0) == 0xE0 && i + 5 < form.size() && form.compare(i, 3, form, i + 3, 3) == 0)
                return true;
        }
        return false;
    }

} // namespace

// Returns the Ca index, from 0 to 3839, of the form, or -1 when there is none.
int find_ca(std::string_view form, bool geminated)
{
    if (geminated && !may_be_geminated(form))
        return -1;
    const ca_tables &tables = the_ca_tables();
    return geminated ? tables.geminated_forms.find(form) : tables.plain_forms.find(form);
}

// Mixed radix, least significant part first: essence 2, perspective 4, extension 6, configuration
// 20, and affiliation the rest, so 3840 = 4 × 960. For example, 1000 gives essence 0, perspective
// 0, extension 5, configuration 0 and affiliation 1.
ca_value ca_of_index(int index)
{
    ca_value v;
    v.essence = static_cast<std::uint8_t>(index % 2);
    index /= 2;
    v.perspective = static_cast<std::uint8_t>(index % 4);
    index /= 4;
    v.extension = static_cast<std::uint8_t>(index % 6);
    index /= 6;
    v.configuration = static_cast<std::uint8_t>(index % 20);
    v.affiliation = static_cast<std::uint8_t>(index / 20);
    return v;
}

// The index must be from 0 to 3839; the returned view points into the static tables and stays
// valid while the program runs.
std::string_view ca_form(int index, bool geminated)
{
    const ca_tables &tables = the_ca_tables();
    return geminated ? tables.geminated[index] : tables.plain[index];
}

// Counts a map entry only when it is its own index's canonical spelling. Alternate geminated
// endings are therefore left out, and a spelling shared by two indices counts once.
std::size_t ca_form_count(bool geminated)
{
    const ca_tables &tables = the_ca_tables();
    std::size_t count = 0;
    for (const auto &[form, index] : geminated ? tables.geminated_index : tables.plain_index)
        count += form == (geminated ? tables.geminated[index] : tables.plain[index]) ? 1 : 0;
    return count;
}

} // namespace lexicon::words
