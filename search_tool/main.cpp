// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/search/search.h"
#include "search_tool/arguments.h"
#include "search_tool/formats.h"
#include "search_tool/lexicon_folder.h"
#include "search_tool/lookup.h"
#include "search_tool/output.h"
#include "search_tool/text_layout.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace search_tool;

namespace {

// Exit statuses, as grep's.
constexpr int found_status = 0;
constexpr int none_found_status = 1;
constexpr int error_status = 2;

int fail(const std::string &line, bool with_usage = false)
{
    std::cerr << program_name << ": " << line << '\n';
    if (with_usage)
        std::cerr << usage_line << '\n';
    return error_status;
}

std::string result_text(const search_request &request, const lookup &search, const lookup_result &result,
    const std::optional<terminal_size> &terminal, std::chrono::steady_clock::duration time_left,
    bool &highlights_stopped)
{
    if (request.count)
        return std::to_string(result.found.rows.size()) + "\n";
    switch (request.format) {
    case output_format::tsv:
        return tsv_text(result.found, terminal.has_value());
    case output_format::csv:
        return csv_text(result.found, terminal.has_value());
    case output_format::json:
        return json_text(result.found, terminal.has_value());
    case output_format::text:
        break;
    }
    layout_options options;
    options.width = terminal ? terminal->columns : 0;
    options.escapes =
        use_escapes(request.color, terminal.has_value(), std::getenv("NO_COLOR"), std::getenv("TERM"));
    options.highlight_budget = time_left;
    options.highlights_stopped = &highlights_stopped;
    lexicon::span_finder finder =
        options.escapes ? lexicon::make_span_finder(search.compared_query) : lexicon::span_finder {};
    return lay_out_entries(result.found, result.searched, finder, search.form, options);
}

// The result written to a pipe or a file as it is made, a piece at a time: for the formats, and for the
// text format without escapes (its highlights share one time budget across all the rows), a few
// thousand entries at a time, each laid out as in the whole text. None where the whole text is needed;
// else whether every write succeeded.
std::optional<bool> write_in_pieces(const search_request &request, const lookup_result &result)
{
    const piece_writer write = [](std::string_view piece) {
        return write_output(piece, std::nullopt);
    };
    switch (request.format) {
    case output_format::tsv:
        return write_tsv(result.found, false, write);
    case output_format::csv:
        return write_csv(result.found, false, write);
    case output_format::json:
        return write_json(result.found, false, write);
    case output_format::text:
        break;
    }
    layout_options options;
    options.escapes = use_escapes(request.color, false, std::getenv("NO_COLOR"), std::getenv("TERM"));
    if (options.escapes)
        return std::nullopt;
    // About a piece of text: an entry of the benchmarks' lexicon takes some 270 bytes. The pieces are
    // laid out on a few threads, written in order as each is ready: laid out one by one, the 40,538
    // entries of 'light|dark' took longer than the search.
    constexpr std::size_t entries_a_piece = 4096;
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    const std::vector<std::uint32_t> &rows = result.found.rows;
    const auto lay_out_piece = [&result, &rows, &options](std::size_t first) {
        const std::size_t last = std::min(rows.size(), first + entries_a_piece);
        lexicon::table_view slice {result.found.columns, result.found.tables,
            {rows.begin() + static_cast<std::ptrdiff_t>(first),
                rows.begin() + static_cast<std::ptrdiff_t>(last)}};
        lexicon::span_finder no_finder;
        // The blank line between two entries, which the whole text has between the pieces too. (Built by
        // insert, not by "\n" + text: GCC 12 at -O3 takes that operator+ for an overlapping memcpy.)
        std::string text =
            lay_out_entries(slice, result.searched, no_finder, lexicon::compared_form::lowercase, options);
        if (first > 0)
            text.insert(text.begin(), '\n');
        return text;
    };
    // One piece is laid out here: a thread would only add its start.
    if (rows.size() <= entries_a_piece)
        return write_output(lay_out_piece(0), std::nullopt);
    std::deque<std::future<std::string>> pieces;
    std::size_t next = 0;
    while (next < rows.size() || !pieces.empty()) {
        while (next < rows.size() && pieces.size() < threads) {
            // Laid out on this thread, when no other can be made.
            pieces.push_back(std::async(std::launch::async | std::launch::deferred, lay_out_piece, next));
            next += entries_a_piece;
        }
        const std::string text = pieces.front().get();
        pieces.pop_front();
        if (!write_output(text, std::nullopt))
            return false;
    }
    return true;
}

int run(const std::vector<std::string> &arguments)
{
    const parsed_arguments parsed = parse_arguments(arguments);
    if (!parsed.print.empty()) {
        // Wrapped to the terminal, and paged when longer than its screen, as the results are; to a pipe
        // at 80 columns.
        const std::optional<terminal_size> terminal = output_terminal();
        const std::string text = wrap_help(parsed.print, terminal ? terminal->columns : 80);
        std::optional<std::string> pager;
        if (terminal && screen_rows(text, terminal->columns) >= terminal->rows)
            pager = pager_command(std::getenv("PAGER"));
        return write_output(text, pager)
            ? found_status
            : fail(std::string("cannot write the output: ") + std::strerror(errno));
    }
    if (!parsed.request)
        return fail(parsed.error, parsed.usage);
    const search_request &request = *parsed.request;
    if (lexicon::normalize_query(request.query).empty())
        return fail("the query is empty", true);

    if (request.lexicon_folder)
        if (const std::optional<std::string> fault = given_folder_fault(*request.lexicon_folder))
            return fail(*fault);
    const folder_choice choice = choose_lexicon_folder(request.lexicon_folder, this_process_places());
    if (!choice.folder)
        return fail(no_lexicon_line(choice));
    // One search needs only the rows it finds; the whole tables are loaded where that cannot answer.
    const lookup search = make_lookup(request);
    lexicon_in_use lexicon;
    std::optional<read_lookup> found = lookup_while_reading(*choice.folder, request, search, lexicon);
    if (found && found->failure) {
        if (found->failure->missing_file)
            return fail(missing_file_line(*choice.folder));
        return fail(found->failure->message);
    }
    if (found && found->search_failure)
        return fail(*found->search_failure);
    if (!found) {
        lexicon::load_result loaded = lexicon::load_lexicon(*choice.folder, false);
        if (!loaded.tables) {
            if (loaded.failure.missing_file)
                return fail(missing_file_line(*choice.folder));
            return fail(loaded.failure.message);
        }
        lexicon = {std::move(*loaded.tables), {}};
    }

    lookup_result result;
    std::string text;
    const std::optional<terminal_size> terminal = output_terminal();
    // The search and the highlights share one time budget, as in the window.
    std::chrono::steady_clock::duration time_left = lexicon::search_time_budget;
    bool highlights_stopped = false;
    bool streamed = false; ///< the result is written already
    try {
        if (found) {
            result = std::move(found->result);
            time_left = found->time_left;
        } else {
            const auto start = std::chrono::steady_clock::now();
            result = run_lookup(lexicon, search, request.category);
            time_left -= std::chrono::steady_clock::now() - start;
        }
        if (!terminal && !request.count) {
            if (const std::optional<bool> written = write_in_pieces(request, result)) {
                if (!*written)
                    return fail(std::string("cannot write the output: ") + std::strerror(errno));
                streamed = true;
            }
        }
        if (!streamed)
            text = result_text(request, search, result, terminal, time_left, highlights_stopped);
    } catch (const lexicon::search_error &error) {
        return fail(error.what());
    } catch (const lexicon::csv_error &error) {
        return fail(error.what());
    }

    std::optional<std::string> pager;
    if (terminal && screen_rows(text, terminal->columns) >= terminal->rows)
        pager = pager_command(std::getenv("PAGER"));
    if (!streamed && !write_output(text, pager))
        return fail(std::string("cannot write the output: ") + std::strerror(errno));
    // Said after the rows, where it is seen, and after the pager has given the screen back.
    if (highlights_stopped)
        std::cerr << program_name << ": the highlighting was stopped after "
                  << lexicon::search_time_budget.count()
                  << " ms: the rest of the entries are shown without it\n";
    if (!result.found.rows.empty())
        return found_status;
    if (const std::optional<std::string> hint =
            found ? found->hint : nothing_found_hint(lexicon, request, search))
        std::cerr << program_name << ": " << *hint << '\n';
    return none_found_status;
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception &error) {
        return fail(error.what());
    }
}
