// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/search/search.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/search/pattern_plan.h"
#include "lexicon/search/regex_engine.h"
#include "lexicon/search/search_budget.h"
#include "lexicon/search/span_finder_state.h"
#include "lexicon/search/word_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>

namespace lexicon {

namespace {

    struct column_ref
    {
        std::string_view text; // every cell lowercased, back to back
        const std::uint32_t *ends; // ends[r]: where row r's cell ends in text
        std::size_t rows;
    };

    column_ref lowercased_column(const lexicon_table &table, std::size_t column)
    {
        const column_cells &cells = table.cells[column];
        return {lowercased_column_text(cells), lowercased_column_ends(cells).data(), table.row_count};
    }

    std::size_t row_begin(const column_ref &column, std::size_t row)
    {
        return row == 0 ? 0 : column.ends[row - 1];
    }

    std::string_view cell_of(const column_ref &column, std::size_t row)
    {
        const std::size_t begin = row_begin(column, row);
        return column.text.substr(begin, column.ends[row] - begin);
    }

    // The row whose cell holds byte pos (pos < column.text.size()), searching from row from on. Positions
    // come in increasing order, often a few rows on: gallop from there, then bisect the last stride, so
    // that the rows read stay near each other (bisecting a million rows afresh missed the cache).
    std::size_t row_holding(const column_ref &column, std::size_t from, std::size_t pos)
    {
        std::size_t low = from; // every row from `from` up to low ends at or before pos
        std::size_t high = from;
        for (std::size_t stride = 1; high < column.rows && column.ends[high] <= pos; stride *= 2) {
            low = high + 1;
            high = low + stride;
        }
        high = std::min(high, column.rows);
        return static_cast<std::size_t>(
            std::upper_bound(column.ends + low, column.ends + high, pos) - column.ends);
    }

    // Calls on_cell(row), in row order, once for each row whose cell holds one of words. Where several
    // words start at one place the first listed is taken, so they must come shortest first: if that
    // one runs past its cell's end, so do the others.
    template <typename Handler>
    void scan_words(const column_ref &column, std::span<const std::string_view> words,
        search_deadline &deadline, Handler on_cell)
    {
        const char *text = column.text.data();
        const std::size_t size = column.text.size();
        std::size_t pos = 0;
        std::size_t row = 0;
        std::size_t which = 0;
        while (const char *hit = find_words(text + pos, size - pos, words, which)) {
            const auto at = static_cast<std::size_t>(hit - text);
            row = row_holding(column, row, at);
            deadline.spend(1);
            if (at + words[which].size() > column.ends[row]) {
                // The hit joins two cells. A later hit in this cell may still fit, if it is of a shorter
                // word.
                pos = words.size() == 1 ? column.ends[row] : at + 1;
                continue;
            }
            on_cell(row);
            pos = column.ends[row];
            ++row;
        }
    }

    void match_each_cell(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::size_t first_row, std::span<char> mask, search_deadline &deadline)
    {
        for (std::size_t row = first_row; row < column.rows; ++row) {
            if (mask[row])
                continue;
            const std::string_view cell = cell_of(column, row);
            if (cell.empty()) {
                mask[row] = plan.matches_empty;
                deadline.spend(1);
                continue;
            }
            mask[row] = cell_matches(compiled, cell, deadline);
        }
    }

