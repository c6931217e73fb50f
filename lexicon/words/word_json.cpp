// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/words/word_json.h"

#include "lexicon/words/word_tables.h"

#include <array>
#include <cstddef>

namespace lexicon::words {
namespace {

    // Serializes a parsed word into one compact JSON object by appending straight into the
    // caller's string, with no intermediate tree. append_json writes the word and then either its
    // error or its kind, and dispatches on the kind to a slot writer. Each slot writer emits its
    // keys in a fixed order through object_writer, which places the commas between keys. Table
    // lookups turn each numeric slot value into its abbreviation. Keys that do not apply are
    // written as null rather than left out, so every word of a kind carries the same keys. Nested
    // arrays and objects are appended to the same string between one key and the next, and each
    // object gets a fresh object_writer so its comma tracking starts over.
    struct object_writer
    {
        // The writer only appends and never reads back what out already holds, so it can start
        // inside a string that already ends in an opening brace.
        std::string &out;
        // Cleared by the first key so that every later key gets a leading comma; one writer must
        // therefore serve exactly one JSON object.
        bool first = true;

        // Writes the separator, the quoted name and the colon, and leaves the value to the caller.
        // The name is appended byte for byte without escaping. For example, a second call with
        // case appends ,"case":
        void key(std::string_view name)
        {
            out.append(first ? "\"" : ",\"", first ? 1 : 2);
            first = false;
            out.append(name);
            out.append("\":", 2);
        }

        void text(std::string_view name, std::string_view value)
        {
            key(name);
            append_json_string(out, value);
        }

        void null(std::string_view name)
        {
            key(name);
            out += "null";
        }

        // The value argument is computed before the call whatever present is, so callers guard any
        // lookup whose index may be none with a conditional that yields an empty string.
        void text_or_null(std::string_view name, bool present, std::string_view value)
        {
            if (present)
                text(name, value);
            else
                null(name);
        }

        void number(std::string_view name, int value)
        {
            key(name);
            out += std::to_string(value);
        }

        void boolean(std::string_view name, bool value)
        {
            key(name);
            out += value ? "true" : "false";
        }
    };

    // Referents as a set: by target, then effect, each once.
    void append_referent_set(
        std::string &out, const referent_list &list, std::string_view separator, bool as_array)
    {
        // An insertion sort: the list holds at most eight.
        std::array<referent, max_referents> sorted {};
        // Counts the distinct referents placed so far. Entries past list.count or past
        // max_referents are ignored, so count never exceeds max_referents.
        std::size_t count = 0;
        for (std::uint8_t k = 0; k < list.count && k < max_referents; ++k) {
            const referent r = list.items[k];
            std::size_t at = 0;
            // Finds the first slot that does not order before r, comparing target first and effect
            // second. For example, inserting 2:1 into [1:3, 2:4] stops at index 1.
            while (at < count
                && (sorted[at].target < r.target
                    || (sorted[at].target == r.target && sorted[at].effect < r.effect)))
                ++at;
            // A referent equal to the one at the insertion point is a duplicate and is dropped, so
            // each target and effect pair appears once.
            if (at < count && sorted[at].target == r.target && sorted[at].effect == r.effect)
                continue;
            // Shifts the tail right by one to open position at. sorted[count] stays in range
            // because count is at most the loop index, which is below max_referents.
            for (std::size_t m = count; m > at; --m)
                sorted[m] = sorted[m - 1];
            sorted[at] = r;
            ++count;
        }
        const auto last = sorted.begin() + static_cast<std::ptrdiff_t>(count);
        // With as_array, two referents come out as ["a:b","c:d"], where each side is a target and
        // an effect abbreviation. Without it they are joined by the separator with no quotes, and
        // the caller supplies the surrounding quotes.
        if (as_array)
            out += '[';
        bool first = true;
        for (auto it = sorted.begin(); it != last; ++it) {
            if (!first)
                out += separator;
            first = false;
            if (as_array)
                out += '"';
            out += referent_targets[it->target].abbreviation;
            out += ':';
            out += referent_effects[it->effect].abbreviation;
            if (as_array)
                out += '"';
        }
        if (as_array)
            out += ']';
    }

