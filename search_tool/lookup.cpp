// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/lookup.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/lowercased_columns.h"
#include "lexicon/reading/unmarked_columns.h"
#include "lexicon/search/search.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace search_tool {

namespace {

    // The loaded tables a category's table is made of, with their file names for messages.
    std::vector<std::pair<lexicon::lexicon_table *, const char *>> tables_of(
        lexicon::loaded_lexicon &tables, const std::string &category)
    {
        if (category == "Roots")
            return {{&tables.roots_df, lexicon::roots_file_name}};
        if (category == "Affixes")
            return {{&tables.affixes_df, lexicon::affixes_file_name}};
        return {
            {&tables.roots_df, lexicon::roots_file_name}, {&tables.affixes_df, lexicon::affixes_file_name}};
    }

    // Makes every column of the category's tables named as one of columns hold its cells in form. The
    // category's table names its columns as the loaded tables do (the combined one by exact name).
    void make_ready(lexicon_in_use &lexicon, const std::string &category,
        const std::vector<std::string> &names, lexicon::compared_form form)
    {
        for (const auto &[table, file_name] : tables_of(lexicon.tables, category)) {
            // By hash: a walk of the columns for each name is square in their number.
            std::unordered_map<std::string_view, std::size_t> column_named;
            for (std::size_t c = 0; c < table->columns.size(); ++c)
                column_named.try_emplace(table->columns[c], c);
            for (const std::string &name : names) {
                const auto found = column_named.find(name);
                if (found == column_named.end())
                    continue;
                const std::size_t column = found->second;
                const auto key = std::make_pair(static_cast<const lexicon::lexicon_table *>(table), column);
                if (const auto ready = lexicon.ready.find(key);
                    ready != lexicon.ready.end() && ready->second == form)
                    continue;
                try {
                    if (form == lexicon::compared_form::lowercase)
                        lexicon::lowercase_column(table->cells[column], column + 1);
                    else
                        lexicon::unmark_column(table->cells[column], column + 1);
                } catch (const std::length_error &error) {
                    // As the window reports it when it lowercases every column at load.
                    throw lexicon::csv_error(std::string(file_name) + ": " + error.what());
                }
                lexicon.ready[key] = form;
            }
        }
    }

    std::string entries(std::size_t count)
    {
        return std::to_string(count) + (count == 1 ? " entry" : " entries");
    }

