// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/parts_reader.h"

#include "lexicon/reading/csv_table.h"
#include "lexicon/reading/record_lexer.h"
#include "lexicon/reading/text_check.h"
#include "lexicon/reading/text_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace lexicon {

namespace {

    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();

    // Thrown where the parts cannot give what the reading in order gives.
    struct give_up
    {
    };

    // Thrown where a part ends inside a quoted field: it did not end where a record ends, and the next
    // part did not start where one starts.
    struct ended_in_quotes
    {
    };

    // Counts the bytes a column_writer would write.
    struct counting_writer
    {
        std::size_t size = 0;

        void append(const char *, std::size_t n, const char *) { size += n; }

        void push_back(char) { ++size; }
    };

    // Writes one part's cells of a column into their place in the column's text, [size, limit), which
    // the count of the part measured.
    struct placed_writer
    {
        char *text;
        std::size_t size;
        std::size_t limit;

        void append(const char *p, std::size_t n, const char *end)
        {
            if (n == 0)
                return;
            if (n > limit - size)
                throw give_up {};
            constexpr std::size_t block = column_writer::block;
            char *out = text + size;
            // A short field is copied as one block, as column_writer does, but never past the part's
            // place: the next part's cells are being written there.
            if (n <= block && limit - size >= block && end - p >= static_cast<std::ptrdiff_t>(block))
                std::memcpy(out, p, block);
            else
                std::memcpy(out, p, n);
            size += n;
        }

        void push_back(char c)
        {
            if (size == limit)
                throw give_up {};
            text[size++] = c;
        }
    };

    // Carries a read that failed, or came back short, out past the parts: a fault of the file, not of its
    // text, which the reading in order would meet and report as well.
    struct read_failed
    {
        std::exception_ptr error;
    };

    // The source, its failed reads thrown as read_failed.
    text_source reads_that_fail_as_such(const text_source &source)
    {
        text_source out = source;
        out.read_at = [&source](std::size_t offset, char *into, std::size_t n) {
            try {
                return source.read_at(offset, into, n);
            } catch (const csv_error &) {
                throw read_failed {std::current_exception()};
            }
        };
        return out;
    }

    struct part
    {
        std::size_t begin;
        std::size_t end;
    };

    // The bytes of one part, read as a text of their own.
    text_source part_source(const text_source &whole, part range)
    {
        text_source source;
        source.size_hint = range.end - range.begin;
        // No message is made from a part, whose faults send the text to the reading in order: without
        // this, the window counted the line feeds of all it read, 8 % of a 110 MB start.
        source.line_feeds_before = [](std::size_t) {
            return std::size_t {0};
        };
        source.read_at = [&whole, range](std::size_t offset, char *out, std::size_t n) {
            n = std::min(n, range.end - range.begin - std::min(offset, range.end - range.begin));
            return n == 0 ? std::size_t {0} : whole.read_at(range.begin + offset, out, n);
        };
        return source;
    }

    // The header's names, and where the records after it start.
    std::pair<std::vector<std::string>, std::size_t> read_header_of(
        const text_source &source, std::string_view name, std::size_t piece)
    {
        text_window window = piecewise_window(source, piece);
        encoding_check encoding {window, name};
        window.before_read = [&encoding] {
            encoding.check_held();
        };
        record_lexer lexer {name, window, encoding};
        lexer.start();
        std::vector<std::string> names = lexer.read_header();
        const std::size_t body = lexer.offset_of(lexer.p);
        encoding.check_until(body);
        return {std::move(names), body};
    }

    // Where a part that should start near from starts: just after a line feed at or after from, and
    // where it can, after a line without quotes. A line feed inside a quoted value, where a part would
    // start, costs the part before a second count of both: 1 in 20 of the benchmarks' lines end inside
    // quotes, and read in seven parts, one of which started so, the window showed after 266 ms instead
    // of 220 (216 with this look). A line without a quote lies inside a value only where the value runs
    // over three lines or more. Looked for over 256 KiB at most, then the first line start; the end
    // where no line starts.
    std::size_t part_start_near(const text_source &source, std::size_t from, std::size_t size)
    {
        constexpr std::size_t look_at_most = std::size_t {256} << 10;
        std::vector<char> piece(std::size_t {1} << 16);
        std::size_t first_start = size;
        bool quote_in_line = true; // the line that holds from - 1 is not looked at whole
        for (std::size_t at = from - 1; at < size && at < from + look_at_most;) {
            const std::size_t got = source.read_at(at, piece.data(), std::min(piece.size(), size - at));
            if (got == 0)
                throw give_up {};
            for (std::size_t i = 0; i < got; ++i) {
                if (piece[i] == '"') {
                    quote_in_line = true;
                } else if (piece[i] == '\n') {
                    const std::size_t start = at + i + 1;
                    if (first_start == size)
                        first_start = start;
                    else if (!quote_in_line)
                        return start;
                    quote_in_line = false;
                }
            }
            at += got;
        }
        return first_start;
    }

