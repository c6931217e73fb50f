// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace lexicon {

namespace {

    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();

} // namespace

std::vector<std::string> unique_names(std::vector<std::string> written)
{
    const std::unordered_set<std::string> reserved(written.begin(), written.end());
    std::unordered_set<std::string> used;
    // The next number to try for a name written more than once: the names taken only grow, so the
    // lowest free number never goes down, and a header of one name in every column stays linear.
    std::unordered_map<std::string, std::size_t> next_number;
    for (std::size_t i = 0; i < written.size(); ++i) {
        std::string &name = written[i];
        if (!name.empty() && used.insert(name).second)
            continue;
        const std::string base = name.empty() ? "Column " + std::to_string(i + 1) : name;
        std::string candidate = base;
        std::size_t &k = next_number.try_emplace(base, 2).first->second;
        for (; used.contains(candidate) || reserved.contains(candidate); ++k)
            candidate = base + " (" + std::to_string(k) + ")";
        used.insert(candidate);
        name = std::move(candidate);
    }
    return written;
}

void csv_table_builder::reserve_from_sample(lexicon_table &table, const std::vector<column_writer> &writers,
    std::size_t body_start, std::size_t until)
{
    const std::size_t read = lexer.offset_of(lexer.p);
    if (until <= read)
        return;
    const double scale = static_cast<double>(until - body_start) / static_cast<double>(read - body_start);
    const auto projected = [scale](std::size_t sampled) {
        return static_cast<std::size_t>(
            std::min(static_cast<double>(sampled) * scale, static_cast<double>(max_offset)));
    };
    for (std::size_t c = 0; c < table.cells.size(); ++c) {
        column_cells &column = table.cells[c];
        const std::size_t text_size = projected(writers[c].size);
        const std::size_t rows = projected(column.ends.size());
        column.text.reserve(text_size + text_size / 4 + 64);
        column.ends.reserve(rows + rows / 4 + 64);
        prepare_buffer(column.text.data(), column.text.capacity(), text_size);
        prepare_buffer(
            column.ends.data(), column.ends.capacity() * sizeof(std::uint32_t), rows * sizeof(std::uint32_t));
        ahead.push_back({column.text.data(), text_size});
        ahead.push_back({column.ends.data(), rows * sizeof(std::uint32_t)});
    }
    std::size_t bytes = 0;
    for (const buffer_range &range : ahead)
        bytes += range.bytes;
    // The kernel zeroed the pages of a large table as the parse first wrote them, a third of a
    // 110 MB load; another thread has them zeroed ahead of the parse instead.
    if (bytes >= two_thread_min && std::thread::hardware_concurrency() >= 2) {
        try {
            resident_maker.thread = std::thread([ranges = ahead] {
                make_resident(ranges);
            });
        } catch (const std::system_error &) {
            // The parse faults the pages in itself.
        }
    }
}

void csv_table_builder::check_the_rest()
{
    if (lexer.encoding.elsewhere)
        return;
    lexer.window.whole_lines = false;
    do
        lexer.encoding.check_held();
    while (lexer.window.advance(lexer.encoding.checked_to_drop()));
}

void csv_table_builder::hand_over(lexicon_table &table, std::vector<column_writer> &writers)
{
    for (const column_writer &writer : writers)
        writer.finish();
    batches->checked_up_to(lexer.offset_of(lexer.p));
    batches->on_batch(table);
    rows_before_batch += table.row_count;
    table.row_count = 0;
    for (std::size_t c = 0; c < writers.size(); ++c) {
        writers[c].size = 0;
        table.cells[c].ends.clear();
        table.cells[c].lowercased = {};
        table.cells[c].lowercased_ends.clear();
    }
}

lexicon_table csv_table_builder::parse()
{
    lexer.start();
    lexicon_table table;
    table.columns = unique_names(lexer.read_header());
    const std::size_t column_count = table.columns.size();
    lexer.quoted_width = column_count;
    table.cells.resize(column_count);
    std::vector<column_writer> writers;
    for (column_cells &column : table.cells)
        writers.push_back({&column.text});

    // A batch is sampled sooner: growing its buffers by doubling up to the sample faulted in a
    // page at a time what the sample then makes resident in one call.
    const std::size_t sample_rows = batches ? 64 : 1024;
    const std::size_t body_start = lexer.offset_of(lexer.p);
    std::string extra;
    std::size_t batch_start = body_start;
    for (;;) {
        lexer.encoding.keep_ahead_of(lexer.offset_of(lexer.p));
        lexer.skip_blank_lines();
        if (lexer.p == lexer.end)
            break;
        const auto [field_count, extra_has_text] = lexer.read_whole(
            [&] {
                return lexer.read_record(writers, extra);
            },
            [&] {
                // The record's cells so far are dropped, to be read again whole.
                for (std::size_t c = 0; c < column_count; ++c)
                    writers[c].size = table.row_count == 0 ? 0 : table.cells[c].ends.back();
            });
        // Empty extras are a spreadsheet's trailing commas; a non-empty one would be data lost.
        if (extra_has_text)
            throw_csv_error(lexer.name, lexer.line_of(lexer.record_start),
                "record has " + std::to_string(field_count) + " fields, the header has "
                    + std::to_string(column_count) + lexer.spanning_note(0) + lexer.lone_cr_note());
        if (rows_before_batch + table.row_count == max_offset)
            throw_csv_error(
                lexer.name, lexer.line_of(lexer.record_start), "too many records (more than 4294967295)");
        for (std::size_t c = 0; c < column_count; ++c) {
            const std::size_t size = writers[c].size;
            if (size > max_offset)
                throw_csv_error(lexer.name, lexer.line_of(lexer.record_start),
                    "column " + std::to_string(c + 1) + " is too large (more than 4 GiB of text)");
            table.cells[c].ends.push_back(static_cast<std::uint32_t>(size));
        }
        ++table.row_count;
        // A batch's buffers are sized once too, for a batch (they are reused), as growing them
        // by doubling made a 600 kB file fault in half as many pages again.
        if (table.row_count == sample_rows && rows_before_batch == 0)
            reserve_from_sample(table, writers, body_start,
                batches ? std::min(size_hint, body_start + batches->bytes) : size_hint);
        if (batches && lexer.offset_of(lexer.p) - batch_start >= batches->bytes) {
            hand_over(table, writers);
            batch_start = lexer.offset_of(lexer.p);
        }
    }
    for (const column_writer &writer : writers)
        writer.finish();
    if (batches && table.row_count > 0)
        hand_over(table, writers);
    resident_maker.join();
    return table;
}

} // namespace lexicon
