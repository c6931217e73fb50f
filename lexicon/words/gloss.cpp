// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/words/gloss.h"

#include "lexicon/base/column_roles.h"
#include "lexicon/base/ithkuil_letters.h"
#include "lexicon/base/unicode_text.h"
#include "lexicon/words/word_letters.h"
#include "lexicon/words/word_tables.h"

namespace lexicon::words {
namespace {

    // Indexed by an affix's type: type 0 adds nothing after the gloss, and types 1 to 3 add a
    // subscript digit.
    constexpr std::string_view subscripts[] = {"", "₁", "₂", "₃"};

    // Case-sensitive substring test; callers pass names already trimmed and lowercased by
    // lowered_names.
    bool name_has(std::string_view name, std::string_view part)
    {
        return name.find(part) != std::string_view::npos;
    }

    // "stem 2 gloss" -> 2 for prefix "stem "; -1 where the name is not of that shape.
    int numbered(std::string_view name, std::string_view prefix)
    {
        // A name that does not start with the prefix, or is exactly the prefix, has no number:
        // "stem " alone gives -1.
        if (!name.starts_with(prefix) || name.size() <= prefix.size())
            return -1;
        const char digit = name[prefix.size()];
        if (digit < '0' || digit > '9')
            return -1;
        // Only one digit is taken: "stem 12" gives -1 rather than 1, while "stem 2 gloss" gives 2
        // because a space follows the digit.
        if (name.size() > prefix.size() + 1 && name[prefix.size() + 1] >= '0'
            && name[prefix.size() + 1] <= '9')
            return -1;
        return digit - '0';
    }

    // Seeded with the key's length, each byte is xored in and multiplied. The last step folds high
    // bits down because add and find keep only the low bits under the table's mask.
    std::uint64_t key_hash(std::string_view text)
    {
        std::uint64_t h = 0x9E3779B97F4A7C15u ^ text.size();
        for (const char c : text)
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
        return h ^ (h >> 29);
    }

    // Builds the open-addressing table for one column. A table without that column keeps places
    // empty, so every find on it returns -1.
    void index_rows(const lexicon_table &table, std::size_t column, key_rows &rows)
    {
        if (column == word_lexicon::npos)
            return;
        std::size_t size = 16;
        // The slot count is a power of two, at least 16 and at least twice the rows. Masking
        // therefore works, and at least half the slots stay empty, which ends every probe loop.
        // For example, 20 rows give 16, then 32, then 64 slots.
        while (size < 2 * table.row_count)
            size *= 2;
        rows.places.assign(size, 0);
        std::string key;
        for (std::size_t row = 0; row < table.row_count; ++row) {
            ithkuil_key(key, cell_text(table, row, column));
            // Rows whose key comes out empty are left out. For a repeated key, add keeps only the
            // first row.
            if (!key.empty())
                rows.add(key, static_cast<std::uint32_t>(row));
        }
    }

    // A column named exactly "general meaning" wins over any earlier column that is_meaning_column
    // accepts. Only when there is no such column does the first accepted column count.
    std::size_t meaning_column(const std::vector<std::string> &lowered)
    {
        for (std::size_t c = 0; c < lowered.size(); ++c)
            if (lowered[c] == "general meaning")
                return c;
        for (std::size_t c = 0; c < lowered.size(); ++c)
            if (is_meaning_column(lowered[c]))
                return c;
        return word_lexicon::npos;
    }

    // Trimming and lowercasing here makes every column match in index_lexicon ignore case and
    // surrounding white space. The table's own names are left unchanged.
    std::vector<std::string> lowered_names(const lexicon_table &table)
    {
        std::vector<std::string> names;
        for (const std::string &name : table.columns)
            names.push_back(to_lowercase(trim_white_space(name)));
        return names;
    }

    // Picks the first column whose name contains word and not "abbrev". With columns "affix
    // abbreviation" and "affix", the second is chosen.
    std::size_t form_column(const std::vector<std::string> &lowered, std::string_view word)
    {
        for (std::size_t c = 0; c < lowered.size(); ++c)
            if (name_has(lowered[c], word) && !name_has(lowered[c], "abbrev"))
                return c;
        return word_lexicon::npos;
    }

    std::string_view cell(const lexicon_table *table, std::size_t row, std::size_t column)
    {
        // A missing table or column reads as an empty cell, so glosses and entries fall back as
        // they do for a blank one.
        if (table == nullptr || column == word_lexicon::npos)
            return {};
        // Spaces around a cell are the file's, not the meaning's; other white space is rare enough to keep.
        std::string_view text = cell_text(*table, row, column);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    }

    // A root row's stem gloss (n 1-3) or general meaning (n 0), from the cache where there is one.
    std::string_view root_cell(const word_lexicon &lexicon, std::size_t row, std::size_t n)
    {
        // The cache holds four cells per row: the general meaning, then stems 1 to 3. Row 5 stem 2
        // is therefore index 22. A row past the cache is read from the table itself.
        if (row * 4 + n < lexicon.root_cells.size())
            return lexicon.root_cells[row * 4 + n];
        return cell(lexicon.roots, row, n == 0 ? lexicon.root_meaning : lexicon.stem[n]);
    }

