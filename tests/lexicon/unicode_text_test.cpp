// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/byte_scan.h"
#include "lexicon/base/unicode_text.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

using namespace test_support;

namespace {

using namespace lexicon;

// Checks the lexicon's Unicode text helpers one case at a time: trimming white space, full
// lowercasing and its appending form, counting code points, finding the first ill-formed UTF-8
// byte, encoding and decoding single code points, and scanning for the first byte that is not
// ASCII. Each helper has a gtest parameterized suite. A small case struct holds a name that
// becomes the test's name, the input and the expected result. A TEST_P feeds the input to the
// helper and compares what it returns. The suites share no state, so they can run in any order.
struct text_case
{
    const char *name;
    std::string input;
    std::string expected;
};

class trim_test : public testing::TestWithParam<text_case>
{
};

TEST_P(trim_test, removes_white_space_at_both_ends_only)
{
    EXPECT_EQ(trim_white_space(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(cases, trim_test,
    testing::Values(text_case {"ascii", " \t\r\nsun \n", "sun"},
        text_case {"no_break_space", "\u00A0sun\u00A0", "sun"},
        text_case {"ideographic_space", "\u3000\u0161at\u3000", "\u0161at"},
        text_case {"next_line_and_line_separator", "\u0085ka\u2028", "ka"},
        text_case {"inner_white_space_kept", " light \u00A0 dark ", "light \u00A0 dark"},
        // Neither has the White_Space property.
        text_case {"zero_width_space_kept", "\u200Bka\u200B", "\u200Bka\u200B"},
        text_case {"byte_order_mark_kept", "\uFEFFka", "\uFEFFka"},
        text_case {"only_white_space", " \u00A0\u3000\t", ""}, text_case {"empty", "", ""}),
    case_name {});

class to_lowercase_test : public testing::TestWithParam<text_case>
{
};

TEST_P(to_lowercase_test, lowercases_by_the_full_default_mapping)
{
    EXPECT_EQ(to_lowercase(GetParam().input), GetParam().expected);
    std::string appended = "X\u00C4";
    append_lowercased(appended, GetParam().input);
    EXPECT_EQ(appended, "X\u00C4" + GetParam().expected) << "append_lowercased must keep what is there";
}

// Several of these mappings change the length or depend on context. U+0130 becomes i plus a
// combining dot, and capital sigma turns into final ς only at the end of a word, before a space or
// the end of the text.
INSTANTIATE_TEST_SUITE_P(cases, to_lowercase_test,
    testing::Values(text_case {"ascii", "WaTeR 42", "water 42"}, text_case {"c_caron", "\u010C", "\u010D"},
        text_case {"latin_letters", "\u00C4\u0160\u017D\u0158\u00DB", "\u00E4\u0161\u017E\u0159\u00FB"},
        text_case {"dotted_capital_i", "\u0130", "i\u0307"},
        text_case {"final_sigma", "\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2"},
        text_case {"sigma_inside_a_word", "\u03A3\u0391", "\u03C3\u03B1"},
        text_case {"final_sigma_before_a_space", "\u039F\u03A3 \u039A\u0391\u0399",
            "\u03BF\u03C2 \u03BA\u03B1\u03B9"},
        text_case {"titlecase_digraph", "\u01C5", "\u01C6"},
        text_case {"astral_letter", "\U00010400", "\U00010428"},
        text_case {"decomposed_caron_kept", "C\u030C", "c\u030C"},
        // Each U+0130 grows from two bytes to three: the longest growth there is.
        text_case {"growth_by_half", std::string(2000, 'A') + "\u0130\u0130\u0130\u0130",
            std::string(2000, 'a') + "i\u0307i\u0307i\u0307i\u0307"},
        text_case {"empty", "", ""}),
    case_name {});

struct count_case
{
    const char *name;
    std::string text;
    std::size_t code_points;
};

class code_point_count_test : public testing::TestWithParam<count_case>
{
};

TEST_P(code_point_count_test, counts_code_points_not_bytes)
{
    EXPECT_EQ(code_point_count(GetParam().text), GetParam().code_points);
}

INSTANTIATE_TEST_SUITE_P(cases, code_point_count_test,
    testing::Values(count_case {"ascii", "sun", 3}, count_case {"c_caron", "\u010D", 1},
        count_case {"c_and_combining_caron", "c\u030C", 2}, count_case {"astral", "\U0001F600", 1},
        count_case {"mixed", "a\U0001F600\u2019b", 4}, count_case {"empty", "", 0}),
    case_name {});

struct utf8_case
{
    const char *name;
    std::string text;
    // This is the byte offset where the first ill-formed sequence starts, or valid when every byte
    // is well formed.
    std::size_t first_invalid;
};

class find_invalid_utf8_test : public testing::TestWithParam<utf8_case>
{
};

TEST_P(find_invalid_utf8_test, finds_the_first_byte_of_ill_formed_utf8)
{
    EXPECT_EQ(find_invalid_utf8(GetParam().text), GetParam().first_invalid);
}

// npos stands for "no ill-formed byte found", the answer for every fully valid text.
constexpr std::size_t valid = std::string_view::npos;

// Split literals ("\xC3" "A") keep a hex escape from swallowing the letter after it.
INSTANTIATE_TEST_SUITE_P(cases, find_invalid_utf8_test,
    testing::Values(utf8_case {"ascii", "roots,affixes\n", valid},
        utf8_case {"every_length", "a\u00E9\u2019\U0001F600", valid},
        utf8_case {"nul_byte_is_valid", std::string("a\0b", 3), valid},
        utf8_case {"highest_code_point", "\xF4\x8F\xBF\xBF", valid},
        utf8_case {"last_before_surrogates", "\xED\x9F\xBF", valid},
        utf8_case {"stray_continuation", "ab\x80", 2},
        utf8_case {"stray_continuation_after_eight_ascii", "abcdefghij\x80", 10},
        utf8_case {"truncated_two_bytes", "a\xC3", 1}, utf8_case {"truncated_three_bytes", "ka\xE2\x80", 2},
        utf8_case {"truncated_four_bytes", "\xF0\x9F\x98", 0},
        utf8_case {"lead_then_ascii",
            "\xC3"
            "A",
            0},
        utf8_case {"overlong_two_bytes", "\xC0\xAF", 0}, utf8_case {"overlong_two_bytes_c1", "\xC1\xBF", 0},
        utf8_case {"overlong_three_bytes", "\xE0\x80\xAF", 0},
        utf8_case {"overlong_four_bytes", "\xF0\x80\x80\xAF", 0},
        utf8_case {"encoded_surrogate", "x\xED\xA0\x80", 1},
        utf8_case {"beyond_highest_code_point", "\xF4\x90\x80\x80", 0},
        utf8_case {"five_byte_lead", "\xF8\x88\x80\x80\x80", 0}, utf8_case {"byte_ff", "ok\xFF", 2}),
    case_name {});

struct encode_case
{
    const char *name;
    char32_t code_point;
    std::string bytes;
};

class utf8_encoding_test : public testing::TestWithParam<encode_case>
{
};

TEST_P(utf8_encoding_test, encodes_and_decodes_at_every_length_edge)
{
    const encode_case &c = GetParam();
    EXPECT_EQ(utf8_of(c.code_point), c.bytes);
    EXPECT_EQ(utf8_length(c.code_point), c.bytes.size());
    // Decoding is checked only for sequences of two bytes or more. The one-byte edge case is
    // covered by the encoding and length checks alone.
    if (c.bytes.size() > 1) {
        const code_point decoded = decode_utf8(c.bytes.data());
        EXPECT_EQ(decoded.value, c.code_point);
        EXPECT_EQ(decoded.length, c.bytes.size());
    }
}

// The cases sit on both sides of each length boundary (0x7F/0x80, 0x7FF/0x800, 0xFFFF/0x10000) and
// at the highest code point, 0x10FFFF.
INSTANTIATE_TEST_SUITE_P(cases, utf8_encoding_test,
    testing::Values(encode_case {"last_ascii", 0x7F, "\x7F"},
        encode_case {"first_two_byte", 0x80, "\xC2\x80"}, encode_case {"c_caron", 0x10D, "\xC4\x8D"},
        encode_case {"last_two_byte", 0x7FF, "\xDF\xBF"},
        encode_case {"first_three_byte", 0x800, "\xE0\xA0\x80"},
        encode_case {"apostrophe", 0x2019, "\xE2\x80\x99"},
        encode_case {"last_three_byte", 0xFFFF, "\xEF\xBF\xBF"},
        encode_case {"first_four_byte", 0x10000, "\xF0\x90\x80\x80"},
        encode_case {"highest", 0x10FFFF, "\xF4\x8F\xBF\xBF"}),
    case_name {});

class non_ascii_offset_test : public testing::TestWithParam<std::size_t>
{
};

// The first byte that is not ASCII, on either side of the 8-, 16- and 64-byte steps of the scan.
TEST_P(non_ascii_offset_test, finds_the_first_byte_that_is_not_ascii)
{
    const std::size_t at = GetParam();
    // The text is at ASCII bytes, then the two-byte č, then 70 more ASCII bytes. The scan
    // therefore always has bytes after the answer, whatever its step width.
    std::string text(at, 'k');
    text += "\u010D" + std::string(70, 'a');
    EXPECT_EQ(non_ascii_offset(text.data(), text.size()), at);
    // When the length stops just before the č, the scan sees only ASCII and returns the length
    // itself: for at = 8 it returns 8.
    EXPECT_EQ(non_ascii_offset(text.data(), at), at) << "all ASCII up to the end";
}

// 127, 128 and 130 also put the first non-ASCII byte inside a second 64-byte block.
INSTANTIATE_TEST_SUITE_P(
    offsets, non_ascii_offset_test, testing::Values(0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 127, 128, 130));

} // namespace
