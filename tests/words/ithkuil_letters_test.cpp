// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/compared_text.h"
#include "lexicon/base/ithkuil_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lexicon;

// Starts the output with a placeholder byte and cuts it off afterwards, so every call also checks
// that append_ithkuil_letters adds to the text already there and does not overwrite it.
std::string letters(std::string_view text)
{
    std::string out = "x";
    append_ithkuil_letters(out, text);
    return out.substr(1);
}

// One row of the allograph table: the text as someone might type it, and the single letter it must
// read as. An empty letter means the text must be dropped.
struct allograph_case
{
    const char *seen;
    const char *letter;
};

// Each way people type a letter reads as that letter, upper or lower case, composed or not.
TEST(ithkuil_letters, folds_every_allograph_to_its_letter)
{
    // The rows cover lookalike letters, capitals, and a base letter followed by a combining mark.
    // Each must come out as the same letter. The two rows with an empty letter expect those
    // characters to vanish from the output.
    const allograph_case cases[] = {
        {"\u1E6D", "ţ"},
        {"\u0167", "ţ"},
        {"\u021B", "ţ"},
        {"\u0162", "ţ"},
        {"\u1E6C", "ţ"},
        {"t\u0327", "ţ"},
        {"\u1E0D", "ḑ"},
        {"\u0111", "ḑ"},
        {"d\u0327", "ḑ"},
        {"d\u0355", "ḑ"},
        {"\u1E10", "ḑ"},
        {"\u0142", "ļ"},
        {"\u1E37", "ļ"},
        {"l\u0327", "ļ"},
        {"l\u0355", "ļ"},
        {"\u0141", "ļ"},
        {"\u017C", "ẓ"},
        {"\u017B", "ẓ"},
        {"\u1E93", "ẓ"},
        {"z\u0323", "ẓ"},
        {"\u1E47", "ň"},
        {"\u0146", "ň"},
        {"N\u030C", "ň"},
        {"\u1E5B", "ř"},
        {"\u0157", "ř"},
        {"r\u0355", "ř"},
        {"\u0158", "ř"},
        {"\u00EC", "i"},
        {"\u0131", "i"},
        {"\u00F9", "u"},
        {"\u2019", "'"},
        {"\u02BC", "'"},
        {"\u2018", "'"},
        {"c\u030C", "č"},
        {"a\u0308", "ä"},
        {"\u00C4", "ä"},
        {"\u00C1", "á"},
        {"\u00CA", "ê"},
        {"\u200B", ""},
        {"\uFEFF", ""},
    };
    // The typed form goes into the failure message, so a failing row names the input that was
    // misread.
    for (const allograph_case &c : cases)
        EXPECT_EQ(letters(c.seen), c.letter) << "seen " << c.seen;
}

// Only case and allographs change. Stress accents, letters outside the alphabet and hyphens pass
// through as written.
TEST(ithkuil_letters, keeps_stress_and_unknown_letters)
{
    EXPECT_EQ(letters("LALI\u2019A"), "lali'a");
    EXPECT_EQ(letters("mal\u00C1i"), "mal\u00E1i");
    EXPECT_EQ(letters("wezvw\u00EFmpa"), "wezvw\u00EFmpa");
    EXPECT_EQ(letters("la-la"), "la-la");
    EXPECT_EQ(letters("a\u0355"), "a\u0355") << "the composite mark only makes d, l and r letters";
    // Repeating the letter four times checks that every longer lowercase form is written in full
    // and is not cut to the capital's byte count.
    EXPECT_EQ(letters("\u023A\u023A\u023A\u023A"), "\u2C65\u2C65\u2C65\u2C65")
        << "a lowercase letter may take more bytes than its capital";
    // Existing text "ka" comes before the call. The three characters that follow in the argument
    // must all fold in the same call: a capital, a precomposed capital, and a d with the composite
    // mark.
    std::string out = "ka";
    append_ithkuil_letters(out, "L\u00C4D\u0355");
    EXPECT_EQ(out, "kal\u00E4\u1E11") << "appended after what is there";
}

TEST(ithkuil_letters, makes_lexicon_keys_by_the_same_folding)
{
    // The key starts with leftover text that no expected value contains, so ithkuil_key replaces
    // its output instead of appending. The calls show that it drops the hyphens around a lexicon
    // form, lowercases, and folds allographs the same way as append_ithkuil_letters.
    std::string key = "left over";
    ithkuil_key(key, "-L\u1E10-");
    EXPECT_EQ(key, "l\u1E11");
    ithkuil_key(key, "-\u017Ck");
    EXPECT_EQ(key, "\u1E93k");
    ithkuil_key(key, "-K\u0160T-");
    EXPECT_EQ(key, "k\u0161t");
    ithkuil_key(key, "-\u0162\u0158");
    EXPECT_EQ(key, "\u0163\u0159");
}

// The search that ignores marks folds the same allographs before it drops marks, so that a query
// typed with ŧ or ł finds the lexicon's ţ and ļ, and the offsets still map back to the cell's letters.
TEST(ithkuil_letters, are_folded_by_the_search_that_ignores_marks)
{
    // All five of these lookalikes fold to plain t in the unmarked form. The allograph is folded
    // before the mark is dropped.
    EXPECT_EQ(compared_text("\u0167\u0166\u021B\u1E6D\u0163", compared_form::lowercase_unmarked), "ttttt");
    EXPECT_EQ(compared_text("\u0111\u0142\u0141\u0131\u017C", compared_form::lowercase_unmarked), "dlliz");
    EXPECT_EQ(compared_text("couldn\u2019t", compared_form::lowercase_unmarked), "couldn\u2019t")
        << "a quote in a meaning stays";
    EXPECT_EQ(compared_text("\u0167", compared_form::lowercase), "\u0167") << "only the unmarked form folds";
    // The search found a match at byte span {1, 2} of the folded text "alb". The test checks that
    // place_on_original maps it back onto the original, where the two-byte ł fills bytes 1 to 3.
    const text_span found[] = {{1, 2}};
    const std::vector<text_span> placed =
        place_on_original("a\u0142b", compared_form::lowercase_unmarked, found);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], (text_span {1, 3})) << "the l found is the cell's ł";
    // This is the reverse of that mapping. Byte offset 2 of the original, just after the two-byte
    // ŧ, becomes offset 1 of the compared text.
    EXPECT_EQ(compared_offset("\u0167x", compared_form::lowercase_unmarked, 2), 1u);
}

} // namespace