    // An affix row's degree gloss (n 1-9) or abbreviation (n 0), from the cache where there is one.
    std::string_view affix_cell(const word_lexicon &lexicon, std::size_t row, std::size_t n)
    {
        // The cache holds ten cells per row: the abbreviation, then degrees 1 to 9. Row 3 degree 4
        // is therefore index 34. Outside the cache the table is read directly.
        if (row * 10 + n < lexicon.affix_cells.size())
            return lexicon.affix_cells[row * 10 + n];
        return cell(lexicon.affixes, row, n == 0 ? lexicon.affix_abbreviation : lexicon.degree[n]);
    }

    // Writes pieces joined by a separator, skipping empty ones.
    struct joiner
    {
        // The string every piece is appended to; next returns it so a caller writes the piece in
        // place.
        std::string &out;
        std::string_view separator;
        // True until next is first called. A caller that takes back an empty piece must cut out
        // back and restore first together, or a separator is left stranded or later dropped.
        // ca_text reads this flag to tell whether anything was written.
        bool first = true;

        std::string &next()
        {
            if (!first)
                out += separator;
            first = false;
            return out;
        }
    };

    // Inlined: a gloss names five values or so, and each is a short append.
    [[gnu::always_inline]] inline void name(std::string &out, const value_name &value, gloss_style style)
    {
        // Brief style writes the abbreviation. Full style writes the name with spaces turned into
        // underscores, so each value stays one token between the '-' and '.' separators.
        if (style == gloss_style::brief) {
            out += value.abbreviation;
            return;
        }
        for (const char c : value.name)
            out.push_back(c == ' ' ? '_' : c);
    }

    void referent_text(std::string &out, const referent &r, gloss_style style)
    {
        // An effect of 0 is written as nothing in either style. In full style the target goes
        // through name to get its underscores, while the effect name is appended as stored.
        if (style == gloss_style::brief) {
            out += referent_targets[r.target].abbreviation;
            if (r.effect != 0) {
                out += '.';
                out += referent_effects[r.effect].abbreviation;
            }
            return;
        }
        name(out, {"", referent_targets[r.target].name}, style);
        if (r.effect != 0) {
            out += '.';
            out += referent_effects[r.effect].name;
        }
    }

    void referents_text(std::string &out, const referent_list &list, gloss_style style)
    {
        // Brackets mark a group. One referent with no perspective is written bare, while two
        // referents, or one with a perspective, come out as [A+B] or [A+P].
        const bool bracket = list.count > 1 || list.perspective != 0;
        if (bracket)
            out += '[';
        for (std::uint8_t k = 0; k < list.count; ++k) {
            if (k > 0)
                out += '+';
            referent_text(out, list.items[k], style);
        }
        if (list.perspective != 0) {
            out += '+';
            name(out, perspectives[list.perspective], style);
        }
        if (bracket)
            out += ']';
    }

    // The Ca's values that are not default, joined by '.'; false where all are default.
    bool ca_text(std::string &out, const ca_value &ca, gloss_style style)
    {
        // Only values other than 0 are written, in the order affiliation, configuration,
        // extension, perspective, essence, each as one '.'-joined piece.
        joiner j {out, "."};
        if (ca.affiliation != 0)
            name(j.next(), {affiliations[ca.affiliation].abbreviation, affiliations[ca.affiliation].name},
                style);
        if (ca.configuration != 0)
            name(j.next(),
                {configurations[ca.configuration].abbreviation, configurations[ca.configuration].name},
                style);
        if (ca.extension != 0)
            name(j.next(), {extensions[ca.extension].abbreviation, extensions[ca.extension].name}, style);
        if (ca.perspective != 0)
            name(j.next(), perspectives[ca.perspective], style);
        if (ca.essence != 0)
            name(j.next(), essences[ca.essence], style);
        // first is still true only when no piece was started, so a Ca with all five values 0
        // returns false and has written nothing.
        return !j.first;
    }

    void append_degree_gloss(std::string &out, const word_lexicon &lexicon, std::string_view cs, int degree,
        bool quoted, std::string_view subscript)
    {
        // The affix is looked up by its consonant letters. A gloss is used only when the row is
        // found, the degree is 1 to 9, and that degree's cell is not empty.
        const std::int64_t row = find_affix(lexicon, cs);
        std::string_view text;
        if (row >= 0 && degree >= 1 && degree <= 9)
            text = affix_cell(lexicon, static_cast<std::size_t>(row), static_cast<std::size_t>(degree));
        if (!text.empty()) {
            if (quoted)
                out += "‘";
            out += text;
            if (quoted)
                out += "’";
        } else {
            // Without a gloss, the affix's abbreviation is written, or its letters when there is
            // no abbreviation or no row, followed by the degree. Unknown letters "xt" at degree 4
            // give "xt/4".
            const std::string_view abbreviation =
                row >= 0 ? affix_cell(lexicon, static_cast<std::size_t>(row), 0) : "";
            out += abbreviation.empty() ? cs : abbreviation;
            out += '/';
            out += static_cast<char>('0' + degree);
        }
        // The type subscript comes last in both forms, so a type-2 affix reads ‘gloss’₂ or xt/4₂;
        // slot II passes an empty subscript.
        out += subscript;
    }

    void case_name(std::string &out, int c, gloss_style style)
    {
        name(out, cases[c], style);
    }

