// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

#include <QFontMetricsF>

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

// What one column of the results table asks for, in pixels.
struct column_demand
{
    int need = 0; ///< its widest text, padding included; 0 when every cell of the result is empty
    bool keep_whole = false; ///< a form (Root, Affix) or a column of short texts: kept whole while the
                             ///< window can hold it
    int held = -1; ///< a width the user dragged, kept until the next result; -1 when none
    bool form = false; ///< a form column (Root, Affix): kept whole however many columns there are
};

// Shares `available` pixels out over the columns so that they fill it exactly, every column on screen:
// - held widths first, cut back in proportion if they would leave the other columns less than `floor`;
// - an empty column gets `floor`, enough to show that it is there;
// - when the needs fit, each column gets its need and the rest is shared in proportion to need;
// - when they do not, the columns kept whole keep their need, and the others share what is left fairly:
//   one common cap is raised until the width is used up, and each gets the smaller of its need and the
//   cap (max-min fair), none below `floor`; when the kept columns cannot all be held whole, every column
//   shares that way;
// - with too many columns even for `floor`, the forms are kept whole while they take at most half the
//   width, and the others share the rest by one common cap, an empty column wanting `floor`; without
//   forms to keep, all share the width equally, however narrow; with more columns than pixels, the
//   first ones get a pixel each and the rest none, so that the table's and the headings' paint never
//   walk more columns than the screen has pixels.
//
// | needs (F: kept whole, R: a form, E: empty) | available | floor | widths             |
// |--------------------------------------------|-----------|-------|--------------------|
// | 100, 200                                   | 600       | 20    | 200, 400           |
// | F 50, 600, 300                             | 500       | 20    | 50, 225, 225       |
// | F 50, 600, 100                             | 500       | 20    | 50, 350, 100       |
// | F 50, E, 200                               | 300       | 20    | 56, 20, 224        |
// | 100, 100, 100                              | 30        | 20    | 10, 10, 10         |
// | R 12, 100, 100, 100                        | 30        | 20    | 12, 6, 6, 6        |
// | 100 x 5                                    | 3         | 20    | 1, 1, 1, 0, 0      |
std::vector<int> share_width(std::span<const column_demand> columns, int available, int floor);

// A column of short texts is kept whole when its widest text is at most this many average characters.
inline constexpr int short_text_chars = 10;

// The most a column of longer texts asks for, in average characters: with the needs in proportion to a
// single gloss of hundreds of characters, the columns beside it would be left at the floor.
inline constexpr int reading_width_chars = 40;

// A column's demand from its widest drawn text (`widest`, padded; 0 when every sampled cell is empty)
// and its heading's width. A form column (as the search names them) and a column of short texts are
// kept whole at their widest text, or at their heading up to the width of a short text, so that
// "Affix" over "-t" is not cut to its first letter; any other column needs its widest text or heading,
// up to the reading width. Widths in pixels, `average_char` the cells' average character width.
//
// | name            | widest | heading | average | need | kept whole |
// |-----------------|--------|---------|---------|------|------------|
// | "Root"          | 200    | 40      | 7       | 200  | yes        |
// | "Abbr"          | 30     | 40      | 7       | 40   | yes        |
// | "Stem 1 Gloss"  | 500    | 100     | 7       | 280  | no         |
// | "Notes"         | 0      | 50      | 7       | 0    | no         |
column_demand column_need(std::string_view name, int widest, int heading, int average_char);

// The drawn width of texts in one font, with each character's advance remembered: laying out every text
// of a large result would cost more than the search, so each text is first estimated from its characters
// and only those that may be the widest are laid out.
struct text_widths
{
    explicit text_widths(const QFontMetricsF &metrics);

    QFontMetricsF metrics;
    std::vector<float> common; ///< by code point below common_limit; negative until measured
    std::unordered_map<char32_t, float> advances; ///< the others

    /// The code points kept in a plain table: Latin, its extensions, Greek, Cyrillic and the like.
    static constexpr char32_t common_limit = 0x800;
};

// The widest drawn width among texts (UTF-8, one line each), in whole pixels rounded up; 0 when all are
// empty. A text's width counts up to `enough` pixels: a column capped at the reading width need not know
// by how much a gloss is wider than that.
int widest_text(text_widths &widths, std::span<const std::string_view> texts, int enough);

// The rows a column's need is measured on: those on screen and this many beyond each edge, so that a
// scroll by one turn of the wheel does not bring a column's text into view unmeasured.
inline constexpr std::size_t margin_rows = 3;

// Rows [first, end) of a result.
struct row_range
{
    std::size_t first = 0;
    std::size_t end = 0;
};

// The rows measured when `shown` rows from `top` are on screen, of a result of `rows` rows: margin_rows
// more on each side, within the result.
//
// | top | shown | rows | measured  |
// |-----|-------|------|-----------|
// | 0   | 20    | 54   | 0 to 23   |
// | 34  | 20    | 54   | 31 to 54  |
// | 0   | 20    | 3    | 0 to 3    |
row_range rows_to_measure(std::size_t top, std::size_t shown, std::size_t rows);

// Every column's demand for result, over its rows in `measured`: its widest first line there, padded by
// `padding`, and its heading's width (heading_widths, one per column). With `forms_only`, only the form
// columns are measured and the others count as empty: for a result of more columns than fit at the
// floor, where only the forms' needs change a width.
std::vector<column_demand> measure_columns(const lexicon::table_view &result, row_range measured,
    text_widths &widths, int padding, int average_char, std::span<const int> heading_widths,
    bool forms_only = false);

// Whether the columns, shared out by their `given` demands into `widths`, must be shared again for the
// demands measured `now`: when the columns with text are no longer the same ones, or when a column needs
// more than it has and more than it was given. Otherwise a scroll keeps every width where it is.
//
// | given (E: empty) | widths   | now        | again |
// |------------------|----------|------------|-------|
// | 100, E           | 300, 20  | 80, E      | no    |
// | 100, E           | 300, 20  | 100, 50    | yes   |
// | 100, 400         | 100, 220 | 100, 300   | no    |
// | 100, 200         | 100, 220 | 100, 250   | yes   |
bool must_share_again(
    std::span<const column_demand> given, std::span<const int> widths, std::span<const column_demand> now);

} // namespace ui
