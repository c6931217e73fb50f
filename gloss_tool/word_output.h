// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "gloss_tool/arguments.h"
#include "lexicon/words/gloss.h"
#include "lexicon/words/text.h"
#include "lexicon/words/word.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gloss_tool {

/// How the words are written.
struct output_style
{
    gloss_format format = gloss_format::text;
    bool full = false; ///< full glosses in place of the short ones
    bool escapes = false; ///< bold words and root meanings (text format)
    std::size_t width = 0; ///< the terminal's columns, for the text format; 0: lines as long as they are
    bool terminal = false; ///< the output is a terminal: no control character of the input reaches it raw
};

/// Glosses texts one after the other, keeping its buffers from one text to the next, so that a long
/// input is read in memory that does not grow with it.
struct glosser
{
    const lexicon::words::word_lexicon *lexicon = nullptr;
    output_style style;
    bool some_unread = false; ///< some word could not be read
    std::size_t words_written = 0;
    std::vector<lexicon::words::text_word> cuts;
    std::vector<lexicon::words::parsed_word> words;
    std::vector<lexicon::words::slot_line> lines;
    std::string gloss;
    std::string scratch;
};

/// Appends the words of one text to out in the glosser's format: for text, a block a word (the word and
/// its gloss, then a line a slot), blocks apart by a blank line; for gloss, `WORD<TAB>GLOSS` a line; for
/// json, one object a line. A word that cannot be read gives its reason in its place (for gloss,
/// `WORD<TAB>error: REASON`) and sets some_unread. A text that is not well-formed UTF-8 has each
/// ill-formed byte read as U+FFFD.
///
/// | text, format         | appended                                                   |
/// |----------------------|------------------------------------------------------------|
/// | `alḑ`, gloss         | `alḑ\t` and the affix's gloss, a line feed                 |
/// | `Lada, kšala.`, json | two objects, two lines                                     |
/// | `wezvwïmpa`, gloss   | `wezvwïmpa\terror: ï is not a New Ithkuil letter`          |
void gloss_text(glosser &g, std::string_view text, std::string &out);

/// Appends text with every control character (C0, DEL, C1) as U+FFFD and a tab as a space, for a
/// terminal: "a\x1b[2Jb" -> "a\uFFFD[2Jb". text must be well-formed UTF-8.
void append_terminal_safe(std::string &out, std::string_view text);

} // namespace gloss_tool