    void affix_gloss(std::string &out, const parsed_word &word, const affix &a, const word_lexicon &lexicon,
        gloss_style style)
    {
        // Affixes taken from the Vv carry their consonants in literal_cs. The others are read from
        // the word's text through a.cs.
        const std::string_view cs = a.from_vv ? a.literal_cs : word.text(a.cs);
        // Every form but a plain affix is wrapped in parentheses. Only plain affixes and case
        // accessors get a type subscript.
        switch (a.form) {
        case affix_form::plain:
            append_degree_gloss(out, lexicon, cs, a.degree, true, subscripts[a.type]);
            return;
        case affix_form::ca_stack:
            out += '(';
            // A Ca stack whose values are all 0 would otherwise leave "()", so a default marker is
            // written instead.
            if (!ca_text(out, a.ca, style))
                out += style == gloss_style::brief ? "default Ca" : "default_ca";
            out += ')';
            return;
        case affix_form::case_stack:
            out += "(case:";
            case_name(out, a.case_, style);
            out += ')';
            return;
        case affix_form::case_accessor:
        case affix_form::inverse_case_accessor:
            out += a.form == affix_form::case_accessor ? "(acc:" : "(ia:";
            case_name(out, a.case_, style);
            out += ')';
            out += subscripts[a.type];
            return;
        case affix_form::referential:
            out += '(';
            referents_text(out, a.referents, style);
            out += '-';
            case_name(out, a.case_, style);
            out += ')';
            return;
        case affix_form::illocution:
            out += '(';
            // A validation, when set, is named instead of the illocution.
            if (a.validation != none)
                name(out, validations[a.validation], style);
            else
                name(out, illocutions[a.illocution], style);
            out += ')';
            return;
        }
    }

    // Appends the root's meaning: stem N's gloss, else the general meaning, quoted; the letters where
    // missing.
    void root_gloss(std::string &out, const parsed_word &word, const word_lexicon &lexicon)
    {
        const formative_slots &f = word.formative;
        const std::string_view root = word.text(f.cr);
        const std::int64_t row = find_root(lexicon, root);
        std::string_view text;
        if (row >= 0) {
            // Only stems 1 to 3 have their own gloss column; any other stem goes straight to the
            // general meaning. The general meaning also stands in when the stem's cell is empty.
            if (f.stem >= 1 && f.stem <= 3)
                text = root_cell(lexicon, static_cast<std::size_t>(row), f.stem);
            if (text.empty())
                text = root_cell(lexicon, static_cast<std::size_t>(row), 0);
        }
        // A root missing from the lexicon, or with no text in either cell, is written as its bare,
        // unquoted letters.
        if (text.empty()) {
            out += root;
            return;
        }
        out += "“";
        out += text;
        out += "”";
    }

    void formative_gloss(
        std::string &out, const parsed_word &word, const word_lexicon &lexicon, gloss_style style)
    {
        const formative_slots &f = word.formative;
        joiner j {out, "-"};
        if (f.concatenation != 0)
            name(j.next(), concatenations[f.concatenation], style);
        // Slot II: stem, version, shortcut.
        {
            // mark is taken before next, which may add the separator, so cutting back to it
            // removes that separator as well.
            const std::size_t mark = out.size();
            const bool was_first = j.first;
            std::string &piece = j.next();
            const std::size_t start = piece.size();
            joiner dot {piece, "."};
            if (f.stem != none)
                name(dot.next(), stems[f.stem], style);
            if (f.version == 1)
                name(dot.next(), versions[1], style);
            if (f.ca_shortcut) {
                const std::size_t before = piece.size();
                const bool dot_first = dot.first;
                // dot.next() may already have added a '.' before ca_text found every value to be
                // default. Cutting the piece back and restoring dot.first leaves no trailing dot.
                if (!ca_text(dot.next(), f.ca, style)) {
                    piece.resize(before);
                    dot.first = dot_first;
                }
            }
            // Vv-derived affixes are glossed inside slot II without a subscript, which is why the
            // slot VII loop below skips them.
            for (std::uint8_t k = 0; k < word.affix_count; ++k) {
                const affix &a = word.affixes[k];
                if (a.from_vv)
                    append_degree_gloss(dot.next(), lexicon, a.literal_cs, a.degree, true, "");
            }
            if (piece.size() == start) {
                out.resize(mark);
                j.first = was_first;
            }
        }
        // Slot III.
        {
            std::string &piece = j.next();
            // Root type 1 reads Cr as an affix's letters with a degree, and type 2 as referents.
            // Any other type is a root looked up in the lexicon.
            if (f.root_type == 1) {
                append_degree_gloss(piece, lexicon, word.text(f.cr), f.root_degree, true, "");
            } else if (f.root_type == 2) {
                referents_text(piece, f.root_referents, style);
            } else {
                root_gloss(piece, word, lexicon);
            }
        }
        // Slot IV, written in place and taken back where it is empty.
        {
            const std::size_t mark = out.size();
            const bool was_first = j.first;
            std::string &values = j.next();
            const std::size_t start = values.size();
            joiner dot {values, "."};
            if (f.function != 0)
                name(dot.next(), functions[f.function], style);
            // A specification of none or 0 is left unwritten.
            if (f.specification != none && f.specification != 0)
                name(dot.next(), specifications[f.specification], style);
            if (f.context != 0)
                name(dot.next(), contexts[f.context], style);
            if (values.size() == start) {
                out.resize(mark);
                j.first = was_first;
            }
        }
        // slot_v counts the slot V affixes so that slot VI can show a {Ca} placeholder when no Ca
        // values follow them.
        int slot_v = 0;
        for (std::uint8_t k = 0; k < word.affix_count; ++k)
            if (word.affixes[k].slot == 5) {
                affix_gloss(j.next(), word, word.affixes[k], lexicon, style);
                ++slot_v;
            }
        // Slot VI.
        {
            bool written = false;
            if (!f.ca_shortcut) {
                const std::size_t mark = out.size();
                const bool was_first = j.first;
                written = ca_text(j.next(), f.ca, style);
                if (!written) {
                    out.resize(mark);
                    j.first = was_first;
                }
            }
            // A "{Ca}" placeholder stands where slot VI would be when there is at least one slot V
            // affix and either a Ca shortcut or an all-default Ca.
            if (!written && slot_v > 0)
                j.next() += "{Ca}";
        }
        for (std::uint8_t k = 0; k < word.affix_count; ++k)
            if (word.affixes[k].slot == 7 && !word.affixes[k].from_vv)
                affix_gloss(j.next(), word, word.affixes[k], lexicon, style);
        // Slot VIII.
        if (f.vn_written || f.cn_shortcut) {
            const std::size_t mark = out.size();
            const bool was_first = j.first;
            std::string &values = j.next();
            const std::size_t start = values.size();
            joiner dot {values, "."};
            // Valence 0 is the default and is left out; any other Vn value is named from the table
            // of its category.
            if (f.vn_written && !(f.vn_kind == vn_category::valence && f.vn == 0)) {
                switch (f.vn_kind) {
                case vn_category::valence:
                    name(dot.next(), valences[f.vn], style);
                    break;
                case vn_category::phase:
                    name(dot.next(), phases[f.vn], style);
                    break;
                case vn_category::effect:
                    name(dot.next(), effects[f.vn], style);
                    break;
                case vn_category::level:
                    name(dot.next(), levels[f.vn], style);
                    break;
                case vn_category::aspect:
                    name(dot.next(), aspects[f.vn], style);
                    break;
                }
            }
            // Cn is read as a mood when relation is 1 and as a case scope otherwise.
            if (f.cn != 0)
                name(dot.next(), f.relation == 1 ? moods[f.cn] : case_scopes[f.cn], style);
            if (values.size() == start) {
                out.resize(mark);
                j.first = was_first;
            }
        }
        // Slot IX.
        if (f.relation == 1) {
            // With relation 1, slot IX names the illocution, or the validation when the illocution
            // is 0. Otherwise it names the case, and case 0 writes nothing.
            if (f.illocution != 0)
                name(j.next(), illocutions[f.illocution], style);
            else if (f.validation != none && f.validation != 0)
                name(j.next(), validations[f.validation], style);
        } else if (f.case_ != 0) {
            case_name(j.next(), f.case_, style);
        }
        // The framed relation is marked as a suffix on the last piece, with no '-' before it.
        if (f.relation == 2)
            out += style == gloss_style::brief ? "\\FRM" : "\\framed";
    }

