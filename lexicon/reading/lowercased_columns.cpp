// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/lowercased_columns.h"

#include "lexicon/base/byte_scan.h"
#include "lexicon/base/huge_pages.h"
#include "lexicon/base/unicode_text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace lexicon {

namespace {

    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();

    // Lowercasing is context-free for every code point below table_end but capital sigma, so those can
    // be mapped one by one, in place where the length holds; ICU, one cell at a time, costs more than
    // the whole column's letters. The mapping comes from to_lowercase itself, looked up the first time a
    // code point is met: filling the whole table up front took 5 of the 18 million instructions of a
    // search of the real lexicon, whose files hold a few dozen of these code points. An entry is 0 until
    // it has been looked up, and left_to_icu where the table cannot map it (capital sigma, and
    // U+0130, which becomes two code points). Threads that lowercase columns at once may look one up twice;
    // both write the same value.
    constexpr char32_t table_end = 0x2100;
    constexpr char32_t left_to_icu = 0xFFFFFFFF;

    using lowercase_table = std::array<std::atomic<char32_t>, table_end>;

    lowercase_table &the_lowercase_table()
    {
        static lowercase_table table {};
        return table;
    }

    char32_t lowercase_of(char32_t cp)
    {
        const std::string lower = to_lowercase(utf8_of(cp));
        if (cp == 0x3A3 || code_point_count(lower) != 1 || lower.size() > 3)
            return left_to_icu;
        return lower.size() == 1 ? char32_t {static_cast<unsigned char>(lower[0])}
                                 : decode_utf8(lower.data()).value;
    }

    // Out of line, so that the table's hits stay inline in the loops: inlined, the look-up kept them
    // out of line, and a 110 MB load took 17 million more instructions.
    [[gnu::noinline]] char32_t look_up_lowercase(lowercase_table &table, char32_t cp)
    {
        const char32_t lower = lowercase_of(cp);
        table[cp].store(lower, std::memory_order_relaxed);
        return lower;
    }

    // The lowercase of c where the table gives one of the same UTF-8 length, else 0.
    char32_t same_length_lowercase(lowercase_table &table, code_point c)
    {
        if (c.value >= table_end)
            return 0;
        char32_t lower = table[c.value].load(std::memory_order_relaxed);
        if (lower == 0)
            lower = look_up_lowercase(table, c.value);
        return lower != left_to_icu && utf8_length(lower) == c.length ? lower : 0;
    }

    // Offset of the first ASCII capital or non-ASCII byte in [p, p + n), or n: the bytes lowercasing
    // might change.
    std::size_t capital_or_non_ascii_offset(const char *p, std::size_t n)
    {
        std::size_t i = 0;
#if defined(__SSE2__)
        // A byte that is not ASCII is no capital, and shows in the sign mask instead.
        for (; i + 16 <= n; i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            if (const auto hits =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(chunk, ascii_capitals(chunk)))))
                return i + static_cast<std::size_t>(std::countr_zero(hits));
        }
#endif
        for (; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(p[i]);
            if (byte >= 0x80 || (byte >= 'A' && byte <= 'Z'))
                break;
        }
        return i;
    }

    constexpr std::size_t ascii_block = 16;

    void lowercase_ascii_letters_copy(const char *in, char *out, std::size_t n)
    {
        std::memcpy(out, in, n);
        lowercase_ascii_letters(out, n);
    }

    // Copies the ascii_block bytes at in to out with the ASCII letters lowercased, and returns how many
    // of them come before the first byte that is not ASCII (all of them where there is none).
    std::size_t lowercase_ascii_block(const char *in, char *out)
    {
#if defined(__SSE2__)
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), lowercase_ascii_chunk(chunk));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(chunk));
        return high ? static_cast<std::size_t>(std::countr_zero(high)) : ascii_block;
#else
        lowercase_ascii_letters_copy(in, out, ascii_block);
        return non_ascii_offset(in, ascii_block);