    // Shared by the formative slots and by Ca-stack affixes, so both spell the five Ca keys
    // identically and in the same order.
    void ca_keys(object_writer &w, const ca_value &ca)
    {
        w.text("configuration", configurations[ca.configuration].abbreviation);
        w.text("affiliation", affiliations[ca.affiliation].abbreviation);
        w.text("extension", extensions[ca.extension].abbreviation);
        w.text("perspective", perspectives[ca.perspective].abbreviation);
        w.text("essence", essences[ca.essence].abbreviation);
    }

    // Writes one object per affix, up to affix_count; a word with no affixes yields [].
    void affix_list(std::string &out, const parsed_word &word)
    {
        out += '[';
        for (std::uint8_t k = 0; k < word.affix_count; ++k) {
            const affix &a = word.affixes[k];
            if (k > 0)
                out += ',';
            out += '{';
            object_writer w {out};
            // A slot of 0 is written as null, 5 as V, and any other nonzero value as VII.
            w.text_or_null("slot", a.slot != 0, a.slot == 5 ? "V" : "VII");
            switch (a.form) {
            case affix_form::plain:
            // Illocution affixes share the plain shape and are labelled plain in the output.
            case affix_form::illocution:
                w.text("form", "plain");
                // Affixes taken from a Vv carry their consonant form directly; the others take the
                // text that word.text returns for a.cs.
                w.text("cs", a.from_vv ? a.literal_cs : word.text(a.cs));
                w.number("degree", a.degree);
                w.number("type", a.type);
                break;
            case affix_form::ca_stack:
                w.text("form", "ca_stack");
                ca_keys(w, a.ca);
                break;
            case affix_form::case_stack:
                w.text("form", "case_stack");
                w.text("case", cases[a.case_].abbreviation);
                break;
            case affix_form::case_accessor:
            case affix_form::inverse_case_accessor:
                w.text(
                    "form", a.form == affix_form::case_accessor ? "case_accessor" : "inverse_case_accessor");
                w.number("type", a.type);
                w.text("case", cases[a.case_].abbreviation);
                break;
            case affix_form::referential:
                w.text("form", "referential");
                // The array is appended to out directly, outside the writer. This keeps the commas
                // right because the writer's only state is whether a key has been written.
                w.key("referents");
                append_referent_set(out, a.referents, ",", true);
                w.text("perspective", perspectives[a.referents.perspective].abbreviation);
                w.text("case", cases[a.case_].abbreviation);
                break;
            }
            out += '}';
        }
        out += ']';
    }

    // Returns the empty string for a kind outside the five listed categories.
    std::string_view vn_abbreviation(vn_category kind, std::uint8_t value)
    {
        switch (kind) {
        case vn_category::valence:
            return valences[value].abbreviation;
        case vn_category::phase:
            return phases[value].abbreviation;
        case vn_category::effect:
            return effects[value].abbreviation;
        case vn_category::level:
            return levels[value].abbreviation;
        case vn_category::aspect:
            return aspects[value].abbreviation;
        }
        return "";
    }