    // The rows the lookup finds, or none where it fails: a hint must not turn into an error.
    std::optional<std::size_t> rows_found(
        lexicon_in_use &lexicon, const lookup &search, const std::string &category)
    {
        try {
            return run_lookup(lexicon, search, category).rows.rows.size();
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    // The hint's two lookups: the other direction, and the same one with letters matched with or
    // without their marks.
    lookup other_way_of(const lookup &search)
    {
        lookup other_way = search;
        other_way.forms = !search.forms;
        return other_way;
    }

    lookup unmarked_of(const lookup &search)
    {
        lookup unmarked = search;
        unmarked.form = lexicon::compared_form::lowercase_unmarked;
        unmarked.compared_query = lexicon::compared_text(search.query, unmarked.form);
        return unmarked;
    }

    // The hint's line from the rows its lookups find (none where one failed); the unmarked count is
    // read only where the other direction finds none and marks are not ignored already.
    std::optional<std::string> hint_line(const search_request &request, const lookup &search,
        std::size_t other_way_rows, std::size_t unmarked_rows)
    {
        const std::string none = std::string("no ") + (search.forms ? "forms" : "meanings") + " match \""
            + search.query + "\"" + (request.ignore_marks ? " without marks" : "");
        if (other_way_rows > 0)
            return none + "; as " + (search.forms ? "a meaning" : "a form") + " it finds "
                + entries(other_way_rows) + (request.way == direction::by_look ? ": add " : ": use ")
                + (search.forms ? "--meanings" : "--forms");
        if (!request.ignore_marks && unmarked_rows > 0)
            return none + "; with or without marks it finds " + entries(unmarked_rows)
                + ": add --ignore-marks";
        return std::nullopt;
    }

    // Thrown out of a batched read where the rows must be found the plain way.
    struct plain_way_needed
    {
    };

    // Makes the given columns of a batch hold their cells in form.
    void make_batch_ready(
        lexicon::lexicon_table &batch, const std::vector<std::size_t> &columns, lexicon::compared_form form)
    {
        for (const std::size_t column : columns) {
            if (form == lexicon::compared_form::lowercase)
                lexicon::lowercase_column(batch.cells[column], column + 1);
            else
                lexicon::unmark_column(batch.cells[column], column + 1);
        }
    }

    // The columns a lookup searches in a file, where its own header decides them.
    std::vector<std::size_t> file_columns(const std::vector<std::string> &names, bool forms)
    {
        std::vector<std::size_t> columns;
        for (std::size_t c = 0; c < names.size(); ++c) {
            if (forms ? lexicon::is_form_column(names[c]) : lexicon::is_meaning_column(names[c]))
                columns.push_back(c);
        }
        return columns;
    }

    // The rows one of the hint's lookups finds in the batches of one file. A count that fails finds
    // none, as over the whole tables; one whose columns this file's header cannot decide is undecided,
    // and so is one that a batch was left out of.
    struct batch_count
    {
        const lookup *search = nullptr; ///< none where this count is not made
        lexicon::batch_search_ptr query {};
        std::vector<std::size_t> columns {};
        std::size_t rows = 0;
        bool failed = false;
        bool undecided = false;
    };

    // The two files are read on two threads: once either finds a row of the lookup, no hint is given
    // and neither counts any more; once the other direction finds one, its line is the hint (if its
    // count does not fail later) and the unmarked count stops.
    struct count_stops
    {
        std::atomic<bool> row_found {false};
        std::atomic<bool> other_way_found {false};
    };

    // Compiles the count's query, at its first batch: a lookup that finds rows in its first batch
    // compiles none of the hint's queries (four compiles cost about 2 % of a search of the real
    // lexicon).
    void prepare_count(batch_count &count)
    {
        try {
            count.query =
                lexicon::prepare_batch_search(count.search->compared_query, lexicon::search_time_budget);
            // A match of every missing cell takes both files' headers.
            count.undecided = count.undecided || lexicon::matches_empty_text(*count.query);
        } catch (const lexicon::search_error &) {
            count.failed = true;
        }
    }

    // Rows read in batches of one file, and those of them that the lookup finds, kept with the file's
    // columns. The query is compiled once for all the batches, which share its time budget.
    struct batch_finder
    {
        const lookup &search;
        bool of_roots; ///< the batches are of roots.csv, else of the affixes file
        bool searched; ///< the category holds the file's rows
        count_stops &stops;
        lexicon::batch_search_ptr query {};
        lexicon::lexicon_table found {};
        std::vector<std::size_t> columns {};
        bool started = false;
        batch_count other_way {};
        batch_count unmarked {};

        void take(lexicon::lexicon_table &batch)
        {
            if (!started) {
                start(batch.columns);
                started = true;
            }
            if (!searched)
                return;
            make_batch_ready(batch, columns, search.form);
            const lexicon::table_view rows = search_rows(*query, batch, columns);
            for (const std::uint32_t row : rows.rows)
                keep_row(batch, row);
            if (!rows.rows.empty())
                stops.row_found = true;
            if (stops.row_found)
                return;
            count(other_way, batch);
            if (other_way.rows > 0)
                stops.other_way_found = true;
            if (stops.other_way_found)
                unmarked.undecided = true;
            else
                count(unmarked, batch);
        }

        lexicon::table_view search_rows(lexicon::batch_search &with, const lexicon::lexicon_table &batch,
            const std::vector<std::size_t> &in)
        {
            const lexicon::lexicon_table none;
            return of_roots ? lexicon::search_batch(with, batch, none, "Roots", in)
                            : lexicon::search_batch(with, none, batch, "Affixes", in);
        }

        // Each of the hint's counts costs a search of the batch, made only while the lookup has found
        // nothing: a run that finds rows does not pay for them after its first find.
        void count(batch_count &count, lexicon::lexicon_table &batch)
        {
            if (count.search && !count.query && !count.failed)
                prepare_count(count);
            if (!count.search || count.failed || count.undecided)
                return;
            try {
                make_batch_ready(batch, count.columns, count.search->form);
                count.rows += search_rows(*count.query, batch, count.columns).rows.size();
            } catch (const std::exception &) {
                count.failed = true;
            }
        }

        void start(const std::vector<std::string> &names)
        {
            found.columns = names;
            found.cells.resize(names.size());
            columns = file_columns(names, search.forms);
            // Without a meaning column of its own, a file's searched columns depend on the other file's.
            if (searched && !search.forms && columns.empty())
                throw plain_way_needed {};
            other_way.columns = file_columns(names, !search.forms);
            if (searched && search.forms && other_way.columns.empty())
                other_way.undecided = true;
            unmarked.columns = columns;
        }

        void keep_row(const lexicon::lexicon_table &batch, std::size_t row)
        {
            for (std::size_t c = 0; c < batch.cells.size(); ++c) {
                const std::string_view cell = lexicon::cell_text(batch, row, c);
                lexicon::column_cells &kept = found.cells[c];
                const std::size_t at = kept.text.size();
                kept.text.resize_for_overwrite(at + cell.size());
                if (!cell.empty())
                    std::memcpy(kept.text.data() + at, cell.data(), cell.size());
                kept.ends.push_back(static_cast<std::uint32_t>(kept.text.size()));
            }
            ++found.row_count;
        }
    };

    // Reads one file in batches into finder; false where the read or the search failed.
    bool read_in_batches(const std::filesystem::path &path, const char *file_name, batch_finder &finder)
    {
        // A batch stays in the cache while it is lowercased and searched, and its buffers, reused,
        // are the pages the search makes resident: for the 0.8 MB real lexicon, batches of 1 MiB took
        // 871 page faults in all, of 256 KiB 734, of 128 KiB 600, where a page faulted in by a write
        // costs about 10 µs on a virtual machine; over 110 MB the three took about the same time.
        constexpr std::size_t batch_bytes = std::size_t {128} << 10;
        try {
            const lexicon::lexicon_table header = lexicon::read_csv_file_in_batches(
                path, file_name, batch_bytes, [&finder](lexicon::lexicon_table &batch) {
                    try {
                        finder.take(batch);
                    } catch (const lexicon::csv_error &) {
                        throw plain_way_needed {};
                    } catch (const std::exception &) {
                        throw plain_way_needed {};
                    }
                });
            if (!finder.started)
                finder.start(header.columns);
            return true;
        } catch (const lexicon::csv_error &) {
            return false;
        } catch (const plain_way_needed &) {
            return false;
        }
    }

    // The rows a count found in both files, or none where it failed in either: as the one search over
    // the whole tables.
    std::size_t rows_counted(const batch_count &roots, const batch_count &affixes)
    {
        return roots.failed || affixes.failed ? 0 : roots.rows + affixes.rows;
    }

} // namespace

std::optional<read_lookup> lookup_while_reading(const std::filesystem::path &folder,
    const search_request &request, const lookup &search, lexicon_in_use &found)
{
    count_stops stops;
    batch_finder roots {search, true, request.category != "Affixes", stops};
    batch_finder affixes {search, false, request.category != "Roots", stops};
    try {
        roots.query = lexicon::prepare_batch_search(search.compared_query, lexicon::search_time_budget);
        affixes.query = lexicon::prepare_batch_search(search.compared_query, lexicon::search_time_budget);
    } catch (const lexicon::search_error &) {
        return std::nullopt;
    }
    // A pattern that matches the empty text matches a row in a column its table lacks.
    if (lexicon::matches_empty_text(*roots.query))
        return std::nullopt;
    const lookup other_way = other_way_of(search);
    const std::optional<lookup> unmarked =
        request.ignore_marks ? std::nullopt : std::optional<lookup>(unmarked_of(search));
    for (batch_finder *finder : {&roots, &affixes}) {
        finder->other_way.search = &other_way;
        finder->unmarked.search = unmarked ? &*unmarked : nullptr;
    }
    const std::filesystem::path affixes_path = folder / lexicon::affixes_file_name;
    // Both files at once, where the affixes file is a regular file: a pipe or a device is opened only
    // once roots.csv has been read without a fault, as the window opens it.
    std::error_code error;
    const bool at_once = std::filesystem::is_regular_file(affixes_path, error);
    std::future<bool> affixes_read;
    if (at_once) {
        try {
            affixes_read = std::async(std::launch::async, [&] {
                return read_in_batches(affixes_path, lexicon::affixes_file_name, affixes);
            });
        } catch (const std::system_error &) {
            return std::nullopt;
        }
    }
    const bool roots_read =
        read_in_batches(folder / lexicon::roots_file_name, lexicon::roots_file_name, roots);
    const bool affixes_were_read = at_once
        ? affixes_read.get()
        : roots_read && read_in_batches(affixes_path, lexicon::affixes_file_name, affixes);
    if (!roots_read || !affixes_were_read)
        return std::nullopt;
    read_lookup answer;
    if (roots.found.row_count + affixes.found.row_count == 0) {
        if (roots.other_way.undecided || affixes.other_way.undecided)
            return std::nullopt;
        const std::size_t other_way_rows = rows_counted(roots.other_way, affixes.other_way);
        std::size_t unmarked_rows = 0;
        if (unmarked && other_way_rows == 0) {
            // Left out of a batch only where the other direction found rows and then failed.
            if (roots.unmarked.undecided || affixes.unmarked.undecided)
                return std::nullopt;
            unmarked_rows = rows_counted(roots.unmarked, affixes.unmarked);
        }
        answer.hint = hint_line(request, search, other_way_rows, unmarked_rows);
    }
    found.tables = {std::move(roots.found), std::move(affixes.found)};
    found.ready.clear();
    answer.result = run_lookup(found, search, request.category);
    return answer;
}

lookup make_lookup(const search_request &request)
{
    lookup search;
    search.query = lexicon::normalize_query(request.query);
    if (search.query.empty())
        throw lexicon::search_error("the query is empty");
    search.forms = request.way == direction::by_look ? lexicon::looks_ithkuilish(search.query)
                                                     : request.way == direction::forms;
    search.form =
        request.ignore_marks ? lexicon::compared_form::lowercase_unmarked : lexicon::compared_form::lowercase;
    // Text that is not UTF-8 is kept as it is, for the search to report as the window does.
    const bool valid = lexicon::find_invalid_utf8(search.query) == std::string_view::npos;
    search.compared_query =
        request.ignore_marks && valid ? lexicon::compared_text(search.query, search.form) : search.query;
    return search;
}

lookup_result run_lookup(lexicon_in_use &lexicon, const lookup &search, const std::string &category)
{
    const lexicon::table_view whole =
        lexicon::table_for_category(lexicon.tables.roots_df, lexicon.tables.affixes_df, category);
    lookup_result result;
    result.searched =
        search.forms ? lexicon::form_columns(whole.columns) : lexicon::meaning_columns(whole.columns);
    std::vector<std::string> names;
    for (const std::size_t column : result.searched)
        names.push_back(whole.columns[column]);
    make_ready(lexicon, category, names, search.form);
    result.rows = lexicon::search_in_columns(
        lexicon.tables.roots_df, lexicon.tables.affixes_df, search.compared_query, category, result.searched);
    return result;
}

std::optional<std::string> nothing_found_hint(
    lexicon_in_use &lexicon, const search_request &request, const lookup &search)
{
    const std::size_t other_way_rows =
        rows_found(lexicon, other_way_of(search), request.category).value_or(0);
    const std::size_t unmarked_rows = other_way_rows == 0 && !request.ignore_marks
        ? rows_found(lexicon, unmarked_of(search), request.category).value_or(0)
        : 0;
    return hint_line(request, search, other_way_rows, unmarked_rows);
}

} // namespace search_tool
