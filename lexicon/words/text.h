// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/words/word.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace lexicon::words {

/// A word's place in a text.
struct text_word
{
    std::size_t offset = 0; ///< byte offset of its first letter in the text
    std::size_t length = 0; ///< its bytes, punctuation peeled off
    bool in_chain = false; ///< joined to the next or the previous word by a hyphen
    bool chain_last = false; ///< the last word of a hyphenated chain
};

/// Cuts a text into words at white space and punctuation (. , ; : ! ? … quotes, brackets, « » “ ” ⫶),
/// keeping hyphenated chains as their members. ‘ at a word's start opens a quote and is peeled off; a ’
/// at a word's end closes one only when the quote is open, else it is the word's glottal stop. Appends
/// to words (cleared first). A _ between two digits groups a number's digits and stays in the word.
///
/// | text                 | words                          |
/// |----------------------|--------------------------------|
/// | `Lada, kšala.`       | `Lada` 0, `kšala` 6            |
/// | `halalo-lada`        | `halalo`, `lada` (a chain)     |
/// | `‘lada u’` `u’`      | `lada`, `u` / `u’`             |
/// | `1_000 lada_`        | `1_000` 0, `lada` 6            |
void split_text(std::string_view text, std::vector<text_word> &words);

/// Cuts and reads a text: words[i] is the i-th word read (the vector keeps its buffers between calls),
/// the word after a carrier is foreign text, and a hyphenated chain whose members are not concatenated
/// formatives before one that is not has an error on the member at fault. Returns the number of words.
std::size_t read_text(std::string_view text, std::vector<text_word> &cuts, std::vector<parsed_word> &words);

} // namespace lexicon::words