#endif
    }

    // Offset of the first byte of text that lowercasing changes, or npos: one pass, since most columns
    // (the meanings, mostly) are lowercase already and need no copy.
    std::size_t first_change(std::string_view text, lowercase_table &table)
    {
        for (std::size_t i = 0;
             (i += capital_or_non_ascii_offset(text.data() + i, text.size() - i)) < text.size();) {
            if (!(static_cast<unsigned char>(text[i]) & 0x80))
                return i;
            const code_point c = decode_utf8(text.data() + i);
            if (same_length_lowercase(table, c) != c.value)
                return i;
            i += c.length;
        }
        return std::string_view::npos;
    }

    std::string column_label(std::size_t column_number)
    {
        return "column " + std::to_string(column_number);
    }

    // Builds a column's lowercased copy from the first byte that changes. Runs of ASCII are copied and
    // lowercased a block at a time and other code points mapped one by one; a cell that holds a code
    // point the table leaves to to_lowercase is rewound and lowercased whole. Row ends of their own are
    // kept only from the first such cell that changes its length.
    struct column_lowercaser
    {
        const column_cells &cells;
        std::size_t column_number;
        lowercase_table &table;
        byte_buffer out;
        row_ends out_ends;
        std::size_t in = 0; ///< next byte of cells.text to lowercase
        std::size_t at = 0; ///< where it goes in out
        std::size_t ends_done = 0; ///< rows whose end out_ends holds, once it is in use

        void check_size(std::size_t size) const
        {
            if (size > max_offset)
                throw std::length_error(
                    column_label(column_number) + " is too large (more than 4 GiB of text)");
        }

        // Room for the rest of the text at the current shift, plus a block of slack.
        void make_room(std::size_t extra)
        {
            const std::size_t needed = at + (cells.text.size() - in) + extra;
            if (out.size() < needed)
                out.resize_for_overwrite(needed + needed / 32);
        }

        void fill_ends_before(std::size_t row)
        {
            for (; ends_done < row; ++ends_done)
                out_ends[ends_done] = static_cast<std::uint32_t>(cells.ends[ends_done] - in + at);
        }

        void lowercase_whole_cell()
        {
            const auto row = static_cast<std::size_t>(
                std::upper_bound(cells.ends.begin(), cells.ends.end(), in) - cells.ends.begin());
            const std::size_t cell_start = row == 0 ? 0 : cells.ends[row - 1];
            at -= in - cell_start;
            in = cell_start;
            if (!out_ends.empty())
                fill_ends_before(row);
            std::string lower;
            try {
                lower = to_lowercase(std::string_view(cells.text).substr(in, cells.ends[row] - in));
            } catch (const std::length_error &) {
                throw std::length_error(
                    "a cell of " + column_label(column_number) + " is too large to lowercase");
            }
            const std::size_t cell_end = cells.ends[row];
            if (out_ends.empty() && at + lower.size() != cell_end) {
                out_ends.assign(cells.ends.begin(), cells.ends.end());
                ends_done = row;
            }
            in = cell_end;
            make_room(lower.size() + ascii_block);
            std::memcpy(out.data() + at, lower.data(), lower.size());
            at += lower.size();
            check_size(at);
            if (!out_ends.empty())
                out_ends[ends_done++] = static_cast<std::uint32_t>(at);
        }

        void lowercase_from(std::size_t first)
        {
            out.reserve(cells.text.size() + cells.text.size() / 32 + 64);
            prepare_buffer(out.data(), out.capacity(), cells.text.size());
            make_room(ascii_block);
            std::memcpy(out.data(), cells.text.data(), first);
            in = at = first;
            const char *text = cells.text.data();
            const std::size_t size = cells.text.size();
            // A block at a time, stored whole even when a code point that is not ASCII cuts it short: the
            // forms columns hold one every few bytes, where a call per run would cost more than the bytes.
            while (in < size) {
                if (size - in >= ascii_block) {
                    const std::size_t run = lowercase_ascii_block(text + in, out.data() + at);
                    in += run;
                    at += run;
                    if (run == ascii_block)
                        continue;
                } else if (!(static_cast<unsigned char>(text[in]) & 0x80)) {
                    lowercase_ascii_letters_copy(text + in, out.data() + at, 1);
                    ++in;
                    ++at;
                    continue;
                }
                const code_point c = decode_utf8(text + in);
                if (const char32_t lower = same_length_lowercase(table, c)) {
                    put_utf8(out.data() + at, lower);
                    in += c.length;
                    at += c.length;
                    continue;
                }
                lowercase_whole_cell();
            }
            check_size(at);
            if (!out_ends.empty())
                fill_ends_before(cells.ends.size());
            out.resize_for_overwrite(at);
        }
    };

} // namespace

void lowercase_column(column_cells &cells, std::size_t column_number)
{
    lowercase_table &table = the_lowercase_table();
    const std::size_t first = first_change(cells.text, table);
    if (first == std::string_view::npos) {
        // The text is its own lowercased form: an earlier form of the column (its cells without their
        // marks) must not stay in its place.
        cells.lowercased = {};
        cells.lowercased_ends.clear();
        return;
    }
    column_lowercaser lowercaser {cells, column_number, table, {}, {}};
    lowercaser.lowercase_from(first);
    cells.lowercased = std::move(lowercaser.out);
    cells.lowercased_ends = std::move(lowercaser.out_ends);
}

void lowercase_columns(lexicon_table &table, unsigned threads, const column_choice &chosen)
{
    std::vector<std::size_t> order;
    for (std::size_t c = 0; c < table.cells.size(); ++c)
        if (!chosen || chosen(table.columns, c))
            order.push_back(c);
    const std::size_t count = order.size();
    if (threads <= 1 || count <= 1) {
        for (const std::size_t c : order)
            lowercase_column(table.cells[c], c + 1);
        return;
    }
    // The largest columns first, so that the threads end at about the same time.
    std::stable_sort(order.begin(), order.end(), [&table](std::size_t a, std::size_t b) {
        return table.cells[a].text.size() > table.cells[b].text.size();
    });
    std::atomic<std::size_t> next {0};
    std::vector<std::exception_ptr> errors(table.cells.size());
    const auto lowercase_the_next = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            const std::size_t c = order[i];
            try {
                lowercase_column(table.cells[c], c + 1);
            } catch (...) {
                errors[c] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(lowercase_the_next);
        } catch (const std::system_error &) {
            break; // the threads there are do the work
        }
    }
    lowercase_the_next();
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace lexicon