    // The pattern is free of context, so a match that lies inside a cell is a match at the same place in
    // the joined cells too, and the other way round. Hence the leftmost match in the joined text at or
    // after a cell's start never lies beyond the first cell (from there on) that matches alone: the cell
    // holding that match's start is either that cell, or an earlier one, which is then matched alone and
    // passed. Only a match that runs past its cell's end needs that check. The pattern never matches the
    // empty text here, so every match holds a byte.
    void prefilter_column(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::span<char> mask, search_deadline &deadline)
    {
        const std::size_t size = column.text.size();
        std::size_t pos = 0; // always where a cell starts
        std::size_t row = 0; // no earlier row holds pos
        while (pos < size) {
            // The cells that fit in a plain call's subject, or the one long cell at pos.
            std::size_t window_end = size;
            std::size_t next_row = column.rows; // the row holding window_end
            if (size - pos > plain_subject_max) {
                next_row = row_holding(column, row, pos + plain_subject_max);
                window_end = row_begin(column, next_row);
                if (window_end <= pos)
                    window_end = column.ends[next_row++];
            }
            const int rc = find_match(compiled, column.text.substr(0, window_end), pos, deadline);
            if (rc == no_match) {
                pos = window_end;
                row = next_row;
                continue;
            }
            const match_bounds match = rc < 0 ? match_bounds {window_end, window_end} : last_match(compiled);
            if (match.begin >= window_end) {
                // A limit reached over one whole cell is that cell's answer; over joined cells it says
                // nothing of the cells alone: let them decide, for the rest of the column, so that a
                // costly pattern does not pay the limit window after window. (A match without a byte
                // cannot happen here; were it to, this stays correct.)
                const std::size_t first = row_holding(column, row, pos);
                if (rc < 0 && column.ends[first] == window_end)
                    throw_match_failure(rc);
                match_each_cell(compiled, plan, column, first, mask, deadline);
                return;
            }
            row = row_holding(column, row, match.begin);
            if (match.end <= column.ends[row]) {
                mask[row] = 1;
            } else if (!mask[row]) {
                mask[row] = cell_matches(compiled, cell_of(column, row), deadline);
            }
            pos = column.ends[row];
            ++row;
        }
    }

    // A plain loop over the rows: starts_with called memcmp out of line for every cell, 40 % of a search
    // for "^ka" over 1,100,000 forms, and the deadline's call per row another 5 %. The first byte is
    // compared inline, and the deadline is paid once a block of rows.
    void match_anchored_literal(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::span<char> mask, search_deadline &deadline)
    {
        const std::string_view prefix = plan.literals.front();
        const char *text = column.text.data();
        constexpr std::size_t block = 4096;
        std::size_t begin = 0; // where row's cell starts
        for (std::size_t block_start = 0; block_start < column.rows; block_start += block) {
            const std::size_t block_end = std::min(column.rows, block_start + block);
            deadline.spend(static_cast<std::uint32_t>(block_end - block_start));
            for (std::size_t row = block_start; row < block_end; ++row) {
                const std::size_t end = column.ends[row];
                const bool starts_with_prefix = end - begin >= prefix.size() && text[begin] == prefix.front()
                    && std::memcmp(text + begin + 1, prefix.data() + 1, prefix.size() - 1) == 0;
                if (starts_with_prefix && !mask[row]) {
                    mask[row] = plan.literal_is_whole
                        || cell_matches(compiled, std::string_view(text + begin, end - begin), deadline);
                }
                begin = end;
            }
        }
    }

