// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text a search compares, made from a cell's own: the search matches a lowercased copy, which can
// differ from the cell in length ("İ" is two bytes and lowercases to three), so its offsets are mapped
// back before anything is highlighted.
namespace lexicon {

/// A stretch of a text, in bytes: [begin, end).
struct text_span
{
    std::size_t begin = 0;
    std::size_t end = 0;

    friend bool operator==(const text_span &, const text_span &) = default;
};

/// How a cell's text is made into the text that the search compares.
enum class compared_form {
    lowercase, ///< lowercased by the full default mapping (to_lowercase), as the loaded tables hold it
    lowercase_unmarked, ///< decomposed, combining marks dropped, then lowercased: "Š" and "s\u030C" -> "s"
};

/// text in form: to_lowercase(text), or its letters without their marks, lowercased.
///
/// | text        | lowercase      | lowercase_unmarked |
/// |-------------|----------------|--------------------|
/// | "-KŠT-"     | "-kšt-"        | "-kst-"            |
/// | "İ"         | "i\u0307"      | "i"                |
/// | "ẒḐĻŢŇÇ"    | "ẓḑļţňç"       | "zdltnc"           |
/// | "c\u030C"   | "c\u030C"      | "c"                |
std::string compared_text(std::string_view text, compared_form form);

/// Spans of compared_text(original, form) placed on original: each begins where the character whose
/// compared text holds its first byte begins, and ends after the character that holds its last byte and
/// after the combining marks that follow it, so that a highlight never splits a letter from its marks.
/// Spans must be in order and not overlap; so are the results, merged where two come to touch.
///
/// | original   | form      | spans in compared | on original |
/// |------------|-----------|-------------------|-------------|
/// | "İx"       | lowercase | [3, 4) "x"        | [2, 3)      |
/// | "İx"       | lowercase | [0, 1) "i"        | [0, 2) "İ"  |
/// | "kšt"      | unmarked  | [1, 2) "s"        | [1, 3) "š"  |
std::vector<text_span> place_on_original(
    std::string_view original, compared_form form, std::span<const text_span> compared_spans);

/// Where byte limit of original (moved on to the start of a character) falls in compared_text(original,
/// form): "İx" (lowercase) at 2 is 3.
std::size_t compared_offset(std::string_view original, compared_form form, std::size_t limit);

} // namespace lexicon