    void formative_slots_json(object_writer &w, const parsed_word &word)
    {
        const formative_slots &f = word.formative;
        std::string &out = w.out;
        w.text("relation", relations[f.relation].abbreviation);
        w.number("concatenation", f.concatenation);
        // The stem is written only when it is set and root_type is 0 or 3; otherwise it is null.
        // The stems lookup is guarded because its value is evaluated even when the key ends up
        // null.
        w.text_or_null("stem", f.stem != none && (f.root_type == 0 || f.root_type == 3),
            f.stem != none ? stems[f.stem].abbreviation : "");
        w.text("version", versions[f.version].abbreviation);
        w.key("root");
        // A root of type 2 is built from referents, joined with + into one quoted string, so two
        // referents give "a:b+c:d". Any other root writes the text of f.cr, escaped.
        if (f.root_type == 2) {
            out += '"';
            append_referent_set(out, f.root_referents, "+", false);
            out += '"';
        } else {
            append_json_string(out, word.text(f.cr));
        }
        w.text("root_type", root_types[f.root_type].abbreviation);
        if (f.root_degree != none)
            w.number("root_degree", f.root_degree);
        else
            w.null("root_degree");
        w.text("function", functions[f.function].abbreviation);
        w.text_or_null("specification", f.specification != none,
            f.specification != none ? specifications[f.specification].abbreviation : "");
        w.text("context", contexts[f.context].abbreviation);
        // The order of these calls fixes the key order: the affix array follows context and comes
        // before the five Ca keys.
        w.key("affixes");
        affix_list(out, word);
        ca_keys(w, f.ca);
        // At most one Vn category is filled. The category matching vn_kind gets its abbreviation
        // and the others get null, while valence is always written and falls back to MNO. For
        // example, with vn_kind phase the output is valence MNO, phase set, and effect, level and
        // aspect null.
        const bool vn = f.vn_written;
        const auto category = [&](vn_category kind) {
            return vn && f.vn_kind == kind;
        };
        w.text("valence", category(vn_category::valence) ? valences[f.vn].abbreviation : "MNO");
        w.text_or_null("phase", category(vn_category::phase), vn ? vn_abbreviation(f.vn_kind, f.vn) : "");
        w.text_or_null("effect", category(vn_category::effect), vn ? vn_abbreviation(f.vn_kind, f.vn) : "");
        w.text_or_null("level", category(vn_category::level), vn ? vn_abbreviation(f.vn_kind, f.vn) : "");
        w.text_or_null("aspect", category(vn_category::aspect), vn ? vn_abbreviation(f.vn_kind, f.vn) : "");
        // A relation of 1 gets mood, illocution and validation, with null case_scope and case; any
        // other relation gets the reverse. The same f.cn indexes both the moods and the
        // case_scopes tables.
        const bool verbal = f.relation == 1;
        w.text_or_null("mood", verbal, moods[f.cn].abbreviation);
        w.text_or_null("case_scope", !verbal, case_scopes[f.cn].abbreviation);
        w.text_or_null("case", !verbal, verbal ? "" : cases[f.case_].abbreviation);
        w.text_or_null("illocution", verbal, verbal ? illocutions[f.illocution].abbreviation : "");
        // Validation is null when it is none, even for a verbal formative.
        w.text_or_null("validation", verbal && f.validation != none,
            f.validation != none ? validations[f.validation].abbreviation : "");
    }

    void referential_slots_json(object_writer &w, const parsed_word &word)
    {
        const referential_slots &r = word.referential;
        std::string &out = w.out;
        // A suppletive referential writes referents as [] and perspective as null, and the
        // abbreviation goes under suppletive_type instead.
        const bool suppletive = r.suppletive_type != none;
        w.key("referents");
        if (suppletive)
            out += "[]";
        else
            append_referent_set(out, r.referents, ",", true);
        w.text_or_null(
            "suppletive_type", suppletive, suppletive ? suppletives[r.suppletive_type].abbreviation : "");
        w.text_or_null("perspective", !suppletive, perspectives[r.referents.perspective].abbreviation);
        w.text("essence", essences[r.essence].abbreviation);
        w.text("case", cases[r.case_].abbreviation);
        w.text_or_null("case2", r.case2 != none, r.case2 != none ? cases[r.case2].abbreviation : "");
        w.key("referents2");
        // The second referent set is null when absent, and perspective2 then follows it as null.
        if (r.has_referents2)
            append_referent_set(out, r.referents2, ",", true);
        else
            out += "null";
        w.text_or_null("perspective2", r.has_referents2, perspectives[r.referents2.perspective].abbreviation);
        w.text_or_null("specification", r.specification != none,
            r.specification != none ? specifications[r.specification].abbreviation : "");
        w.key("affixes");
        affix_list(out, word);
    }

} // namespace

// Copies each run of bytes that needs no escape in a single append and escapes the rest. Bytes
// from 0x80 up pass through, so UTF-8 text is kept as it is.
void append_json_string(std::string &out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0; // the start of the bytes that need no escape, appended at once
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Only control bytes below 0x20, the quote, the backslash and DEL are escaped.
        if (byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0x7F)
            continue;
        // Flushes the pending unescaped run before writing the escape, then restarts the run just
        // past this byte.
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
            out.append(escape, sizeof escape);
        }
        }
    }
    // Appends whatever follows the last escaped byte, or the whole text when nothing needed
    // escaping; empty text yields "".
    out.append(text.substr(run));
    out += '"';
}

