// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/words/word.h"

#include <string>
#include <string_view>

namespace lexicon::words {

/// Appends text as a JSON string, quotes included: every control character escaped, the rest as it is.
void append_json_string(std::string &out, std::string_view text);

/// Appends the word's JSON object, one line without its line feed: {"word", "kind", "slots"} with every
/// key of its kind in order (defaults written, what does not apply null), or {"word", "error"}; a
/// "gloss" key after them where gloss is not empty, and a "note" where the word has one.
///
/// | word   | appended                                                                       |
/// |--------|--------------------------------------------------------------------------------|
/// | `ha`   | `{"word":"ha","kind":"register adjunct","slots":{"register":"DSV","position":"START"}}` |
/// | `ï`    | `{"word":"ï","error":"ï: ï is not a New Ithkuil letter"}`                       |
void append_json(std::string &out, const parsed_word &word, std::string_view gloss);

} // namespace lexicon::words
