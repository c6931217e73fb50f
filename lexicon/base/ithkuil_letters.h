// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lexicon {

/// Appends text to out in the one spelling that words and lexicon keys are compared in: U+200B and
/// U+FEFF dropped, ’ ʼ ‘ as the glottal stop ', composed (NFC), lowercased, and each allograph as its
/// letter. Stress marks stay (they carry meaning), and so does anything that is no letter of the language.
/// text must be valid UTF-8.
///
/// | text        | appended    |
/// |-------------|-------------|
/// | `LALI’A`    | `lali'a`    |
/// | `larżxa`    | `larẓxa`    |
/// | `lanl͕a`     | `lanļa`     |
/// | `ṭ ț ŧ`     | `ţ ţ ţ`     |
/// | `c` U+030C  | `č`         |
void append_ithkuil_letters(std::string &out, std::string_view text);

/// The key a root or affix is looked up by: append_ithkuil_letters of the lexicon's form or of a parsed
/// consonant group, with every hyphen dropped, written over out.
///
/// | form      | key   |
/// |-----------|-------|
/// | `-LḐ-`    | `lḑ`  |
/// | `-żk`     | `ẓk`  |
/// | `-KŠT-`   | `kšt` |
void ithkuil_key(std::string &out, std::string_view form);

/// The letter an allograph stands for, in lowercase (as append_ithkuil_letters folds it), or c itself
/// where c is no allograph of a letter (the quotes read as a glottal stop are kept); what a search that
/// ignores marks folds before it drops them.
///
/// | c         | folded |
/// |-----------|--------|
/// | ŧ Ŧ ț ṭ   | ţ      |
/// | đ ł ı     | ḑ ļ i  |
/// | ż Ż       | ẓ      |
/// | ’ ʼ ‘     | itself |
/// | Š ţ a     | itself |
char32_t fold_ithkuil_letter(char32_t c);

} // namespace lexicon