    // Writes '-'-joined pieces in this order: the suppletive type in brackets or else the
    // referents, the case when not 0, the specification, the affixes, the second case, and the
    // second referents. The affixes appear only when a specification slot is present, and essence
    // 1 adds a suffix with no separator.
    void referential_gloss(
        std::string &out, const parsed_word &word, const word_lexicon &lexicon, gloss_style style)
    {
        const referential_slots &r = word.referential;
        joiner j {out, "-"};
        if (r.suppletive_type != none) {
            std::string &piece = j.next();
            piece += '[';
            name(piece, suppletives[r.suppletive_type], style);
            piece += ']';
        } else {
            referents_text(j.next(), r.referents, style);
        }
        if (r.case_ != 0)
            case_name(j.next(), r.case_, style);
        if (r.specification != none) {
            if (r.specification != 0)
                name(j.next(), specifications[r.specification], style);
            for (std::uint8_t k = 0; k < word.affix_count; ++k)
                affix_gloss(j.next(), word, word.affixes[k], lexicon, style);
        }
        if (r.case2 != none && r.case2 != 0)
            case_name(j.next(), r.case2, style);
        if (r.has_referents2)
            referents_text(j.next(), r.referents2, style);
        if (r.essence == 1)
            out += style == gloss_style::brief ? "\\RPV" : "\\representative";
    }

