// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace test_support {

/// count different six-letter words joined by "|", too many for a pattern to take callouts when there
/// are a thousand or more. Half of them begin with a or b, yet none fits a run of a's or of ab's: the
/// second letter is never a, and the third never b.
std::string six_letter_words(std::size_t count);

} // namespace test_support
