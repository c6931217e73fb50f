// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "bench/lexicon_generator.h"
#include "lexicon/reading/load.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// These counts are small enough to keep each test fast, yet large enough for the rare cases the
// feature test expects to appear.
constexpr std::size_t root_count = 2000;
constexpr std::size_t affix_count = 200;

std::string read_bytes(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class GeneratedLexicon : public ::testing::Test
{
protected:
    // Reads the license texts from the default folder for each test; license_words throws when
    // none is there.
    void SetUp() override { words_ = lexicon_bench::license_words(); }

    // Writes a lexicon into a named subfolder of the scratch folder and loads it. A load failure
    // is reported through EXPECT, and an empty lexicon is returned so the test goes on.
    lexicon::loaded_lexicon generate_and_load(
        const std::string &name, const lexicon_bench::lexicon_shape &shape)
    {
        lexicon_bench::write_lexicon(folder_ / name, shape, words_);
        auto result = lexicon::load_lexicon(folder_ / name);
        EXPECT_TRUE(result.tables.has_value()) << result.failure.message;
        return result.tables ? std::move(*result.tables) : lexicon::loaded_lexicon {};
    }

    // scratch_ is declared before folder_, so it is built first and folder_ can copy its path.
    const test_support::scratch_folder scratch_;
    const fs::path folder_ = scratch_.path;
    std::vector<std::string> words_;
};

TEST_F(GeneratedLexicon, SameParametersGiveSameBytes)
{
    const lexicon_bench::lexicon_shape shape {root_count, affix_count, false};
    lexicon_bench::write_lexicon(folder_ / "a", shape, words_);
    lexicon_bench::write_lexicon(folder_ / "b", shape, words_);
    // Same affix count with twice the roots: the affixes file must not change, and the roots file
    // must begin with the shorter one's bytes.
    lexicon_bench::write_lexicon(folder_ / "more_roots", {root_count * 2, affix_count, false}, words_);
    const auto roots = read_bytes(folder_ / "a" / "roots.csv");
    const auto affixes = read_bytes(folder_ / "a" / "affixes_standard.csv");
    EXPECT_FALSE(roots.empty());
    EXPECT_EQ(roots, read_bytes(folder_ / "b" / "roots.csv"));
    EXPECT_EQ(affixes, read_bytes(folder_ / "b" / "affixes_standard.csv"));
    EXPECT_EQ(affixes, read_bytes(folder_ / "more_roots" / "affixes_standard.csv"));
    // This holds because rows are drawn in order from the same seed, so the header and the first
    // 2,000 rows match.
    EXPECT_TRUE(read_bytes(folder_ / "more_roots" / "roots.csv").starts_with(roots));
}

TEST_F(GeneratedLexicon, LoadsWithItsColumnsAndRows)
{
    const auto tables = generate_and_load("plain", {root_count, affix_count, false});
    EXPECT_EQ(tables.roots_df.columns,
        (std::vector<std::string> {
            "Root", "General Meaning", "Stem 1 Gloss", "Stem 2 Gloss", "Stem 3 Gloss", "Notes"}));
    EXPECT_EQ(tables.affixes_df.columns,
        (std::vector<std::string> {
            "Affix", "Abbr", "Description", "Degree Definitions", "Gradient", "Notes"}));
    EXPECT_EQ(tables.roots_df.row_count, root_count);
    EXPECT_EQ(tables.affixes_df.row_count, affix_count);
}

// The variant exercises only the BOM and the record ends: line breaks inside cells stay LF, as
// spreadsheet exports write them, so every cell must read back the same.
TEST_F(GeneratedLexicon, BomCrlfVariantHoldsTheSameCells)
{
    // The raw bytes of the CRLF variant are checked for the BOM before the header and for a CRLF
    // at the end.
    const auto bytes_path = folder_ / "crlf" / "roots.csv";
    const auto plain = generate_and_load("plain", {root_count, affix_count, false});
    const auto crlf = generate_and_load("crlf", {root_count, affix_count, true});
    const auto raw = read_bytes(bytes_path);
    EXPECT_TRUE(raw.starts_with("\xEF\xBB\xBFRoot,"));
    EXPECT_TRUE(raw.ends_with("\r\n"));
    // Loops over both tables through pointers to members, comparing column names, row counts and
    // every cell's text.
    for (const auto table : {&lexicon::loaded_lexicon::roots_df, &lexicon::loaded_lexicon::affixes_df}) {
        const auto &a = plain.*table;
        const auto &b = crlf.*table;
        ASSERT_EQ(a.columns, b.columns);
        ASSERT_EQ(a.row_count, b.row_count);
        for (std::size_t row = 0; row < a.row_count; ++row)
            for (std::size_t column = 0; column < a.columns.size(); ++column)
                ASSERT_EQ(lexicon::cell_text(a, row, column), lexicon::cell_text(b, row, column))
                    << a.columns[column] << " row " << row;
    }
}

// Strips one consonant (or the glottal stop) of the given case off the front of text.
bool take_letter(std::string_view &text, bool upper, bool &was_consonant)
{
    // Kept equal to the generator's consonant lists.
    static constexpr std::array upper_letters {"B", "C", "Č", "D", "Ḑ", "F", "G", "H", "J", "K", "L", "Ļ",
        "M", "N", "Ň", "P", "R", "Ř", "S", "Š", "T", "Ţ", "V", "X", "Z", "Ž", "Ẓ", "W", "Y"};
    static constexpr std::array lower_letters {"b", "c", "č", "d", "ḑ", "f", "g", "h", "j", "k", "l", "ļ",
        "m", "n", "ň", "p", "r", "ř", "s", "š", "t", "ţ", "v", "x", "z", "ž", "ẓ", "w", "y"};
    // The glottal stop is tried first and reported as not a consonant, so it does not count toward
    // the form's length.
    if (text.starts_with("’")) {
        text.remove_prefix(std::string_view("’").size());
        was_consonant = false;
        return true;
    }
    // Letters are matched as byte prefixes, since several take more than one UTF-8 byte.
    for (const std::string_view letter : upper ? upper_letters : lower_letters) {
        if (text.starts_with(letter)) {
            text.remove_prefix(letter.size());
            was_consonant = true;
            return true;
        }
    }
    return false;
}

// A form is a hyphen, then 1 to max_consonants consonants of one case with at most one glottal stop
// between them, then (for roots) a closing hyphen.
bool is_form(std::string_view text, bool upper, std::size_t max_consonants, bool closing_hyphen)
{
    // Checks the hyphens and strips them before the letters are read.
    if (!text.starts_with('-') || (closing_hyphen && !text.ends_with('-')))
        return false;
    text.remove_prefix(1);
    if (closing_hyphen)
        text.remove_suffix(1);
    std::size_t consonants = 0;
    bool consonant = false;
    // Every character left must be a letter of the given case or the glottal stop; anything else
    // fails the form.
    while (!text.empty())
        if (!take_letter(text, upper, consonant))
            return false;
        else if (consonant)
            ++consonants;
    // Only consonants count, so a root such as -KŠ- has two, within the limit of five.
    return consonants >= 1 && consonants <= max_consonants;
}

TEST_F(GeneratedLexicon, HoldsTheCasesARealLexiconHas)
{
    const auto tables = generate_and_load("plain", {root_count, affix_count, false});
    const auto &roots = tables.roots_df;
    const auto &affixes = tables.affixes_df;
    for (std::size_t row = 0; row < roots.row_count; ++row)
        ASSERT_TRUE(is_form(lexicon::cell_text(roots, row, 0), true, 5, true))
            << lexicon::cell_text(roots, row, 0);
    for (std::size_t row = 0; row < affixes.row_count; ++row)
        ASSERT_TRUE(is_form(lexicon::cell_text(affixes, row, 0), false, 3, false))
            << lexicon::cell_text(affixes, row, 0);

    // Each feature counts the cells it holds in, and the test fails for any feature found nowhere.
    struct feature
    {
        const char *name;
        bool (*holds)(std::string_view cell);
        std::size_t found = 0;
    };

    std::array features {
        feature {"comma",
            [](std::string_view cell) {
                return cell.find(',') != cell.npos;
            }},
        feature {"double quote",
            [](std::string_view cell) {
                return cell.find('"') != cell.npos;
            }},
        feature {"line break",
            [](std::string_view cell) {
                return cell.find('\n') != cell.npos;
            }},
        feature {"apostrophe",
            [](std::string_view cell) {
                return cell.find("’") != cell.npos;
            }},
        feature {"accented letter",
            [](std::string_view cell) {
                return cell.find("é") != cell.npos || cell.find("ü") != cell.npos;
            }},
        feature {"missing cell",
            [](std::string_view cell) {
                return cell.empty();
            }},
        feature {"long note",
            [](std::string_view cell) {
                return cell.size() > 300;
            }},
    };
    // Column 0 holds the forms and is skipped; all other columns of both tables are scanned.
    for (const auto *table : {&roots, &affixes})
        for (std::size_t row = 0; row < table->row_count; ++row)
            for (std::size_t column = 1; column < table->columns.size(); ++column)
                for (auto &f : features)
                    f.found += f.holds(lexicon::cell_text(*table, row, column)) ? 1 : 0;
    for (const auto &f : features)
        EXPECT_GT(f.found, 0u) << f.name;
    // Root forms are checked here separately, as the feature loop skips column 0.
    std::size_t glottal_forms = 0;
    for (std::size_t row = 0; row < roots.row_count; ++row)
        glottal_forms += lexicon::cell_text(roots, row, 0).find("’") != std::string_view::npos ? 1 : 0;
    EXPECT_GT(glottal_forms, 0u);
}

TEST_F(GeneratedLexicon, BenchmarkQueriesHitAsIntended)
{
    const auto tables = generate_and_load("plain", {root_count, affix_count, false});
    // Counts the rows a normalized query finds across both tables under the All filter.
    const auto hits = [&](std::string_view query) {
        return lexicon::search_lexicon(
            tables.roots_df, tables.affixes_df, lexicon::normalize_query(query), "All")
            .rows.size();
    };
    EXPECT_GT(hits("water"), 0u);
    EXPECT_GT(hits("light|dark"), 0u);
    EXPECT_GT(hits("kš"), 0u);
    // Must stay empty, which license_words ensures by dropping every source word containing this
    // query.
    EXPECT_EQ(hits(lexicon_bench::no_hit_query), 0u);
}

TEST_F(GeneratedLexicon, EnsureReusesCompleteDataAndRewritesDamagedData)
{
    // Points data_folder at the scratch folder, so ensure_lexicon writes nothing outside it.
    ASSERT_EQ(setenv("LOOKUP_BENCH_DATA", folder_.c_str(), 1), 0);
    const lexicon_bench::lexicon_shape shape {root_count, affix_count, false};
    const auto first = lexicon_bench::ensure_lexicon(shape);
    EXPECT_FALSE(first.reused);
    EXPECT_TRUE(first.folder.string().starts_with(folder_.string()));
    const auto roots_path = first.folder / "roots.csv";
    const auto original = read_bytes(roots_path);
    EXPECT_EQ(first.roots_bytes, original.size());

    // A second call with the same shape finds the stamp and file sizes matching and writes
    // nothing.
    const auto second = lexicon_bench::ensure_lexicon(shape);
    EXPECT_TRUE(second.reused);
    EXPECT_EQ(second.roots_bytes, first.roots_bytes);
    EXPECT_EQ(second.affixes_bytes, first.affixes_bytes);

    // A different shape gets its own subfolder and does not reuse the first.
    const auto other = lexicon_bench::ensure_lexicon({root_count, affix_count, true});
    EXPECT_FALSE(other.reused);
    EXPECT_NE(other.folder, first.folder);

    // Halving roots.csv leaves the stamp in place but breaks the size check, so the next call
    // rewrites. The deterministic generator then gives back the original bytes.
    fs::resize_file(roots_path, original.size() / 2);
    const auto third = lexicon_bench::ensure_lexicon(shape);
    EXPECT_FALSE(third.reused);
    EXPECT_EQ(read_bytes(roots_path), original);
    unsetenv("LOOKUP_BENCH_DATA");
}

} // namespace