    // Names a Vn value from the table of its category, so the same number reads differently under
    // valence, phase, effect, level or aspect.
    void vn_value(std::string &out, vn_category kind, std::uint8_t value, gloss_style style)
    {
        switch (kind) {
        case vn_category::valence:
            name(out, valences[value], style);
            return;
        case vn_category::phase:
            name(out, phases[value], style);
            return;
        case vn_category::effect:
            name(out, effects[value], style);
            return;
        case vn_category::level:
            name(out, levels[value], style);
            return;
        case vn_category::aspect:
            name(out, aspects[value], style);
            return;
        }
    }

} // namespace

// Finds the columns by their trimmed, lowercased names, indexes each table's key column for
// lookup, and caches the trimmed cells that the glosses read. The lexicon keeps pointers to both
// tables, so both must outlive it.
word_lexicon index_lexicon(const lexicon_table &roots, const lexicon_table &affixes)
{
    word_lexicon lexicon;
    lexicon.roots = &roots;
    lexicon.affixes = &affixes;
    const std::vector<std::string> root_names = lowered_names(roots);
    lexicon.root_form = form_column(root_names, "root");
    lexicon.root_meaning = meaning_column(root_names);
    for (std::size_t c = 0; c < root_names.size(); ++c) {
        const int n = numbered(root_names[c], "stem ");
        // Only the first column for each number 1 to 3 counts. A second "stem 2" column is
        // ignored, and so is "stem 4".
        if (n >= 1 && n <= 3 && lexicon.stem[n] == word_lexicon::npos)
            lexicon.stem[n] = c;
    }
    const std::vector<std::string> affix_names = lowered_names(affixes);
    lexicon.affix_form = form_column(affix_names, "affix");
    for (std::size_t c = 0; c < affix_names.size(); ++c)
        if (name_has(affix_names[c], "abbrev")) {
            lexicon.affix_abbreviation = c;
            break;
        }
    lexicon.affix_meaning = meaning_column(affix_names);
    for (std::size_t c = 0; c < affix_names.size(); ++c) {
        const int n = numbered(affix_names[c], "degree ");
        if (n >= 1 && n <= 9 && lexicon.degree[n] == word_lexicon::npos)
            lexicon.degree[n] = c;
    }
    index_rows(roots, lexicon.root_form, lexicon.root_rows);
    index_rows(affixes, lexicon.affix_form, lexicon.affix_rows);
    // Every row gets its four or ten cache cells even when columns are missing; those cells are
    // simply empty. root_cell and affix_cell therefore find each row of these tables in the cache.
    lexicon.root_cells.resize(roots.row_count * 4);
    for (std::size_t row = 0; row < roots.row_count; ++row) {
        lexicon.root_cells[row * 4] = cell(&roots, row, lexicon.root_meaning);
        for (std::size_t n = 1; n <= 3; ++n)
            lexicon.root_cells[row * 4 + n] = cell(&roots, row, lexicon.stem[n]);
    }
    lexicon.affix_cells.resize(affixes.row_count * 10);
    for (std::size_t row = 0; row < affixes.row_count; ++row) {
        lexicon.affix_cells[row * 10] = cell(&affixes, row, lexicon.affix_abbreviation);
        for (std::size_t n = 1; n <= 9; ++n)
            lexicon.affix_cells[row * 10 + n] = cell(&affixes, row, lexicon.degree[n]);
    }
    return lexicon;
}

void key_rows::add(std::string_view key, std::uint32_t row)
{
    // A table that was never sized (it has no key column) accepts nothing. A key already present
    // keeps its first row, so duplicates in the file resolve to the earliest row.
    if (places.empty() || find(key) >= 0)
        return;
    const std::size_t mask = places.size() - 1;
    // Linear probing starts from the hash's low bits. index_rows keeps at least half the slots
    // empty, so a free slot is always found.
    std::size_t at = static_cast<std::size_t>(key_hash(key)) & mask;
    while (places[at] != 0)
        at = (at + 1) & mask;
    keys.append(key);
    key_ends.push_back(static_cast<std::uint32_t>(keys.size()));
    rows.push_back(row);
    // places holds 1-based indices into rows and key_ends, so that 0 can mark an empty slot.
    places[at] = static_cast<std::uint32_t>(rows.size());
}

std::int64_t key_rows::find(std::string_view key) const
{
    if (places.empty())
        return -1;
    const std::size_t mask = places.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(key_hash(key)) & mask;; at = (at + 1) & mask) {
        // An empty slot ends the probe: keys are never removed, so the key cannot lie past it.
        const std::uint32_t entry = places[at];
        if (entry == 0)
            return -1;
        const std::uint32_t end = key_ends[entry - 1];
        // key_ends are cumulative, so entry k's key runs from entry k-1's end to its own. With
        // keys "pl" and "rr", the ends are 2 and 4, and entry 2 spans bytes 2 to 4.
        const std::uint32_t begin = entry >= 2 ? key_ends[entry - 2] : 0;
        // A length mismatch moves on to the next slot without comparing any bytes.
        if (end - begin != key.size())
            continue;
        // Keys are a few letters: compared here, byte by byte, without a call.
        const char *const stored = keys.data() + begin;
        std::size_t k = 0;
        while (k < key.size() && stored[k] == key[k])
            ++k;
        if (k == key.size())
            return rows[entry - 1];
    }
}

// Both lookups return -1 when the key is absent or its table had no key column.
std::int64_t find_root(const word_lexicon &lexicon, std::string_view key)
{
    return lexicon.root_rows.find(key);
}

std::int64_t find_affix(const word_lexicon &lexicon, std::string_view key)
{
    return lexicon.affix_rows.find(key);
}

