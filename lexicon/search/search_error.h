// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace lexicon {

/// A search that cannot run or finish: an invalid pattern (with PCRE2's message and offset), or a
/// match that failed (match limit, JIT stack). Never reported as "no match".
struct search_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace lexicon