    void match_column(compiled_query &compiled, const search_plan &plan, const column_ref &column,
        std::span<char> mask, search_deadline &deadline)
    {
        switch (plan.strategy) {
        case match_strategy::literal:
        case match_strategy::literal_alternation:
            for (std::size_t first = 0; first < plan.literals.size(); first += words_per_pass) {
                const std::size_t count = std::min(words_per_pass, plan.literals.size() - first);
                scan_words(column, std::span(plan.literals).subspan(first, count), deadline,
                    [&mask](std::size_t row) {
                        mask[row] = 1;
                    });
                deadline.check(); // a pattern of thousands of words is hundreds of passes
            }
            return;
        case match_strategy::every_cell:
            std::fill(mask.begin(), mask.end(), 1);
            return;
        case match_strategy::column_prefilter:
            prefilter_column(compiled, plan, column, mask, deadline);
            return;
        case match_strategy::anchored_prefix:
            match_anchored_literal(compiled, plan, column, mask, deadline);
            return;
        case match_strategy::required_literal:
            scan_words(column, plan.literals, deadline, [&](std::size_t row) {
                if (!mask[row])
                    mask[row] = cell_matches(compiled, cell_of(column, row), deadline);
            });
            return;
        case match_strategy::per_cell:
            match_each_cell(compiled, plan, column, 0, mask, deadline);
            return;
        }
    }

} // namespace

bool looks_ithkuilish(std::string_view text)
{
    if (code_point_count(text) <= 3)
        return true;
    // Both texts are valid UTF-8, so a whole sequence found in text is that very code point.
    for (std::size_t i = 0; i < special_chars.size();) {
        const std::size_t length = utf8_sequence_length(special_chars[i]);
        if (text.find(special_chars.substr(i, length)) != std::string_view::npos)
            return true;
        i += length;
    }
    return false;
}

std::string normalize_query(std::string_view raw)
{
    if (find_invalid_utf8(raw) != std::string_view::npos)
        return std::string(raw);
    return to_lowercase(trim_white_space(raw));
}

std::vector<std::size_t> search_columns(const std::vector<std::string> &columns, std::string_view query)
{
    return looks_ithkuilish(query) ? form_columns(columns) : meaning_columns(columns);
}

table_view table_for_category(
    const lexicon_table &roots_df, const lexicon_table &affixes_df, lexicon_category category)
{
    if (category == lexicon_category::roots)
        return whole_table(roots_df);
    if (category == lexicon_category::affixes)
        return whole_table(affixes_df);
    return combined_table(roots_df, affixes_df);
}

table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category)
{
    return search_lexicon(roots_df, affixes_df, query, category, search_time_budget);
}

namespace {

    // One mark per row of a search, set where the row matches.
    using match_marks = std::vector<char, large_block_allocator<char>>;

    // The marks of a search's rows, all unset. A million rows' marks are a megabyte, fresh memory for the
    // first searches of a run, whose small pages faulted in one at a time (270 faults, 3.5 ms on a
    // virtual machine); asked for as a huge page, they fault in at once.
    match_marks fresh_marks(std::size_t rows)
    {
        match_marks marks;
        if (rows >= (std::size_t {1} << 18))
            marks.reserve(std::max(rows, std::size_t {2} << 20));
        marks.resize(rows, 0);
        return marks;
    }

    // The columns and drawn tables of the category's table, without its rows.
    table_view category_columns(
        const lexicon_table &roots_df, const lexicon_table &affixes_df, lexicon_category category)
    {
        if (category == lexicon_category::roots)
            return whole_table_columns(roots_df);
        if (category == lexicon_category::affixes)
            return whole_table_columns(affixes_df);
        return combined_table_columns(roots_df, affixes_df);
    }

    // Fills view, which has the columns and drawn tables of a table but no rows, with the rows whose cells in
    // the chosen columns hold a match of query.
    table_view keep_matching_rows(table_view view, compiled_query &compiled, const search_plan &plan,
        search_deadline &deadline, std::span<const std::size_t> chosen)
    {
        // The matches are marked first and listed once counted, so that the list is made at its size:
        // a search of a million rows that keeps them all never holds a growing list or a second one.
        std::size_t total_rows = 0;
        for (const table_view::drawn_table &drawn : view.tables)
            total_rows += drawn.table->row_count;
        match_marks marks = fresh_marks(total_rows);
        std::size_t first_row = 0;
        for (const table_view::drawn_table &drawn : view.tables) {
            const lexicon_table &table = *drawn.table;
            const std::span<char> mask(marks.data() + first_row, table.row_count);
            first_row += table.row_count;
            // Every cell of a column this table lacks is missing, which reads as the empty text: when that
            // matches, so does every row, and the other columns need not be read.
            const bool lacks_a_column =
                std::any_of(chosen.begin(), chosen.end(), [&drawn](std::size_t column) {
                    return drawn.column_of[column] == table_view::npos;
                });
            if (lacks_a_column && plan.matches_empty) {
                std::fill(mask.begin(), mask.end(), 1);
            } else {
                for (const std::size_t column : chosen) {
                    if (const std::size_t source = drawn.column_of[column]; source != table_view::npos)
                        match_column(compiled, plan, lowercased_column(table, source), mask, deadline);
                }
            }
        }
        const auto marked = [](char mark) {
            return mark != 0;
        };
        view.rows.resize(static_cast<std::size_t>(std::count_if(marks.begin(), marks.end(), marked)));
        std::size_t kept = 0;
        for (std::size_t row = 0; row < total_rows; ++row) {
            if (marks[row])
                view.rows[kept++] = static_cast<std::uint32_t>(row);
        }
        return view;
    }

