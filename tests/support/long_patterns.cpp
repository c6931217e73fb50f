// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/support/long_patterns.h"

namespace test_support {

// The words differ for every count below 1200, because their first three letters already spell i
// in mixed radix.
std::string six_letter_words(std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += '|';
        // Letter one is a or b by i's parity, letter two runs b to z, and letter three runs c to
        // z, so no word starts with aa or aba.
        out += static_cast<char>('a' + i % 2);
        out += static_cast<char>('b' + i / 2 % 25);
        out += static_cast<char>('c' + i / 50 % 24);
        // The last three letters are i times 7919 in base 26, low digit first: i = 1 gives 7919 =
        // 304 × 26 + 15, so p, then s, then l.
        for (std::size_t letter = 0, rest = i * 7919; letter < 3; ++letter, rest /= 26)
            out += static_cast<char>('a' + rest % 26);
    }
    return out;
}

} // namespace test_support