void append_json(std::string &out, const parsed_word &word, std::string_view gloss)
{
    out += '{';
    object_writer w {out};
    w.text("word", word.written);
    // A failed parse writes only the word and its error, and returns before kind.
    if (!word.ok()) {
        w.text("error", word.error);
        out += '}';
        return;
    }
    w.text("kind", kind_name(word.kind));
    // Foreign text gets no slots key at all.
    if (word.kind != word_kind::foreign_text) {
        w.key("slots");
        out += '{';
        // A second writer handles the nested slots object, so its first key gets no comma while w
        // still records that keys were written.
        object_writer s {out};
        switch (word.kind) {
        case word_kind::formative:
            formative_slots_json(s, word);
            break;
        case word_kind::referential:
            referential_slots_json(s, word);
            break;
        case word_kind::affixual_adjunct: {
            s.key("affixes");
            affix_list(out, word);
            const affixual_slots &a = word.affixual;
            s.text("scope", affix_scopes[a.scope].abbreviation);
            s.text_or_null(
                "scope2", a.scope2 != none, a.scope2 != none ? affix_scopes[a.scope2].abbreviation : "");
            s.boolean("concatenated_stem_only", a.concatenated_only);
            break;
        }
        case word_kind::modular_adjunct: {
            const modular_slots &m = word.modular;
            s.text("type", modular_types[m.type].abbreviation);
            s.text("vn1", vn_abbreviation(m.vn_kind[0], m.vn[0]));
            // Mood and case scope are both read from the one m.cn value, so the two readings are
            // joined as mood/scope.
            std::string pair(moods[m.cn].abbreviation);
            pair += '/';
            pair += case_scopes[m.cn].abbreviation;
            s.text("mood_or_case_scope", pair);
            s.text_or_null(
                "vn2", m.vn[1] != none, m.vn[1] != none ? vn_abbreviation(m.vn_kind[1], m.vn[1]) : "");
            s.text_or_null(
                "vn3", m.vn[2] != none, m.vn[2] != none ? vn_abbreviation(m.vn_kind[2], m.vn[2]) : "");
            s.text_or_null(
                "scope", m.scope != none, m.scope != none ? modular_scopes[m.scope].abbreviation : "");
            break;
        }
        case word_kind::register_adjunct:
            s.text("register", registers[word.register_].abbreviation);
            s.text("position", word.register_end ? "END" : "START");
            break;
        case word_kind::parsing_adjunct:
            s.text("stress", parsing_stresses[static_cast<int>(word.stress)].abbreviation);
            break;
        case word_kind::suppletive_adjunct:
            s.text("type", suppletives[word.suppletive].abbreviation);
            s.text("case", cases[word.suppletive_case].abbreviation);
            break;
        case word_kind::bias_adjunct:
            s.text("bias", biases[word.bias].abbreviation);
            break;
        case word_kind::numeric_adjunct: {
            std::string digits;
            // Digit-group underscores are dropped, so 1_000 becomes 1000.
            for (const char c : word.text(word.number))
                if (c != '_')
                    digits.push_back(c);
            s.text("number", digits);
            break;
        }
        case word_kind::foreign_text:
            break;
        }
        out += '}';
    }
    // Written through the outer writer after the slots object closes, so each of these keys
    // follows it with a comma.
    if (!gloss.empty())
        w.text("gloss", gloss);
    if (!word.note.empty())
        w.text("note", word.note);
    out += '}';
}

} // namespace lexicon::words