// Writes a one-line gloss for any parsed word. Nothing is written for a word that failed to parse.
void append_gloss(std::string &out, const parsed_word &word, const word_lexicon &lexicon, gloss_style style)
{
    if (!word.ok())
        return;
    switch (word.kind) {
    case word_kind::formative:
        formative_gloss(out, word, lexicon, style);
        return;
    case word_kind::referential:
        referential_gloss(out, word, lexicon, style);
        return;
    case word_kind::affixual_adjunct: {
        joiner j {out, "-"};
        for (std::uint8_t k = 0; k < word.affix_count; ++k)
            affix_gloss(j.next(), word, word.affixes[k], lexicon, style);
        const affixual_slots &a = word.affixual;
        if (a.scope != 0)
            j.next() += affix_scope_glosses[a.scope];
        // A second scope is written only when it differs from the first and is neither none nor 0.
        if (a.scope2 != none && a.scope2 != a.scope && a.scope2 != 0)
            j.next() += affix_scope_glosses[a.scope2];
        if (a.concatenated_only)
            j.next() += "{concat.}";
        return;
    }
    case word_kind::modular_adjunct: {
        const modular_slots &m = word.modular;
        joiner j {out, "-"};
        if (m.type == 1)
            j.next() += "{parent}";
        else if (m.type == 2)
            j.next() += "{concat.}";
        for (int k = 0; k < 3; ++k) {
            if (m.vn[k] == none)
                continue;
            vn_value(j.next(), m.vn_kind[k], m.vn[k], style);
            // A Cn after the first Vn is written with both readings, as mood/case scope. It
            // appears only when it is not 0 and another Vn or a scope follows; otherwise it is not
            // written at all.
            if (k == 0 && m.cn != 0 && (m.vn[1] != none || m.vn[2] != none || m.scope != none)) {
                std::string &piece = j.next();
                piece += '(';
                name(piece, moods[m.cn], style);
                piece += '/';
                name(piece, case_scopes[m.cn], style);
                piece += ')';
            }
        }
        if (m.scope != none)
            j.next() += modular_scope_glosses[m.scope];
        return;
    }
    case word_kind::register_adjunct:
        name(out, registers[word.register_], style);
        if (word.register_end)
            out += style == gloss_style::brief ? "_END" : "_end";
        return;
    case word_kind::parsing_adjunct:
        // Parsing adjuncts write the stress's full name in both styles.
        out += parsing_stresses[static_cast<int>(word.stress)].name;
        return;
    case word_kind::suppletive_adjunct:
        out += '[';
        name(out, suppletives[word.suppletive], style);
        out += ']';
        if (word.suppletive_case != 0) {
            out += '-';
            case_name(out, word.suppletive_case, style);
        }
        return;
    case word_kind::bias_adjunct:
        name(out, {biases[word.bias].abbreviation, biases[word.bias].name}, style);
        return;
    case word_kind::numeric_adjunct:
        // Underscores in the number are dropped, so 1_000 is written as 1000.
        for (const char c : word.text(word.number))
            if (c != '_')
                out.push_back(c);
        return;
    case word_kind::foreign_text:
        out += word.written;
        return;
    }
}

namespace {

    // Appends "abbreviation name", with ", " before it unless out is empty. Unlike name, it keeps
    // spaces and ignores the style.
    void both(std::string &out, const value_name &value)
    {
        if (!out.empty())
            out += ", ";
        out += value.abbreviation;
        out += ' ';
        out += value.name;
    }

    // Reuses the slot_line at used when the vector already has one, clearing every field, so
    // repeated calls on one vector keep their strings' storage. The returned reference stays valid
    // only until the next call, which may grow the vector.
    slot_line &line(
        std::vector<slot_line> &lines, std::size_t &used, std::string_view slot, std::string_view letters)
    {
        if (used == lines.size())
            lines.emplace_back();
        slot_line &l = lines[used++];
        l.slot.assign(slot);
        l.letters.assign(letters);
        l.values.clear();
        l.has_entry = false;
        l.missing = false;
        l.entry_form.clear();
        l.entry_meaning.clear();
        l.entry_gloss.clear();
        return l;
    }

    // Writes all five Ca values, defaults included, unlike ca_text, which leaves out values of 0.
    void ca_values(std::string &out, const ca_value &ca)
    {
        both(out, {affiliations[ca.affiliation].abbreviation, affiliations[ca.affiliation].name});
        both(out, {configurations[ca.configuration].abbreviation, configurations[ca.configuration].name});
        both(out, {extensions[ca.extension].abbreviation, extensions[ca.extension].name});
        both(out, perspectives[ca.perspective]);
        both(out, essences[ca.essence]);
    }

    // Marks the line as having an entry. An unknown affix sets missing and makes entry_form "-"
    // plus its letters, such as "-xt".
    void affix_entry(slot_line &l, const word_lexicon &lexicon, std::string_view cs, int degree)
    {
        l.has_entry = true;
        const std::int64_t row = find_affix(lexicon, cs);
        if (row < 0) {
            l.missing = true;
            l.entry_form = "-";
            l.entry_form += cs;
            return;
        }
        const auto r = static_cast<std::size_t>(row);
        l.entry_form.assign(cell(lexicon.affixes, r, lexicon.affix_form));
        l.entry_meaning.assign(cell(lexicon.affixes, r, lexicon.affix_meaning));
        // An empty meaning falls back to the abbreviation.
        if (l.entry_meaning.empty())
            l.entry_meaning.assign(cell(lexicon.affixes, r, lexicon.affix_abbreviation));
        // The degree's gloss is read only for degrees 1 to 9.
        if (degree >= 1 && degree <= 9)
            l.entry_gloss.assign(cell(lexicon.affixes, r, lexicon.degree[degree]));
    }

