// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/words/word.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the parser and the glosser share about letters and forms: the vowel table read backwards and the
// Ca forms, built once.
namespace lexicon::words {

/// A vowel form's place in the vowel table; series 0 where the form is none.
struct vowel_place
{
    std::uint8_t series = 0; ///< 1 to 4
    std::uint8_t degree = 0; ///< 0 to 9
};

/// The place of a stress-free vowel form written without its glottal stop ("a", "ai", "uä" …).
vowel_place find_vowel(std::string_view form);

/// The Ca whose plain (or, with geminated, geminated) written form this is; index as ca_index makes it.
/// Returns -1 where there is none.
int find_ca(std::string_view form, bool geminated);

/// Ca values by their index: configuration, affiliation, extension, perspective, essence.
ca_value ca_of_index(int index);

/// The plain written form of a Ca (for descriptions and tests).
std::string_view ca_form(int index, bool geminated);

/// How many distinct Ca forms there are, plain or geminated (3840 each when none collide).
std::size_t ca_form_count(bool geminated);

} // namespace lexicon::words
