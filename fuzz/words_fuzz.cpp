// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Feeds any bytes to the word reader, as one word (first byte even) or as a text (odd). An error line is
// a fine answer; a crash, a sanitizer report or a hang is a finding. What is read must gloss, describe
// and write JSON without fault: every error names the word, and the JSON is valid UTF-8 with no raw
// control character.
#include "lexicon/base/unicode_text.h"
#include "lexicon/words/gloss.h"
#include "lexicon/words/text.h"
#include "lexicon/words/word.h"
#include "lexicon/words/word_json.h"
#include "tests/support/table_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "words_fuzz: %s\n", what);
        __builtin_trap();
    }
}

struct small_lexicon
{
    lexicon::lexicon_table roots = test_support::table_from_cells({"Root", "General Meaning", "Stem 1 Gloss"},
        {{"-L-", "human being", "adult human"}, {"-RR-", "feline", "cat"}, {"-LḐ-", "tree/shrub", "tree"}});
    lexicon::lexicon_table affixes =
        test_support::table_from_cells({"Affix", "Affix Abbreviation", "Degree 1 Gloss", "Degree 2 Gloss"},
            {{"-t", "DCD", "this", "that"}, {"-żk", "VAL", "", ""}});
    lexicon::words::word_lexicon lexicon = lexicon::words::index_lexicon(roots, affixes);
};

void check_word(const lexicon::words::parsed_word &word, const lexicon::words::word_lexicon &lexicon)
{
    using namespace lexicon::words;
    static std::string out;
    static std::vector<slot_line> lines;
    out.clear();
    append_gloss(out, word, lexicon, gloss_style::brief);
    append_gloss(out, word, lexicon, gloss_style::full);
    check(lexicon::find_invalid_utf8(out) == std::string_view::npos, "a gloss that is not UTF-8");
    if (!word.ok())
        check(out.empty() && word.error.find(": ") != std::string::npos, "an error without its word");
    describe_slots(word, lexicon, lines);
    out.clear();
    append_json(out, word, "gloss");
    check(lexicon::find_invalid_utf8(out) == std::string_view::npos, "JSON that is not UTF-8");
    for (const char c : out)
        check(static_cast<unsigned char>(c) >= 0x20, "a raw control character in the JSON");
    check(out.front() == '{' && out.back() == '}', "JSON that is not one object");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const small_lexicon lexicon;
    static lexicon::words::parsed_word word;
    static std::vector<lexicon::words::text_word> cuts;
    static std::vector<lexicon::words::parsed_word> words;
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        lexicon::words::parse_word(input, word);
        check_word(word, lexicon.lexicon);
        return 0;
    }
    const std::size_t n = lexicon::words::read_text(input, cuts, words);
    check(n == cuts.size(), "a word count that is not the cuts'");
    for (std::size_t k = 0; k < n; ++k) {
        check(cuts[k].offset + cuts[k].length <= input.size(), "a word past the text's end");
        check_word(words[k], lexicon.lexicon);
    }
    return 0;
}
