// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to parse_csv. A csv_error is the expected answer to bad input; anything else
// that goes wrong (a crash, a sanitizer report, another exception, a hang) is a finding. A table that
// parses is checked for internal consistency and compared with a deliberately naive reader, so that
// the fast scanning paths cannot quietly shift a cell.
#include "lexicon/base/table.h"
#include "lexicon/base/unicode_text.h"
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/lowercased_columns.h"
#include "lexicon/reading/parts_reader.h"
#include "lexicon/reading/text_source.h"
#include "lexicon/testing/csv_reader_testing.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, std::size_t row = 0, std::size_t column = 0)
{
    std::fprintf(stderr, "csv_reader_fuzz: %s (row %zu, column %zu)\n", what, row, column);
    __builtin_trap();
}

void check(bool ok, const char *what, std::size_t row = 0, std::size_t column = 0)
{
    if (!ok)
        fail(what, row, column);
}

void check_offsets(std::string_view text, const lexicon::row_ends &ends, std::size_t row_count,
    std::size_t column, const char *which)
{
    check(ends.size() == row_count, which, row_count, column);
    std::uint32_t previous = 0;
    for (std::size_t r = 0; r < ends.size(); ++r) {
        check(ends[r] >= previous, which, r, column);
        previous = ends[r];
    }
    check(previous == text.size(), which, row_count, column);
}

std::string_view slice(std::string_view text, const lexicon::row_ends &ends, std::size_t row)
{
    const std::uint32_t begin = row == 0 ? 0 : ends[row - 1];
    return text.substr(begin, ends[row] - begin);
}

void check_table(const lexicon::lexicon_table &table)
{
    check(!table.columns.empty(), "a table without columns");
    check(table.cells.size() == table.columns.size(), "cells and columns differ in number");
    std::unordered_set<std::string> names;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const std::string &name = table.columns[c];
        check(!name.empty(), "an empty column name", 0, c);
        check(names.insert(name).second, "a column name repeats", 0, c);
        check(lexicon::find_invalid_utf8(name) == std::string_view::npos, "a column name is not UTF-8", 0, c);
    }
    for (std::size_t c = 0; c < table.cells.size(); ++c) {
        const lexicon::column_cells &cells = table.cells[c];
        check_offsets(cells.text, cells.ends, table.row_count, c, "text ends inconsistent");
        check_offsets(lexicon::lowercased_column_text(cells), lexicon::lowercased_column_ends(cells),
            table.row_count, c, "lowercased ends inconsistent");
        for (std::size_t r = 0; r < table.row_count; ++r) {
            const std::string_view cell = slice(cells.text, cells.ends, r);
            check(cell == lexicon::cell_text(table, r, c), "cell_text disagrees with the buffers", r, c);
            // Checked per cell: a cut inside a multi-byte character leaves the whole buffer valid.
            check(lexicon::find_invalid_utf8(cell) == std::string_view::npos, "a cell is not UTF-8", r, c);
            check(cell.find('\0') == std::string_view::npos, "a cell holds a NUL", r, c);
            // Inputs are a few kilobytes, so every cell can be checked rather than a sample.
            check(lexicon::lowercased_text(table, r, c) == lexicon::to_lowercase(cell),
                "lowercased cell is not to_lowercase of the cell", r, c);
        }
    }
}

