// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/column_roles.h"
#include "lexicon/base/loaded_lexicon.h"
#include "lexicon/base/table.h"
#include "lexicon/search/match_spans.h"
#include "lexicon/search/search_error.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon {

/// The characters whose presence marks a query as Ithkuil (UTF-8).
inline constexpr std::string_view special_chars = "čšžřûîáàéíóúëäïöüʻ’ːˇ˘";

/// True when text holds a character of special_chars, or is at most three code points long.
///
/// | text     | result |
/// |----------|--------|
/// | "sun"    | true   |
/// | "water"  | false  |
/// | "kšt"    | true   |
/// | "lzdr"   | false  |
/// | "c\u030C" | true (two code points) |
bool looks_ithkuilish(std::string_view text);

/// The search field's text trimmed of white space and lowercased: "  ŠAT\u00A0" -> "šat". Text that is
/// not valid UTF-8 is returned as it is, for search_lexicon to report as an invalid pattern.
std::string normalize_query(std::string_view raw);

/// Columns searched for query in a table with these column names: form_columns for an Ithkuil-looking
/// query, meaning_columns otherwise.
std::vector<std::size_t> search_columns(const std::vector<std::string> &columns, std::string_view query);

/// The table a category searches: the roots', the affixes', or for all the combined table.
table_view table_for_category(
    const lexicon_table &roots_df, const lexicon_table &affixes_df, lexicon_category category);

/// Every row of the category's table whose chosen cells, lowercased, contain a match of query (a
/// normalised, non-empty query read as a Perl-style regular expression), in table order, with all
/// the table's columns. Throws search_error.
table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category);

/// A search with what it decided, for those that show its rows: nothing needs to work the choices out
/// again.
struct search_result
{
    table_view found; ///< the rows, with all the category table's columns
    std::vector<std::size_t> searched; ///< the columns of found whose cells were compared
    bool as_form = false; ///< the query was read as an Ithkuil form (looks_ithkuilish), else as a meaning
    span_finder pattern; ///< the query as the search compiled it, for match_spans to place the matches
};

/// search_lexicon, with its decisions: the columns searched (search_columns), how the query was read
/// and the compiled query, which is compiled once for the search and the matches it shows.
///
/// | query   | category | as_form | searched (the sample lexicon)         |
/// |---------|----------|---------|---------------------------------------|
/// | "water" | all      | false   | the meaning columns                   |
/// | "kšt"   | roots    | true    | Root                                  |
/// Throws search_error.
search_result search_entries(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category);

/// How long one search may run before it stops with search_error. The window cannot respond while a
/// search runs (there is one thread), so a pattern that would take minutes over a large lexicon must
/// end with a report instead, within a second. The clock is read every few milliseconds of work, and
/// during a costly regex match too, hence the small margin below a second.
inline constexpr std::chrono::milliseconds search_time_budget {900};

/// search_lexicon over the given columns of the category's table (indices into its columns, as
/// form_columns or meaning_columns give them), whatever the query looks like: for a search whose
/// direction the user chose. Only these columns' lowercased cells are read.
table_view search_in_columns(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category, std::span<const std::size_t> columns,
    std::chrono::steady_clock::duration budget = search_time_budget);

/// A query compiled once for a search of tables read a batch of rows at a time: search_batch over each
/// batch finds the rows that search_in_columns finds over the whole table, with one time budget for all.
struct batch_search;

struct batch_search_deleter
{
    void operator()(batch_search *search) const;
};

using batch_search_ptr = std::unique_ptr<batch_search, batch_search_deleter>;

/// Compiles query (a normalised, non-empty query, which must outlive the search) for search_batch.
/// Throws search_error.
batch_search_ptr prepare_batch_search(std::string_view query, std::chrono::steady_clock::duration budget);

/// True where the query matches the empty text, and so every missing cell.
bool matches_empty_text(const batch_search &search);

/// What the searches of the batches so far have left of the budget (none once it is spent): for the
/// work that shares it, such as finding the matches to highlight in the rows found.
std::chrono::steady_clock::duration time_left(const batch_search &search);

/// search_in_columns over one batch of rows, with the query compiled by prepare_batch_search. Throws
/// search_error, and once the searches of all the batches have spent the budget (the time between
/// them is not counted).
table_view search_batch(batch_search &search, const lexicon_table &roots_df, const lexicon_table &affixes_df,
    lexicon_category category, std::span<const std::size_t> columns);

} // namespace lexicon
