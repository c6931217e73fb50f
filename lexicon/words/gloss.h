// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/words/word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon::words {

/// Rows by their normalised key, in one flat open-addressed table: a lookup is a hash, a probe or two
/// in one array and a compare, with no node to chase.
struct key_rows
{
    std::string keys; ///< every key, back to back
    std::vector<std::uint32_t> key_ends; ///< where entry i's key ends in keys
    std::vector<std::uint32_t> rows; ///< entry i's row
    // Not "slots": the toolkit defines that word as a macro, and its windows include this header.
    std::vector<std::uint32_t> places; ///< entry index + 1, or 0 where free; a power of two long

    /// Adds key for row unless the key is there already (the first row of a form wins).
    void add(std::string_view key, std::uint32_t row);
    /// The row of key, or -1.
    std::int64_t find(std::string_view key) const;
};

/// The loaded roots and affixes as the glosser reads them: the columns it needs, found by name, and
/// each row by its normalised form (ithkuil_key). The tables must outlive it.
struct word_lexicon
{
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    const lexicon_table *roots = nullptr;
    const lexicon_table *affixes = nullptr;
    std::size_t root_form = npos;
    std::size_t root_meaning = npos;
    std::array<std::size_t, 4> stem {npos, npos, npos, npos}; ///< "Stem N …" by N (1-3)
    std::size_t affix_form = npos;
    std::size_t affix_abbreviation = npos;
    std::size_t affix_meaning = npos;
    std::array<std::size_t, 10> degree {npos, npos, npos, npos, npos, npos, npos, npos, npos, npos};
    key_rows root_rows;
    key_rows affix_rows;
    /// The cells a gloss reads, trimmed, kept per row so that a gloss searches no column: for root row
    /// r, root_cells[r * 4 + n] is stem n's gloss (1-3) and [r * 4] the general meaning; for affix row r,
    /// affix_cells[r * 10 + n] is degree n's gloss (1-9) and [r * 10] the abbreviation. Empty where the
    /// lexicon was not indexed by index_lexicon.
    std::vector<std::string_view> root_cells;
    std::vector<std::string_view> affix_cells;
};

/// Finds the columns by name, in any case, and indexes every row once; the first row of a form wins.
/// The form column is the first whose name holds "root" (roots) or "affix" (affixes) and not "abbrev";
/// the abbreviation the first holding "abbrev"; "Stem N …" and "Degree N …" by their digit; the meaning
/// "General Meaning", else the first whose name holds "mean", "gloss" or "def".
///
/// | roots.csv header                                    | found                       |
/// |-----------------------------------------------------|-----------------------------|
/// | `Root,General Meaning,Stem 1 Gloss,…`               | form 0, meaning 1, stem 1 2 |
/// | `affix,ABBREVIATION,degree 1 gloss,…`               | form 0, abbreviation 1 …    |
word_lexicon index_lexicon(const lexicon_table &roots, const lexicon_table &affixes);

/// The row of a root or affix by its normalised consonants, or -1.
std::int64_t find_root(const word_lexicon &lexicon, std::string_view key);
std::int64_t find_affix(const word_lexicon &lexicon, std::string_view key);

enum class gloss_style : std::uint8_t { brief, full };

/// Appends the word's gloss: the slots in order, defaults left out (THM and OBS among them), the root's
/// meaning by stem and each affix's by degree from the lexicon; a form the lexicon lacks is shown as
/// its letters. A word that could not be read appends nothing.
///
/// | word         | brief gloss                                     |
/// |--------------|-------------------------------------------------|
/// | `lada`       | `S1-“adult human”-PRX`                          |
/// | `laläti'a`   | `S1-“adult human”-‘that’₁-LOC`                  |
/// | `lowes`      | `1m-ERG-ABS-2m`                                 |
/// | `ihna`       | `RCP-(COU/CCP)-MNO`                             |
void append_gloss(std::string &out, const parsed_word &word, const word_lexicon &lexicon, gloss_style style);

/// One slot of a word for a description: its name, its letters as written, its values (abbreviations
/// and names) and, for a root or an affix, its lexicon entry.
struct slot_line
{
    std::string slot; ///< "Vr (slot IV)", "affix (slot VII)" …
    std::string letters;
    std::string values; ///< "STA static, BSC basic, EXS existential"
    bool has_entry = false; ///< a root or affix, looked up
    bool missing = false; ///< looked up and not in the lexicon
    std::string entry_form; ///< as the lexicon writes it: "-L-", "-t"
    std::string entry_meaning; ///< its general meaning, or its abbreviation
    std::string entry_gloss; ///< the stem's or degree's gloss
};

/// Fills lines (reused) with the word's slots in order.
void describe_slots(const parsed_word &word, const word_lexicon &lexicon, std::vector<slot_line> &lines);

} // namespace lexicon::words
