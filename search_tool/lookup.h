// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/reading/load.h"
#include "lexicon/search/match_spans.h"
#include "lexicon/search/search.h"
#include "search_tool/arguments.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace search_tool {

/// The loaded tables and the form each column has been made ready in. A load that lowercases nothing
/// costs less than one that lowercases every column; only the searched ones are, on demand.
struct lexicon_in_use
{
    lexicon::loaded_lexicon tables;
    /// (table, column) -> the compared form its lowercased cells hold; a column not listed holds none yet.
    std::map<std::pair<const lexicon::lexicon_table *, std::size_t>, lexicon::compared_form> ready;
};

/// A search as one run makes it.
struct lookup
{
    std::string query; ///< normalised, as the window normalises it
    std::string compared_query; ///< as it is matched: without its marks for --ignore-marks
    lexicon::compared_form form = lexicon::compared_form::lowercase;
    bool forms = false; ///< the form columns are searched, else the meaning columns
};

/// The search that request asks for. Throws search_error for an empty query as for an invalid pattern.
lookup make_lookup(const search_request &request);

/// What a lookup found, with the columns of the category's table that it searched.
struct lookup_result
{
    lexicon::table_view found;
    std::vector<std::size_t> searched;
};

/// Runs the lookup as the window searches: the same table, columns, matching and order; it makes the
/// searched columns ready first. Throws search_error, and csv_error for a column too large to lowercase.
lookup_result run_lookup(lexicon_in_use &lexicon, const lookup &search, lexicon::lexicon_category category);

/// What lookup_while_reading found: the rows, and where there are none, the hint's line; or the first
/// fault that the read or the search met, to be reported as it is (the result is then empty).
struct read_lookup
{
    lookup_result result;
    /// When no row is found, the line that nothing_found_hint gives over the whole tables.
    std::optional<std::string> hint;
    /// A fault of either file, as load_lexicon reports it: roots.csv's where both have one.
    std::optional<lexicon::load_failure> failure;
    /// A search that failed (one that ran out of time), its message.
    std::optional<std::string> search_failure;
    /// What the searches left of their time budget, for the highlights to share.
    std::chrono::steady_clock::duration time_left = lexicon::search_time_budget;
};

/// The lookup run while the files in folder are read, a batch of rows at a time, keeping only the rows
/// it finds: for a run that makes one search, which need not hold the whole lexicon. Fills found with
/// the rows found, in tables with the files' columns, and returns run_lookup over them, which lists the
/// very rows and columns that it lists over the whole tables. While no row is found it also counts the
/// rows that the hint's searches would find, so that a run that finds nothing reads the files once.
/// The files are never read twice: a fault of a file or of the search is returned as it is. Returns
/// nothing where the load and run_lookup must answer, before any read (a pattern that is invalid or
/// matches the empty text), or after one only where it found the files sound and they are regular
/// files that did not change, so that a second read reads the same: for a hint whose count the
/// batches cannot decide. Where the files cannot be read again, that hint is left out.
std::optional<read_lookup> lookup_while_reading(const std::filesystem::path &folder,
    const search_request &request, const lookup &search, lexicon_in_use &found);

/// When a lookup found nothing, the one line that says the other direction or --ignore-marks would
/// find entries, and which option to add: `no meanings match "vskl"; as a form it finds 1 entry: add
/// --forms` (or "use --meanings" where the user chose --forms). None where neither finds any; with
/// --ignore-marks only the other direction is tried.
std::optional<std::string> nothing_found_hint(
    lexicon_in_use &lexicon, const search_request &request, const lookup &search);

} // namespace search_tool