// The naive reader. It follows the documented rules byte by byte: a BOM at the start is dropped; LF
// and CRLF end a line, a CR at the very end of the text counts as a line end and any other lone CR is
// text, except in the header outside quotes, where it marks a file of CR-only line ends, which is
// refused; empty lines are skipped; a field that starts with a quote is quoted and must be followed by a
// comma or a line end; a quote elsewhere is text; a record may be short, and fields beyond the
// header's must be empty. It does not make column names unique; that is checked by shape instead.
struct naive_csv
{
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

std::optional<naive_csv> naive_parse(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto line_end_length = [&](std::size_t at) -> std::size_t {
        if (at >= n)
            return 0;
        if (text[at] == '\n')
            return 1;
        if (text[at] == '\r') {
            if (at + 1 == n)
                return 1;
            if (text[at + 1] == '\n')
                return 2;
        }
        return 0;
    };

    std::vector<std::vector<std::string>> records;
    while (i < n) {
        if (const std::size_t skip = line_end_length(i)) {
            i += skip;
            continue;
        }
        std::vector<std::string> record;
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        return std::nullopt; // unterminated
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field.push_back(text[i++]);
                }
                if (i < n && text[i] != ',' && line_end_length(i) == 0)
                    return std::nullopt; // text after the closing quote
            } else {
                while (i < n && text[i] != ',' && line_end_length(i) == 0)
                    field.push_back(text[i++]);
                if (records.empty() && field.find('\r') != std::string::npos)
                    return std::nullopt; // CR-only line ends
            }
            record.push_back(std::move(field));
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            i += line_end_length(i);
            break;
        }
        records.push_back(std::move(record));
    }
    if (records.empty())
        return std::nullopt; // no header

    naive_csv csv;
    csv.header = std::move(records.front());
    const std::size_t width = csv.header.size();
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::vector<std::string> &record = records[r];
        for (std::size_t f = width; f < record.size(); ++f) {
            if (!record[f].empty())
                return std::nullopt; // data beyond the header
        }
        record.resize(width);
        csv.rows.push_back(std::move(record));
    }
    return csv;
}

// A made-unique name is the written one (or "Column N" for an empty one), possibly with " (k)", k >= 2.
bool name_fits(std::string_view made, const std::string &written, std::size_t position)
{
    const std::string base = written.empty() ? "Column " + std::to_string(position + 1) : written;
    if (made == base)
        return true;
    if (!made.starts_with(base + " (") || !made.ends_with(")"))
        return false;
    const std::string_view number = made.substr(base.size() + 2, made.size() - base.size() - 3);
    if (number.empty() || number.front() == '0')
        return false;
    for (const char digit : number) {
        if (digit < '0' || digit > '9')
            return false;
    }
    return number != "1";
}

void compare_with_naive(const lexicon::lexicon_table &table, const naive_csv &naive)
{
    check(table.columns.size() == naive.header.size(), "column count differs from the naive reader");
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        check(name_fits(table.columns[c], naive.header[c], c), "column name differs from the naive reader", 0,
            c);
    check(table.row_count == naive.rows.size(), "row count differs from the naive reader", table.row_count);
    for (std::size_t r = 0; r < table.row_count; ++r) {
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            check(lexicon::cell_text(table, r, c) == naive.rows[r][c], "cell differs from the naive reader",
                r, c);
    }
}

// Reading in pieces, as a file is read, must give what reading the whole text gives: the same error, or
// the same buffers.
void compare_in_pieces(
    std::string_view text, const lexicon::lexicon_table *whole, const std::string &whole_error)
{
    // The last byte picks the piece size, so that the fuzzer can steer where the pieces end, and whether
    // the encoding is checked on a second thread.
    const auto last = text.empty() ? 0u : static_cast<unsigned char>(text.back());
    const std::size_t piece = 1 + last % 64;
    const bool two_threads = (last & 0x40) != 0;
    lexicon::lexicon_table table;
    try {
        table = lexicon::parse_csv_in_pieces(text, "fuzz.csv", piece, two_threads);
    } catch (const lexicon::csv_error &error) {
        check(!whole && whole_error == error.what(), "reading in pieces gave another error", piece);
        return;
    }
    check(whole != nullptr, "reading in pieces accepted what the whole text fails", piece);
    check(table.columns == whole->columns, "reading in pieces gave other columns", piece);
    check(table.row_count == whole->row_count, "reading in pieces gave another row count", piece);
    for (std::size_t c = 0; c < table.cells.size(); ++c) {
        const lexicon::column_cells &a = table.cells[c];
        const lexicon::column_cells &b = whole->cells[c];
        check(a.text == b.text && a.ends == b.ends && a.lowercased == b.lowercased
                && a.lowercased_ends == b.lowercased_ends,
            "reading in pieces gave other cells", piece, c);
    }
}

