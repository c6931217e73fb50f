// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

namespace lexicon {

/// What a search covers: every entry (the combined table of roots and affixes), the roots or the
/// affixes. The window's chooser and the terminal's --category are read into it where they are read.
enum class lexicon_category : unsigned char { all, roots, affixes };

/// The two tables of a lexicon, as loaded: the roots and the affixes.
struct loaded_lexicon
{
    lexicon_table roots_df;
    lexicon_table affixes_df;
};

} // namespace lexicon