    void describe_affix(std::vector<slot_line> &lines, std::size_t &used, const parsed_word &word,
        const affix &a, const word_lexicon &lexicon)
    {
        // A Vv-derived affix shows only its vowel letters. A slot V affix, or the Cz-led first
        // affix of an affixual adjunct, shows consonant then vowel. Every other affix shows vowel
        // then consonant.
        std::string letters;
        const std::string_view cs = a.from_vv ? a.literal_cs : word.text(a.cs);
        if (a.from_vv) {
            letters.assign(word.text(a.vx));
        } else if (a.slot == 5
            || (word.kind == word_kind::affixual_adjunct && &a == &word.affixes[0]
                && word.affixual.cz.length > 0)) {
            letters.append(cs).append(word.text(a.vx));
        } else {
            letters.append(word.text(a.vx)).append(cs);
        }
        slot_line &l = line(lines, used,
            a.from_vv         ? "affix (slot VII, from the Vv)"
                : a.slot == 5 ? "affix (slot V)"
                : a.slot == 7 ? "affix (slot VII)"
                              : "affix",
            letters);
        // Only plain affixes are looked up in the lexicon; the other forms describe their values
        // alone.
        switch (a.form) {
        case affix_form::plain:
            l.values = "degree " + std::to_string(a.degree) + ", type " + std::to_string(a.type);
            affix_entry(l, lexicon, cs, a.degree);
            return;
        case affix_form::ca_stack:
            l.values = "Ca stacking: ";
            ca_values(l.values, a.ca);
            return;
        case affix_form::case_stack:
            l.values = "case stacking: ";
            both(l.values, cases[a.case_]);
            return;
        case affix_form::case_accessor:
        case affix_form::inverse_case_accessor:
            l.values =
                a.form == affix_form::case_accessor ? "case accessor, type " : "inverse case accessor, type ";
            l.values += std::to_string(a.type);
            l.values += ": ";
            both(l.values, cases[a.case_]);
            return;
        case affix_form::referential:
            l.values = "referential: ";
            referents_text(l.values, a.referents, gloss_style::brief);
            l.values += ", ";
            both(l.values, cases[a.case_]);
            return;
        case affix_form::illocution:
            l.values = "illocution: ";
            both(l.values, illocutions[a.illocution]);
            if (a.validation != none)
                both(l.values, validations[a.validation]);
            return;
        }
    }

    std::string_view stress_name(stress s)
    {
        return parsing_stresses[static_cast<int>(s)].abbreviation;
    }

} // namespace

