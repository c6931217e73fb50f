// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

namespace ui {

// What one column of the results table asks for, in pixels.
struct column_demand
{
    int need = 0; ///< its widest text, padding included; 0 when every cell of the result is empty
    bool keep_whole = false; ///< a form (Root, Affix) or a column of short texts: kept whole while the
                             ///< others can still shrink
    int held = -1; ///< a width the user dragged, kept until the next result; -1 when none
    double filled = 1; ///< the share of the result's rows with a text in the column, 0 to 1
};

// Shares `available` pixels out over the columns so that they fill it exactly, every column on screen:
// - held widths first, cut back in proportion if they would leave the other columns less than `floor`;
// - an empty column gets `floor`, enough to show that it is there;
// - when the needs fit, each column gets its need and the rest is shared in proportion to need;
// - when they do not, the columns kept whole keep their need while the others can shrink to `floor`,
//   and the others shrink in proportion to their need, none below `floor`;
// - "in proportion to need" weighs each need by `filled`, so that a column with text in a few rows
//   only gives way to the columns that the whole result fills.
// - with too many columns even for `floor`, all share the width equally, however narrow.
//
// | needs (F: kept whole, E: empty) | available | floor | widths       |
// |---------------------------------|-----------|-------|--------------|
// | 100, 200                        | 600       | 20    | 200, 400     |
// | F 50, 600, 300                  | 500       | 20    | 50, 300, 150 |
// | F 50, E, 200                    | 300       | 20    | 56, 20, 224  |
// | 100, 100, 100                   | 30        | 20    | 10, 10, 10   |
// | 600, 600 filled 1/2             | 500       | 20    | 333, 167     |
std::vector<int> share_width(std::span<const column_demand> columns, int available, int floor);

} // namespace ui