    table_view keep_matching_rows(table_view view, std::string_view query,
        std::span<const std::size_t> chosen, std::chrono::steady_clock::duration budget)
    {
        search_deadline deadline {budget};
        // Compiled even when no column is chosen, so that an invalid pattern is always reported.
        compiled_query compiled = compile_query(query);
        const search_plan plan =
            plan_search(query, cell_matches(compiled, std::string_view("", 0), deadline));
        return keep_matching_rows(std::move(view), compiled, plan, deadline, chosen);
    }

} // namespace

struct batch_search
{
    compiled_query compiled;
    search_plan plan;
    search_deadline deadline;
    /// When the last batch's search ended: the time until the next one, spent reading, is not the
    /// search's and moves the deadline on, so that the budget is the searches' own time, as over a
    /// whole table (the read alone took longer than the budget on a slow machine).
    std::chrono::steady_clock::time_point paused_at;
};

std::chrono::steady_clock::duration time_left(const batch_search &search)
{
    return std::max(search.deadline.end - search.paused_at, std::chrono::steady_clock::duration::zero());
}

void batch_search_deleter::operator()(batch_search *search) const
{
    delete search;
}

batch_search_ptr prepare_batch_search(std::string_view query, std::chrono::steady_clock::duration budget)
{
    search_deadline deadline {budget};
    compiled_query compiled = compile_query(query);
    const bool matches_empty = cell_matches(compiled, std::string_view("", 0), deadline);
    const search_plan plan = plan_search(query, matches_empty);
    return batch_search_ptr(
        new batch_search {std::move(compiled), plan, deadline, std::chrono::steady_clock::now()});
}

bool matches_empty_text(const batch_search &search)
{
    return search.plan.matches_empty;
}

table_view search_batch(batch_search &search, const lexicon_table &roots_df, const lexicon_table &affixes_df,
    lexicon_category category, std::span<const std::size_t> columns)
{
    search.deadline.end += std::chrono::steady_clock::now() - search.paused_at;
    table_view found = keep_matching_rows(category_columns(roots_df, affixes_df, category), search.compiled,
        search.plan, search.deadline, columns);
    search.paused_at = std::chrono::steady_clock::now();
    return found;
}

table_view search_lexicon(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category, std::chrono::steady_clock::duration budget)
{
    table_view view = category_columns(roots_df, affixes_df, category);
    const std::vector<std::size_t> chosen = search_columns(view.columns, query);
    return keep_matching_rows(std::move(view), query, chosen, budget);
}

search_result search_entries(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category)
{
    search_result result;
    table_view view = category_columns(roots_df, affixes_df, category);
    result.as_form = looks_ithkuilish(query);
    result.searched = result.as_form ? form_columns(view.columns) : meaning_columns(view.columns);
    search_deadline deadline {search_time_budget};
    // Compiled even when no column is chosen, so that an invalid pattern is always reported.
    result.pattern = make_span_finder(query);
    compiled_query &compiled = result.pattern.state->compiled;
    const search_plan plan = plan_search(query, cell_matches(compiled, std::string_view("", 0), deadline));
    result.found = keep_matching_rows(std::move(view), compiled, plan, deadline, result.searched);
    return result;
}

table_view search_in_columns(const lexicon_table &roots_df, const lexicon_table &affixes_df,
    std::string_view query, lexicon_category category, std::span<const std::size_t> columns,
    std::chrono::steady_clock::duration budget)
{
    return keep_matching_rows(category_columns(roots_df, affixes_df, category), query, columns, budget);
}

} // namespace lexicon
