// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/words/gloss.h"
#include "lexicon/words/text.h"
#include "lexicon/words/word.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The gloss window's text, word by word, without the toolkit: each distinct word is read and glossed
// once and kept by its text, so that an edit re-reads only the words it changed.
namespace gloss_window {

/// The cache's hash: words are a few bytes long, and a multiply-and-fold over them beats a general
/// string hash.
struct word_hash
{
    using is_transparent = void;

    std::size_t operator()(std::string_view text) const
    {
        std::uint64_t h = 0x9E3779B97F4A7C15u ^ text.size();
        for (const char c : text)
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

/// One word read and glossed, as kept in the cache.
struct glossed_word
{
    lexicon::words::parsed_word word;
    std::string gloss; ///< the short gloss; empty for a word that could not be read
    std::size_t bold_begin = 0; ///< the root's meaning in gloss, in bytes (length 0: none)
    std::size_t bold_length = 0;
};

/// A word of the text in its place.
struct text_row
{
    std::size_t offset = 0; ///< bytes into the text
    std::size_t length = 0;
    std::size_t line = 0; ///< the text's line it is on, from 0
    bool in_chain = false; ///< a member of a hyphenated chain
    const glossed_word *glossed = nullptr; ///< in the cache; the foreign text after a carrier has none
    std::string chain_error; ///< the chain rule's reason, when this member breaks it
    std::string foreign_text; ///< the word after a carrier, never read
    /// A remark that the words around it call for (a concatenated formative with no formative after
    /// it to join), or empty; the word's own remark, if any, is in its parse.
    std::string_view context_note;

    bool foreign() const { return glossed == nullptr; }

    bool ok() const { return glossed != nullptr && glossed->word.ok() && chain_error.empty(); }

    bool operator==(const text_row &other) const
    {
        return glossed == other.glossed && chain_error == other.chain_error
            && foreign_text == other.foreign_text && context_note == other.context_note;
    }
};

/// Rows that an update replaced: rows [first, first + removed) of the old list became
/// [first, first + inserted) of the new one; the rest are the same words.
struct row_change
{
    std::size_t first = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
};

struct text_glosses
{
    const lexicon::words::word_lexicon *lexicon = nullptr;
    std::string text; ///< the text as last given, UTF-8
    std::vector<text_row> rows;
    std::unordered_map<std::string, std::unique_ptr<glossed_word>, word_hash, std::equal_to<>> cache;
    std::size_t words_read = 0; ///< words read and glossed since the start (the cache's misses)
    std::vector<text_row> previous_rows; ///< the rows before the last update, until the next one
    std::vector<lexicon::words::text_word> cuts; ///< scratch
};

/// Takes the text's new version: cuts it into words, reads and glosses those the cache lacks, and
/// says which rows changed. Words that stay the same keep their rows, wherever the text moved them.
///
/// | old text       | new text        | change                       |
/// |----------------|-----------------|------------------------------|
/// | `lada`         | `lada kšala`    | first 1, removed 0, inserted 1 |
/// | `lada kšala`   | `lada kšal`     | first 1, removed 1, inserted 1 |
/// | `lada`         | ` lada`         | nothing (first 1, 0, 0)      |
row_change update_text(text_glosses &g, std::string_view text);

/// Drops the cached words that neither the rows nor the previous rows use, once the cache holds many
/// more than the text: typing a long text leaves a trail of half-typed words behind.
void forget_unused(text_glosses &g);

/// The row's word as written.
std::string_view written(const text_row &row);

/// The reason a word could not be read, without the "word: " it begins with.
std::string_view reason(const text_row &row);

/// What the gloss column shows: the gloss, the reason or "foreign text".
std::string shown_gloss(const text_row &row);

/// The kind's name ("formative" …), "foreign text" after a carrier, empty for a word not read.
std::string_view kind_text(const text_row &row);

/// The line the gloss program's `--format gloss` writes for the word, without its line feed:
/// `lada<TAB>S1-“adult human”-PRX`, `wezvwïmpa<TAB>error: …`, `x<TAB>(foreign text)`.
std::string gloss_line(const text_row &row);

/// The whole text interlinear: for each line of the text that holds words, the words on one line and
/// their short glosses on the next, each column padded with spaces to the wider of the two (counted in
/// terminal columns) and one space apart; a blank line between the text's lines. A word not read has
/// "(not read)" under it, foreign text "(foreign text)".
///
/// | text          | interlinear                                        |
/// |---------------|----------------------------------------------------|
/// | `Lada.`       | `lada` is shown as written: `Lada`, then its gloss |
std::string interlinear(const text_glosses &g);

/// Where a slot's lexicon entry is: its table (roots or affixes), its row, and the column of the stem's
/// or degree's gloss that the slot shows (npos when it shows none).
struct entry_place
{
    bool found = false;
    bool root = false;
    std::size_t row = 0;
    std::size_t gloss_column = static_cast<std::size_t>(-1);
};

/// The entry of a slot line that has one (has_entry and not missing): a form ending in "-" is a root.
entry_place find_entry(const lexicon::words::word_lexicon &lexicon, const lexicon::words::slot_line &line);

} // namespace gloss_window
