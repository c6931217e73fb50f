// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"

namespace lexicon {

/// The two tables of a lexicon, as loaded: the roots and the affixes.
struct loaded_lexicon
{
    lexicon_table roots_df;
    lexicon_table affixes_df;
};

} // namespace lexicon