    // Reads the records of one part into writers, as csv_table_builder reads those of a whole text,
    // calling record_read after each; with check, checks the part's encoding as it goes. Throws give_up,
    // or the fault met.
    template <typename Writer, typename RecordRead>
    void read_part(const text_source &whole, std::string_view name, part range, std::size_t piece, bool check,
        std::vector<Writer> &writers, RecordRead record_read)
    {
        const text_source source = part_source(whole, range);
        text_window window = piecewise_window(source, piece);
        encoding_check encoding {window, name, !check};
        if (check)
            window.before_read = [&encoding] {
                encoding.check_held();
            };
        record_lexer lexer {name, window, encoding};
        lexer.quoted_width = writers.size();
        window.advance(0);
        lexer.take_window();
        std::vector<std::size_t> at_record_start(writers.size());
        std::string extra;
        for (;;) {
            encoding.keep_ahead_of(lexer.offset_of(lexer.p));
            lexer.skip_blank_lines();
            if (lexer.p == lexer.end)
                break;
            for (std::size_t c = 0; c < writers.size(); ++c)
                at_record_start[c] = writers[c].size;
            std::pair<std::size_t, bool> fields;
            try {
                fields = lexer.read_whole(
                    [&] {
                        return lexer.read_record(writers, extra);
                    },
                    [&] {
                        for (std::size_t c = 0; c < writers.size(); ++c)
                            writers[c].size = at_record_start[c];
                    });
            } catch (const csv_error &) {
                if (lexer.ran_out_in_quotes)
                    throw ended_in_quotes {};
                throw;
            }
            if (fields.second)
                throw give_up {};
            record_read();
        }
        if (check)
            encoding.check_until(range.end - range.begin);
    }