// Reading in parts at once must give what reading the whole text gives, or nothing; a faulty text
// always nothing, for the reading in order to word its fault.
void compare_in_parts(std::string_view text, const lexicon::lexicon_table *whole)
{
    // The last but one byte picks the number of parts and the piece size.
    const auto pick = text.size() < 2 ? 0u : static_cast<unsigned char>(text[text.size() - 2]);
    const unsigned parts = 2 + pick % 7;
    const std::size_t piece = 1 + (pick >> 3);
    std::optional<lexicon::lexicon_table> table =
        lexicon::read_in_parts(lexicon::memory_source(text), "fuzz.csv", parts, piece);
    if (!table)
        return;
    check(whole != nullptr, "reading in parts accepted what the whole text fails", parts);
    lexicon::lowercase_columns(*table);
    check(table->columns == whole->columns, "reading in parts gave other columns", parts);
    check(table->row_count == whole->row_count, "reading in parts gave another row count", parts);
    for (std::size_t c = 0; c < table->cells.size(); ++c) {
        const lexicon::column_cells &a = table->cells[c];
        const lexicon::column_cells &b = whole->cells[c];
        check(a.text == b.text && a.ends == b.ends && a.lowercased == b.lowercased
                && a.lowercased_ends == b.lowercased_ends,
            "reading in parts gave other cells", parts, c);
    }
}

// Rows handed over a batch at a time must be the rows of the whole text, in order, each batch of
// well-formed text, and a faulty text the same error: batches that end at every few bytes, in the middle
// of pieces or at their edges, and after a quoted field cut by a piece's end.
void compare_in_batches(
    std::string_view text, const lexicon::lexicon_table *whole, const std::string &whole_error)
{
    // The first byte picks the batch size and the piece size, as the last one does for the pieces.
    const auto first = text.empty() ? 0u : static_cast<unsigned char>(text.front());
    const std::size_t piece = 1 + first % 32;
    const std::size_t batch_bytes = 1 + (first >> 5) * 3;
    const bool two_threads = (first & 0x10) != 0;
    std::size_t rows = 0;
    lexicon::lexicon_table header;
    try {
        header = lexicon::parse_csv_in_batches(
            text, "fuzz.csv", piece, batch_bytes,
            [&](lexicon::lexicon_table &batch) {
                for (std::size_t c = 0; c < batch.cells.size(); ++c)
                    check(lexicon::find_invalid_utf8(batch.cells[c].text) == std::string_view::npos
                            && std::string_view(batch.cells[c].text).find('\0') == std::string_view::npos,
                        "a batch holds text that is not well-formed", rows, c);
                check(whole == nullptr || rows + batch.row_count <= whole->row_count,
                    "the batches hold more rows than the whole text", rows);
                for (std::size_t r = 0; whole && r < batch.row_count; ++r)
                    for (std::size_t c = 0; c < batch.cells.size(); ++c)
                        check(lexicon::cell_text(batch, r, c) == lexicon::cell_text(*whole, rows + r, c),
                            "a batch gave another cell", rows + r, c);
                rows += batch.row_count;
            },
            two_threads);
    } catch (const lexicon::csv_error &error) {
        check(!whole && whole_error == error.what(), "reading in batches gave another error", batch_bytes);
        return;
    }
    check(whole != nullptr, "reading in batches accepted what the whole text fails", batch_bytes);
    check(header.columns == whole->columns, "reading in batches gave other columns", batch_bytes);
    check(rows == whole->row_count, "reading in batches gave another row count", rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // Encoding faults are errors whatever the structure around them.
    const bool encoding_ok = lexicon::find_invalid_utf8(text) == std::string_view::npos
        && text.find('\0') == std::string_view::npos;
    const std::optional<naive_csv> naive = encoding_ok ? naive_parse(text) : std::nullopt;

    lexicon::lexicon_table table;
    try {
        table = lexicon::parse_csv(text, "fuzz.csv");
    } catch (const lexicon::csv_error &error) {
        const std::string_view message = error.what();
        check(message.starts_with("fuzz.csv:"), "error message does not start with the file name");
        check(message.find('\n') == std::string_view::npos, "error message is more than one line");
        check(!naive, "parse_csv rejected text the naive reader accepts");
        compare_in_pieces(text, nullptr, error.what());
        compare_in_batches(text, nullptr, error.what());
        compare_in_parts(text, nullptr);
        return 0;
    }
    compare_in_pieces(text, &table, {});
    compare_in_batches(text, &table, {});
    compare_in_parts(text, &table);
    check(encoding_ok, "parse_csv accepted invalid UTF-8 or a NUL byte");
    check(naive.has_value(), "parse_csv accepted text the naive reader rejects");
    check_table(table);
    compare_with_naive(table, *naive);
    return 0;
}
