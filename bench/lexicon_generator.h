// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon_bench {

/// A query that matches no generated meaning: no source word and no built-in gloss contains it.
inline constexpr std::string_view no_hit_query = "zzqxj";

/// Where the English words come from: plain license texts, never a general dictionary.
inline constexpr const char *license_folder = "/usr/share/common-licenses";

struct lexicon_shape
{
    std::size_t root_count = 1'000'000;
    std::size_t affix_count = 100'000;
    bool bom_crlf = false; ///< a UTF-8 byte-order mark and CRLF record ends, as spreadsheet exports write
    /// The affixes' degrees under a name that marks no meaning column: the file then has none, and a
    /// search of meanings takes in every column of it where the roots have none either.
    bool affix_meanings = true;
};

struct generated_lexicon
{
    std::filesystem::path folder;
    std::uintmax_t roots_bytes = 0;
    std::uintmax_t affixes_bytes = 0;
    bool reused = false; ///< found complete from an earlier run rather than written now
};

/// Words of three or more ASCII letters from the license texts in folder, lowercased, sorted and
/// unique, without any word that contains no_hit_query. Throws std::runtime_error when none is found.
std::vector<std::string> license_words(const std::filesystem::path &folder = license_folder);

/// Writes roots.csv and affixes_standard.csv into folder (created when absent). The same shape and
/// words give byte-identical files; the affixes do not depend on the number of roots.
/// Throws std::runtime_error when a file cannot be written.
generated_lexicon write_lexicon(
    const std::filesystem::path &folder, const lexicon_shape &shape, const std::vector<std::string> &words);

/// The folder that keeps a lexicon of this shape between runs: under $LOOKUP_BENCH_DATA when set, else
/// under $TMPDIR (or /tmp) in ithkuil-lookup-bench/, one subfolder per shape.
std::filesystem::path data_folder(const lexicon_shape &shape);

/// The lexicon of this shape in data_folder(shape), written unless a complete one made from the same
/// parameters and words is already there.
generated_lexicon ensure_lexicon(const lexicon_shape &shape);

} // namespace lexicon_bench
