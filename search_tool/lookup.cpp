// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/lookup.h"

#include "lexicon/base/byte_scan.h"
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
#include <sys/stat.h>
#include <system_error>
#include <unordered_map>

namespace search_tool {

namespace {

    // The loaded tables a category's table is made of, with their file names for messages.
    std::vector<std::pair<lexicon::lexicon_table *, const char *>> tables_of(
        lexicon::loaded_lexicon &tables, lexicon::lexicon_category category)
    {
        if (category == lexicon::lexicon_category::roots)
            return {{&tables.roots_df, lexicon::roots_file_name}};
        if (category == lexicon::lexicon_category::affixes)
            return {{&tables.affixes_df, lexicon::affixes_file_name}};
        return {
            {&tables.roots_df, lexicon::roots_file_name}, {&tables.affixes_df, lexicon::affixes_file_name}};
    }

    // Makes every column of the category's tables named as one of columns hold its cells in form. The
    // category's table names its columns as the loaded tables do (the combined one by exact name).
    void make_ready(lexicon_in_use &lexicon, lexicon::lexicon_category category,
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
        lexicon_in_use &lexicon, const lookup &search, lexicon::lexicon_category category)
    {
        try {
            return run_lookup(lexicon, search, category).found.rows.size();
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
        /// Counted over every column of a file without a meaning column: right only where the
        /// category's table has no meaning column at all, else the file's rows count for none.
        bool without_meanings = false;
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
        bool
            both_files; ///< the category's table is both files' (and a file's meanings depend on the other's)
        bool started = false;
        bool without_meanings = false; ///< the file has no meaning column
        bool exact = true; ///< the rows kept are the lookup's, not more
        batch_count other_way {};
        batch_count unmarked {};
        bool unmarked_shares_rows = false; ///< see count_unmarked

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
            // Rows that may not be the lookup's do not stop the counts.
            if (!rows.rows.empty() && exact)
                stops.row_found = true;
            if (stops.row_found)
                return;
            count(other_way, batch);
            if (other_way.rows > 0 && !other_way.without_meanings)
                stops.other_way_found = true;
            if (stops.other_way_found)
                unmarked.undecided = true;
            else if (unmarked_shares_rows)
                count_unmarked(batch, rows);
            else
                count(unmarked, batch);
        }

        lexicon::table_view search_rows(lexicon::batch_search &with, const lexicon::lexicon_table &batch,
            const std::vector<std::size_t> &in)
        {
            const lexicon::lexicon_table none;
            return of_roots
                ? lexicon::search_batch(with, batch, none, lexicon::lexicon_category::roots, in)
                : lexicon::search_batch(with, none, batch, lexicon::lexicon_category::affixes, in);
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

        // The unmarked count of a batch where its query is the lookup's own (one without a letter
        // that has marks, as most are) over the same columns: a row whose searched cells are all ASCII
        // reads the same without marks, so only the rows with a byte beyond ASCII, one in ten of the
        // benchmarks' roots, are unmarked and searched again; the others count where the lookup found
        // them. Unmarking and searching every row cost a third of a search that finds nothing.
        void count_unmarked(const lexicon::lexicon_table &batch, const lexicon::table_view &rows)
        {
            if (!unmarked.query && !unmarked.failed)
                prepare_count(unmarked);
            if (unmarked.failed || unmarked.undecided)
                return;
            try {
                std::vector<char> beyond_ascii(batch.row_count, 0);
                std::size_t marked_rows = 0;
                for (const std::size_t column : unmarked.columns) {
                    const lexicon::column_cells &cells = batch.cells[column];
                    const std::string_view text(cells.text);
                    std::size_t row = 0;
                    for (std::size_t at = lexicon::non_ascii_offset(text.data(), text.size());
                         at < text.size();) {
                        row = static_cast<std::size_t>(
                            std::upper_bound(
                                cells.ends.begin() + static_cast<std::ptrdiff_t>(row), cells.ends.end(), at)
                            - cells.ends.begin());
                        marked_rows += beyond_ascii[row] == 0;
                        beyond_ascii[row] = 1;
                        at = cells.ends[row];
                        at += lexicon::non_ascii_offset(text.data() + at, text.size() - at);
                    }
                }
                for (const std::uint32_t row : rows.rows)
                    unmarked.rows += beyond_ascii[row] == 0;
                if (marked_rows == 0)
                    return;
                // The rows beyond ASCII, with their searched cells only: the others stay missing.
                lexicon::lexicon_table marked;
                marked.columns = batch.columns;
                marked.cells.resize(batch.cells.size());
                marked.row_count = marked_rows;
                for (std::size_t c = 0; c < batch.cells.size(); ++c)
                    marked.cells[c].ends.assign(marked_rows, 0);
                for (const std::size_t column : unmarked.columns) {
                    lexicon::column_cells &kept = marked.cells[column];
                    for (std::size_t row = 0, kept_row = 0; row < batch.row_count; ++row) {
                        if (!beyond_ascii[row])
                            continue;
                        const std::string_view cell = lexicon::cell_text(batch, row, column);
                        const std::size_t size = kept.text.size();
                        kept.text.resize_for_overwrite(size + cell.size());
                        if (!cell.empty())
                            std::memcpy(kept.text.data() + size, cell.data(), cell.size());
                        kept.ends[kept_row++] = static_cast<std::uint32_t>(kept.text.size());
                    }
                }
                make_batch_ready(marked, unmarked.columns, unmarked.search->form);
                unmarked.rows += search_rows(*unmarked.query, marked, unmarked.columns).rows.size();
            } catch (const std::exception &) {
                unmarked.failed = true;
            }
        }

        void start(const std::vector<std::string> &names)
        {
            found.columns = names;
            found.cells.resize(names.size());
            columns = lexicon::form_columns(names);
            other_way.columns = columns;
            // Without a meaning column of its own, a file's meanings are all its columns where the
            // category's table has no meaning column either, and none where the other file has one,
            // which this file's header cannot tell. Its every column is searched: the rows kept are
            // then more than the lookup finds, and run_lookup over them keeps the right ones; the
            // counts say which they are.
            without_meanings = std::none_of(names.begin(), names.end(), [](const std::string &name) {
                return lexicon::is_meaning_column(name);
            });
            const bool other_file_decides = without_meanings && both_files;
            if (!search.forms) {
                columns = lexicon::meaning_columns(names);
                exact = !other_file_decides;
            }
            (search.forms ? other_way : unmarked).without_meanings = other_file_decides;
            if (search.forms)
                other_way.columns = lexicon::meaning_columns(names);
            unmarked.columns = columns;
            unmarked_shares_rows = unmarked.search && search.form == lexicon::compared_form::lowercase
                && unmarked.search->compared_query == search.compared_query;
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

    // How a read of one file in batches ended.
    struct file_read
    {
        std::optional<lexicon::load_failure> failure; ///< a fault of the file
        std::optional<std::string> search_failure; ///< the search failed; the file was read to its end
        bool whole_needed = false; ///< the batches could not be searched: only the whole tables can
    };

    // status() follows symlinks, so a dangling link is missing too, as the load takes it.
    bool is_missing(const std::filesystem::path &path)
    {
        std::error_code error;
        return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
    }

    // Reads one file in batches into finder. A search that fails stops the search, not the read: a
    // fault of the file later on is reported first, as the load reports it before any search.
    file_read read_in_batches(const std::filesystem::path &path, const char *file_name, batch_finder &finder)
    {
        // A batch stays in the cache while it is lowercased and searched, and its buffers, reused,
        // are the pages the search makes resident: for the 0.8 MB real lexicon, batches of 1 MiB took
        // 871 page faults in all, of 256 KiB 734, of 128 KiB 600, where a page faulted in by a write
        // costs about 10 µs on a virtual machine; over 110 MB the three took about the same time.
        constexpr std::size_t batch_bytes = std::size_t {128} << 10;
        file_read outcome;
        if (is_missing(path)) {
            outcome.failure = lexicon::load_failure {true, std::string(file_name) + ": not found"};
            return outcome;
        }
        try {
            const lexicon::lexicon_table header = lexicon::read_csv_file_in_batches(
                path, file_name, batch_bytes, [&finder, &outcome](lexicon::lexicon_table &batch) {
                    if (outcome.search_failure || outcome.whole_needed)
                        return;
                    try {
                        finder.take(batch);
                    } catch (const lexicon::search_error &error) {
                        outcome.search_failure = error.what();
                    } catch (const plain_way_needed &) {
                        outcome.whole_needed = true;
                    } catch (const std::exception &) {
                        outcome.whole_needed = true;
                    }
                });
            if (!finder.started) {
                try {
                    finder.start(header.columns);
                } catch (const plain_way_needed &) {
                    outcome.whole_needed = true;
                }
            }
        } catch (const lexicon::csv_error &error) {
            // The file may have gone between the check and the open; that is still a missing file.
            outcome.failure = is_missing(path)
                ? lexicon::load_failure {true, std::string(file_name) + ": not found"}
                : lexicon::load_failure {false, error.what()};
        }
        return outcome;
    }

    // What identifies a file's content for a second read: a regular file of the same inode, size and
    // time of change. None for a pipe, a device or a file that cannot be looked at.
    struct file_identity
    {
        dev_t device;
        ino_t inode;
        off_t size;
        std::int64_t changed_ns;
        bool operator==(const file_identity &) const = default;
    };

    std::optional<file_identity> identity_of(const std::filesystem::path &path)
    {
        struct stat status
        {
        };

        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return std::nullopt;
        return file_identity {status.st_dev, status.st_ino, status.st_size,
            std::int64_t {status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
    }

    // The rows a count found in both files, or none where it failed in either: as the one search over
    // the whole tables. A file without a meaning column counts for none where the other has one.
    std::size_t rows_counted(const batch_finder &roots_finder, const batch_finder &affixes_finder,
        batch_count batch_finder::*which)
    {
        const batch_count &roots = roots_finder.*which;
        const batch_count &affixes = affixes_finder.*which;
        if (roots.failed || affixes.failed)
            return 0;
        const std::size_t from_roots =
            roots.without_meanings && !affixes_finder.without_meanings ? 0 : roots.rows;
        const std::size_t from_affixes =
            affixes.without_meanings && !roots_finder.without_meanings ? 0 : affixes.rows;
        return from_roots + from_affixes;
    }

} // namespace

std::optional<read_lookup> lookup_while_reading(const std::filesystem::path &folder,
    const search_request &request, const lookup &search, lexicon_in_use &found)
{
    count_stops stops;
    const bool both_files = request.category != lexicon::lexicon_category::roots
        && request.category != lexicon::lexicon_category::affixes;
    batch_finder roots {
        search, true, request.category != lexicon::lexicon_category::affixes, stops, {}, {}, {}, both_files};
    batch_finder affixes {
        search, false, request.category != lexicon::lexicon_category::roots, stops, {}, {}, {}, both_files};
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
    const std::filesystem::path roots_path = folder / lexicon::roots_file_name;
    const std::filesystem::path affixes_path = folder / lexicon::affixes_file_name;
    const std::optional<file_identity> roots_before = identity_of(roots_path);
    const std::optional<file_identity> affixes_before = identity_of(affixes_path);
    // Both files at once, where the affixes file is a regular file: a pipe or a device is opened only
    // once roots.csv has been read without a fault, as the window opens it.
    const bool at_once = affixes_before.has_value();
    std::future<file_read> affixes_read;
    if (at_once) {
        try {
            affixes_read = std::async(std::launch::async, [&] {
                return read_in_batches(affixes_path, lexicon::affixes_file_name, affixes);
            });
        } catch (const std::system_error &) {
            return std::nullopt;
        }
    }
    const file_read roots_read = read_in_batches(roots_path, lexicon::roots_file_name, roots);
    file_read affixes_outcome;
    if (at_once)
        affixes_outcome = affixes_read.get();
    else if (!roots_read.failure)
        affixes_outcome = read_in_batches(affixes_path, lexicon::affixes_file_name, affixes);
    read_lookup answer;
    // The first fault is the one reported: roots.csv's, then the affixes file's, then the search's.
    const file_read *const outcomes[] = {&roots_read, &affixes_outcome};
    for (const file_read *outcome : outcomes) {
        if (outcome->failure) {
            answer.failure = outcome->failure;
            return answer;
        }
    }
    for (const file_read *outcome : outcomes) {
        if (outcome->search_failure) {
            answer.search_failure = outcome->search_failure;
            return answer;
        }
    }
    // A second read reads what the first read only where both are regular files that did not change.
    const bool may_read_again = roots_before && affixes_before && identity_of(roots_path) == roots_before
        && identity_of(affixes_path) == affixes_before;
    if (roots_read.whole_needed || affixes_outcome.whole_needed) {
        if (may_read_again)
            return std::nullopt;
        answer.search_failure = "the lexicon's files cannot be searched as they are read, nor read again";
        return answer;
    }
    found.tables = {std::move(roots.found), std::move(affixes.found)};
    found.ready.clear();
    const auto kept_search_start = std::chrono::steady_clock::now();
    answer.result = run_lookup(found, search, request.category);
    // The two files were searched at once, each with its own budget: the one that spent more counts.
    answer.time_left = std::min(lexicon::time_left(*roots.query), lexicon::time_left(*affixes.query))
        - (std::chrono::steady_clock::now() - kept_search_start);
    // The rows kept from a file without a meaning column may all be left out by run_lookup.
    if (answer.result.found.rows.empty()) {
        const bool undecided = roots.other_way.undecided || affixes.other_way.undecided;
        const std::size_t other_way_rows =
            undecided ? 0 : rows_counted(roots, affixes, &batch_finder::other_way);
        std::size_t unmarked_rows = 0;
        bool unmarked_undecided = false;
        if (unmarked && other_way_rows == 0) {
            // Left out of a batch only where the other direction found rows and then failed.
            unmarked_undecided = roots.unmarked.undecided || affixes.unmarked.undecided;
            unmarked_rows = rows_counted(roots, affixes, &batch_finder::unmarked);
        }
        if ((undecided || unmarked_undecided) && may_read_again)
            return std::nullopt;
        // Where a count is undecided and the files cannot be read again, the hint is left out.
        if (!undecided && !unmarked_undecided)
            answer.hint = hint_line(request, search, other_way_rows, unmarked_rows);
    }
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

lookup_result run_lookup(lexicon_in_use &lexicon, const lookup &search, lexicon::lexicon_category category)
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
    result.found = lexicon::search_in_columns(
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