    // Runs work(k) for each part k: the first on this thread, the others on threads of their own.
    // Passes on the first part's exception, in the parts' order.
    template <typename Work> void run_parts(std::size_t count, const Work &work)
    {
        std::vector<std::exception_ptr> errors(count);
        const auto run = [&](std::size_t k) {
            try {
                work(k);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        };
        {
            std::vector<joining_thread> threads(count - 1);
            for (std::size_t k = 1; k < count; ++k)
                threads[k - 1].thread = std::thread(run, k);
            run(0);
        }
        for (const std::exception_ptr &error : errors)
            if (error)
                std::rethrow_exception(error);
    }

    struct part_count
    {
        enum outcome { counted, ended_in_quotes, failed };

        outcome result = failed;
        std::size_t rows = 0;
        std::vector<std::size_t> bytes; ///< of each column
    };

    // Counts one part's rows and its columns' bytes, and checks it. A fault is kept, not thrown: where
    // the part started inside quotes, it is no fault of the text.
    part_count count_part(const text_source &source, std::string_view name, part range, std::size_t piece,
        std::size_t column_count)
    {
        part_count count;
        std::vector<counting_writer> writers(column_count);
        try {
            read_part(source, name, range, piece, true, writers, [&count] {
                ++count.rows;
            });
        } catch (const ended_in_quotes &) {
            count.result = part_count::ended_in_quotes;
            return count;
        } catch (const give_up &) {
            return count;
        } catch (const csv_error &) {
            return count;
        }
        count.result = part_count::counted;
        for (const counting_writer &writer : writers)
            count.bytes.push_back(writer.size);
        return count;
    }

    lexicon_table read_parts(
        const text_source &file, std::string_view name, unsigned parts, std::size_t piece)
    {
        const text_source source = reads_that_fail_as_such(file);
        const std::size_t size = source.size_hint;
        auto [names, body] = read_header_of(source, name, piece);
        const std::size_t column_count = names.size();
        std::vector<part> ranges;
        std::size_t begin = body;
        for (unsigned k = 1; k < parts && begin < size; ++k) {
            const std::size_t nominal = body + (size - body) / parts * k;
            if (nominal <= begin)
                continue;
            const std::size_t start = part_start_near(source, nominal, size);
            if (start >= size)
                break;
            ranges.push_back({begin, start});
            begin = start;
        }
        if (begin < size)
            ranges.push_back({begin, size});

        std::vector<part_count> counts(ranges.size());
        if (!ranges.empty())
            run_parts(ranges.size(), [&](std::size_t k) {
                counts[k] = count_part(source, name, ranges[k], piece, column_count);
            });
        // A part that ended inside a quoted field (a value of several lines) takes in the next, whose
        // count started inside it, and is counted again: a line feed in quotes where a part was to
        // start would otherwise send the whole text to the reading in order. Twice at most: a quote
        // left open runs to the end of the text, and counting ever longer parts on one thread would
        // take longer than reading in order.
        for (std::size_t k = 0, merged = 0; k < ranges.size();) {
            if (counts[k].result == part_count::counted) {
                ++k;
                merged = 0;
                continue;
            }
            if (counts[k].result == part_count::failed || k + 1 == ranges.size() || ++merged > 2)
                throw give_up {};
            ranges[k].end = ranges[k + 1].end;
            ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            counts.erase(counts.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            counts[k] = count_part(source, name, ranges[k], piece, column_count);
        }

        // Where each part's rows and cells go; the reading in order words the limits' errors.
        std::vector<std::size_t> first_row(ranges.size());
        std::vector<std::vector<std::size_t>> first_byte(
            ranges.size(), std::vector<std::size_t>(column_count));
        std::size_t rows = 0;
        std::vector<std::size_t> bytes(column_count);
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            first_row[k] = rows;
            rows += counts[k].rows;
            for (std::size_t c = 0; c < column_count; ++c) {
                first_byte[k][c] = bytes[c];
                bytes[c] += counts[k].bytes[c];
            }
        }
        if (rows >= max_offset || std::any_of(bytes.begin(), bytes.end(), [](std::size_t b) {
                return b > max_offset;
            }))
            throw give_up {};

        lexicon_table table;
        table.columns = unique_names(std::move(names));
        table.cells.resize(column_count);
        table.row_count = rows;
        for (std::size_t c = 0; c < column_count; ++c) {
            table.cells[c].text.resize_for_overwrite(bytes[c]);
            table.cells[c].ends.resize(rows);
        }
        if (!ranges.empty())
            run_parts(ranges.size(), [&](std::size_t k) {
                std::vector<placed_writer> writers;
                for (std::size_t c = 0; c < column_count; ++c)
                    writers.push_back({table.cells[c].text.data(), first_byte[k][c],
                        first_byte[k][c] + counts[k].bytes[c]});
                std::size_t row = first_row[k];
                const std::size_t row_end = row + counts[k].rows;
                read_part(source, name, ranges[k], piece, false, writers, [&] {
                    if (row == row_end)
                        throw give_up {};
                    for (std::size_t c = 0; c < column_count; ++c)
                        table.cells[c].ends[row] = static_cast<std::uint32_t>(writers[c].size);
                    ++row;
                });
                // A text that changed between the passes; the reading in order tells.
                if (row != row_end)
                    throw give_up {};
                for (const placed_writer &writer : writers)
                    if (writer.size != writer.limit)
                        throw give_up {};
            });
        return table;
    }

} // namespace

unsigned parts_for(std::size_t size)
{
    const std::size_t threads = std::min(std::thread::hardware_concurrency(), 8u);
    return static_cast<unsigned>(std::max<std::size_t>(std::min(size / part_min, threads), 1));
}

std::optional<lexicon_table> read_in_parts(
    const text_source &source, std::string_view name, unsigned parts, std::size_t piece)
{
    try {
        return read_parts(source, name, std::max(parts, 1u), piece);
    } catch (const give_up &) {
    } catch (const csv_error &) {
    } catch (const std::system_error &) {
        // No thread to be had.
    } catch (const read_failed &failed) {
        std::rethrow_exception(failed.error);
    }
    return std::nullopt;
}

} // namespace lexicon