// Fills lines with one entry per slot the word has, in slot order, reusing the vector's earlier
// lines and dropping the rest at the end. A word that failed to parse leaves lines empty.
void describe_slots(const parsed_word &word, const word_lexicon &lexicon, std::vector<slot_line> &lines)
{
    std::size_t used = 0;
    if (!word.ok()) {
        lines.clear();
        return;
    }
    switch (word.kind) {
    case word_kind::formative: {
        const formative_slots &f = word.formative;
        if (f.cc.length > 0) {
            slot_line &l = line(lines, used, "Cc (slot I)", word.text(f.cc));
            if (f.concatenation != 0)
                both(l.values, concatenations[f.concatenation]);
            if (f.ca_shortcut)
                l.values += l.values.empty() ? "Ca shortcut" : ", Ca shortcut";
        }
        {
            slot_line &l =
                line(lines, used, "Vv (slot II)", f.vv.length > 0 ? word.text(f.vv) : "(a, not written)");
            if (f.stem != none)
                both(l.values, stems[f.stem]);
            both(l.values, versions[f.version]);
            // For root type 1, slot IV shows the degree, so the function is listed here in slot II
            // instead.
            if (f.root_type == 1)
                both(l.values, functions[f.function]);
            if (f.ca_shortcut) {
                l.values += "; Ca ";
                std::string values;
                // A shortcut Ca with every value 0 is shown as "default".
                if (!ca_text(values, f.ca, gloss_style::brief))
                    values = "default";
                l.values += values;
            }
        }
        {
            slot_line &l = line(lines, used, "Cr (slot III)", word.text(f.cr));
            l.values.assign(root_types[f.root_type].name);
            if (f.root_type == 2) {
                l.values += ": ";
                referents_text(l.values, f.root_referents, gloss_style::brief);
            } else if (f.root_type == 1) {
                l.values += ", degree " + std::to_string(f.root_degree);
                affix_entry(l, lexicon, word.text(f.cr), f.root_degree);
            } else if (f.root_type == 3) {
                l.values += ": the number ";
                l.values += word.text(f.cr);
            } else {
                // Any root type other than 1, 2 and 3 is looked up as a root. An unknown root "rr"
                // gets entry_form "-rr-" and has missing set.
                l.has_entry = true;
                const std::int64_t row = find_root(lexicon, word.text(f.cr));
                if (row < 0) {
                    l.missing = true;
                    l.entry_form = "-" + std::string(word.text(f.cr)) + "-";
                } else {
                    const auto r = static_cast<std::size_t>(row);
                    l.entry_form.assign(cell(lexicon.roots, r, lexicon.root_form));
                    l.entry_meaning.assign(cell(lexicon.roots, r, lexicon.root_meaning));
                    if (f.stem >= 1 && f.stem <= 3)
                        l.entry_gloss.assign(cell(lexicon.roots, r, lexicon.stem[f.stem]));
                }
            }
        }
        if (f.vr.length > 0) {
            slot_line &l = line(lines, used, "Vr (slot IV)", word.text(f.vr));
            if (f.root_type == 1) {
                l.values = "degree " + std::to_string(f.root_degree);
            } else {
                both(l.values, functions[f.function]);
                both(l.values, specifications[f.specification]);
            }
            both(l.values, contexts[f.context]);
        }
        for (std::uint8_t k = 0; k < word.affix_count; ++k)
            if (word.affixes[k].slot == 5)
                describe_affix(lines, used, word, word.affixes[k], lexicon);
        // Slot VI is listed unless the Ca moved into slot II. When a Cn shortcut takes the Ca's
        // place, the line adds the monoactive valence and the Cn's reading.
        if (!f.ca_shortcut) {
            slot_line &l = line(lines, used,
                f.cn_shortcut ? "Cn in the Ca's place (slot VI)" : "Ca (slot VI)", word.text(f.ca_letters));
            ca_values(l.values, f.ca);
            if (f.cn_shortcut) {
                l.values += "; MNO monoactive, ";
                both(l.values, f.relation == 1 ? moods[f.cn] : case_scopes[f.cn]);
            }
        }
        for (std::uint8_t k = 0; k < word.affix_count; ++k)
            if (word.affixes[k].slot == 7)
                describe_affix(lines, used, word, word.affixes[k], lexicon);
        if (f.vn_written) {
            std::string letters(word.text(f.vn_letters));
            letters += word.text(f.cn_letters);
            slot_line &l = line(lines, used, "VnCn (slot VIII)", letters);
            std::string abbreviation;
            vn_value(abbreviation, f.vn_kind, f.vn, gloss_style::brief);
            std::string full;
            vn_value(full, f.vn_kind, f.vn, gloss_style::full);
            // vn_value writes full names with underscores, so they are turned back into spaces for
            // this line.
            for (char &c : full)
                if (c == '_')
                    c = ' ';
            both(l.values, {abbreviation, full});
            both(l.values, f.relation == 1 ? moods[f.cn] : case_scopes[f.cn]);
        }
        {
            slot_line &l = line(lines, used, f.relation == 1 ? "Vk (slot IX)" : "Vc (slot IX)",
                f.vc.length > 0 ? word.text(f.vc) : "(a, not written)");
            if (f.relation == 1) {
                both(l.values, illocutions[f.illocution]);
                if (f.validation != none)
                    both(l.values, validations[f.validation]);
            } else {
                both(l.values, cases[f.case_]);
            }
        }
        {
            // The stress is listed together with the relation it marks.
            slot_line &l = line(lines, used, "stress (slot X)", stress_name(word.stress));
            both(l.values, relations[f.relation]);
        }
        break;
    }
    case word_kind::referential: {
        const referential_slots &r = word.referential;
        {
            slot_line &l = line(lines, used, "referents", word.text(r.c1));
            if (r.suppletive_type != none)
                both(l.values, suppletives[r.suppletive_type]);
            else
                referents_text(l.values, r.referents, gloss_style::brief);
        }
        both(line(lines, used, "case", word.text(r.v1)).values, cases[r.case_]);
        if (r.specification != none)
            both(line(lines, used, "specification", word.text(r.spec)).values,
                specifications[r.specification]);
        // A referential's affixes are all listed after the case and any specification, whatever
        // their slot, and before the second case.
        for (std::uint8_t k = 0; k < word.affix_count; ++k)
            describe_affix(lines, used, word, word.affixes[k], lexicon);
        if (r.case2 != none)
            both(line(lines, used, "second case", word.text(r.v2)).values, cases[r.case2]);
        if (r.has_referents2)
            referents_text(line(lines, used, "second referents", word.text(r.c2)).values, r.referents2,
                gloss_style::brief);
        both(line(lines, used, "stress", stress_name(word.stress)).values, essences[r.essence]);
        break;
    }
    case word_kind::affixual_adjunct:
        for (std::uint8_t k = 0; k < word.affix_count; ++k)
            describe_affix(lines, used, word, word.affixes[k], lexicon);
        // The scope's letters are the Cz when one is written, else the Vs.
        both(line(lines, used, "scope",
                 word.text(word.affixual.cz.length ? word.affixual.cz : word.affixual.vs))
                 .values,
            affix_scopes[word.affixual.scope]);
        if (word.affixual.concatenated_only)
            line(lines, used, "stress", "ultimate").values = "the concatenated formative only";
        break;
    case word_kind::modular_adjunct: {
        const modular_slots &m = word.modular;
        if (m.glide.length > 0)
            both(line(lines, used, "scope (w or y)", word.text(m.glide)).values, modular_types[m.type]);
        for (int k = 0; k < 3; ++k) {
            if (m.vn[k] == none)
                continue;
            std::string abbreviation;
            vn_value(abbreviation, m.vn_kind[k], m.vn[k], gloss_style::brief);
            std::string full;
            vn_value(full, m.vn_kind[k], m.vn[k], gloss_style::full);
            for (char &c : full)
                if (c == '_')
                    c = ' ';
            // A Vn with no letters of its own is shown with the letters in m.last.
            const bool written_last = m.vn_letters[k].length == 0;
            slot_line &vn = line(lines, used, k == 0 ? "Vn" : "Vn (later)",
                word.text(written_last ? m.last : m.vn_letters[k]));
            both(vn.values, {abbreviation, full});
            if (k == 0 && m.cn_letters.length > 0) {
                slot_line &l = line(lines, used, "Cn", word.text(m.cn_letters));
                both(l.values, moods[m.cn]);
                both(l.values, case_scopes[m.cn]);
            }
        }
        if (m.scope != none)
            both(line(lines, used, "Vh", word.text(m.last)).values, modular_scopes[m.scope]);
        break;
    }
    // Other kinds get a single line named by kind_name, holding the word as written and its brief
    // gloss.
    default: {
        slot_line &l = line(lines, used, kind_name(word.kind), word.written);
        append_gloss(l.values, word, lexicon, gloss_style::brief);
        break;
    }
    }
    // The note, when there is one, always comes last.
    if (!word.note.empty())
        line(lines, used, "note", "").values.assign(word.note);
    // Drops any lines left over from an earlier, longer description.
    lines.resize(used);
}

} // namespace lexicon::words
