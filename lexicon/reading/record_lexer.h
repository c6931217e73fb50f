// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/byte_buffer.h"
#include "lexicon/base/byte_scan.h"
#include "lexicon/reading/text_check.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The record lexer: fields (RFC 4180 quoting), line ends, blank lines and the header, read from a
// window of the text.
namespace lexicon {

#if defined(__SSE2__)
// All ones in each byte of chunk that ends an unquoted field (',', '\n' or '\r'), zero in the others.
inline __m128i field_stops(__m128i chunk)
{
    return _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(',')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')));
}
#endif

// The first ',', '\n' or '\r' in [p, end), or end, several bytes at a time: for the last bytes of a
// window, which stop_finder's blocks would overrun, and where there are no vector compares.
inline const char *find_unquoted_stop(const char *p, const char *end)
{
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(field_stops(chunk))))
            return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t hits =
                bytes_equal(word, ',') | bytes_equal(word, '\n') | bytes_equal(word, '\r');
            if (hits)
                return p + std::countr_zero(hits) / 8;
            p += 8;
        }
    }
    while (p < end && *p != ',' && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// The first byte in [p, end) that is not a line feed, or end, 16 bytes at a time where there are
// vector compares: a run of blank lines otherwise took as long as the same bytes of fields.
inline const char *skip_line_feeds(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i line_feed = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const auto others =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_feed))) & 0xFFFF;
        if (others)
            return p + std::countr_zero(others);
        p += 16;
    }
#endif
    while (p < end && *p == '\n')
        ++p;
    return p;
}

// Finds the ends of unquoted fields from a bit mask of the stops in 64 bytes at a time: most fields
// are a few bytes long, so one block's mask serves several of them, where a search per field would
// load and compare the same bytes again.
struct stop_finder
{
    const char *block = nullptr;
    std::uint64_t stops = 0; ///< bit i set where block[i] is ',', '\n' or '\r'

    // The first ',', '\n' or '\r' in [p, end), or end, as find_unquoted_stop.
    const char *next(const char *p, const char *end)
    {
#if defined(__SSE2__)
        for (;;) {
            auto offset = static_cast<std::size_t>(
                reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(block));
            if (offset >= 64) {
                if (end - p < 64)
                    return find_unquoted_stop(p, end);
                load(p);
                offset = 0;
            }
            if (const std::uint64_t ahead = stops >> offset)
                return p + std::countr_zero(ahead);
            p = block + 64;
        }
#else
        return find_unquoted_stop(p, end);
#endif
    }

#if defined(__SSE2__)
    void load(const char *p)
    {
        block = p;
        stops = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
            stops |= std::uint64_t {static_cast<std::uint16_t>(_mm_movemask_epi8(field_stops(chunk)))}
                << (16 * i);
        }
    }
#endif
};

// Appends to one column's text. Most fields are a few bytes long, and std::string::append, out of
// line, cost more than the copy itself; so the room is made ahead of the writes and a short field is
// copied as one block. A block of 32 bytes holds most meanings: a 110 MB load takes 150 ms so, 166 ms
// with those left to memcpy, 157 ms with blocks of 64. finish() cuts the text to what was written.
struct column_writer
{
    byte_buffer *text;
    std::size_t size = 0;

    static constexpr std::size_t block = 32;

    [[gnu::noinline]] void make_room(std::size_t n)
    {
        // Growing keeps the bytes before the size, so it is set to what has been written first.
        text->resize_for_overwrite(size);
        text->resize_for_overwrite(std::max(size + n + block, text->capacity()));
    }

    // Copies [p, p + n); end is where the readable input ends, which the block copy must not pass.
    void append(const char *p, std::size_t n, const char *end)
    {
        if (text->size() - size < n + block)
            make_room(n);
        char *out = text->data() + size;
        if (n <= block && end - p >= static_cast<std::ptrdiff_t>(block))
            std::memcpy(out, p, block);
        else
            std::memcpy(out, p, n);
        size += n;
    }

    void push_back(char c)
    {
        if (text->size() - size < 1 + block)
            make_room(1);
        text->data()[size++] = c;
    }

    void finish() const { text->resize_for_overwrite(size); }
};

// The header's and the extra fields' text, through the same interface as a column_writer.
struct string_writer
{
    std::string *text;

    void append(const char *p, std::size_t n, const char *) { text->append(p, n); }

    void push_back(char c) { text->push_back(c); }
};

// Thrown where a quoted field runs past the window of a text read in pieces: the record is read
// again once the window holds more.
struct need_more
{
};

// A quoted field of the record being read, by its offsets in the text: where a later fault follows
// one that spans lines, the message says where it opened.
struct quoted_field
{
    std::size_t field; ///< numbered from 1
    std::size_t open; ///< its opening quote
    std::size_t close; ///< its closing quote
};

// Reads a text's records field by field into writers, a window at a time (see text_window).
struct record_lexer
{
    std::string_view name;
    text_window &window;
    encoding_check &encoding;
    const char *begin = nullptr;
    const char *end = nullptr;
    const char *p = nullptr;
    stop_finder stops {};
    bool in_header = false;
    std::vector<quoted_field> quoted {}; ///< the record's quoted fields
    std::size_t quoted_width = std::numeric_limits<std::size_t>::max(); ///< the header's width
    const char *record_start = nullptr; ///< where the record read last starts
    /// Set where a quoted field ran on to the end of the text: a reader of part of a text then knows
    /// that the part ended inside quotes, which a later part may close.
    bool ran_out_in_quotes = false;

    std::size_t offset_of(const char *where) const
    {
        return window.base + static_cast<std::size_t>(where - begin);
    }

    std::size_t line_of(const char *where) const { return encoding.line_of(offset_of(where)); }

    void take_window();

    // Reads the first piece, and leaves p on the header past a byte-order mark and blank lines; fails
    // where there is no header.
    void start();

    // Moves the window on from p, which it keeps; false at the end of the text.
    bool advance_from_p();

    // Runs read on the record at p until the window holds it whole: where a quoted field runs past the
    // window, undo() drops what read wrote, and the window reads on from the record's start.
    template <typename Read, typename Undo> auto read_whole(Read read, Undo undo)
    {
        for (;;) {
            record_start = p;
            try {
                return read();
            } catch (const need_more &) {
                undo();
                p = record_start;
                advance_from_p();
            }
        }
    }

    // LF or CRLF ends a line. A CR not followed by LF is an ordinary character in a field: a stray
    // one pasted into a meaning stays as it was, and counting only LF keeps line numbers in messages
    // the ones editors and grep show. A file whose lines end in CR alone (classic Mac OS) is refused
    // at its header, where such a CR cannot be part of a name, rather than read as one long line or
    // with its lines guessed; see fail_lone_cr. A CR at the very end of the text is taken as a CRLF
    // whose LF was cut off. (A window that is not the end of the text ends in LF, so p + 1 == end is
    // the end of the text.)
    bool at_line_end() const { return *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] == '\n')); }

    void skip_line_end()
    {
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }

    void skip_blank_lines()
    {
        for (;;) {
            const char *q = p;
            for (;;) {
                q = skip_line_feeds(q, end);
                if (q < end && *q == '\r' && (q + 1 == end || q[1] == '\n'))
                    q += q + 1 == end ? 1 : 2;
                else
                    break;
            }
            p = q;
            if (p < end || !advance_from_p())
                return;
        }
    }

    [[noreturn]] void fail_lone_cr() const;

    // Where the record read last (from record_start to p) holds a CR outside quotes that no LF follows,
    // the note that says so: a file half converted from classic Mac line ends has data lines that run
    // together, which the header alone does not show.
    std::string lone_cr_note() const;

    // Where the record's fault in field fault_field (0 for the record as a whole) follows a quoted
    // field that spans lines, where that field opened: a quote left open takes the text up to the
    // next quote for its own, and the fault shows only there, lines later.
    std::string spanning_note(std::size_t fault_field) const;

    // Appends the field that starts at p to out and leaves p on the ',' or line end after it, or at end.
    template <typename Writer> void read_field(Writer &out, std::size_t field_number)
    {
        if (p < end && *p == '"') {
            read_quoted_field(out, field_number);
            return;
        }
        const char *start = p;
        p = stops.next(p, end);
        while (p < end && *p == '\r' && !at_line_end()) {
            if (in_header)
                fail_lone_cr();
            p = stops.next(p + 1, end);
        }
        out.append(start, static_cast<std::size_t>(p - start), end);
    }

    // Out of line, so that the rarer quoted path and its errors leave the unquoted one lean.
    template <typename Writer> [[gnu::noinline]] void read_quoted_field(Writer &out, std::size_t field_number)
    {
        const char *open = p++;
        for (;;) {
            const auto *quote =
                static_cast<const char *>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
            if (!quote && !window.at_end)
                throw need_more {};
            if (!quote) {
                ran_out_in_quotes = true;
                throw_csv_error(name, line_of(end - 1),
                    "unterminated quoted field (opened on line " + std::to_string(line_of(open)) + ")");
            }
            out.append(p, static_cast<std::size_t>(quote - p), end);
            p = quote + 1;
            if (p < end && *p == '"') {
                out.push_back('"');
                ++p;
                continue;
            }
            break;
        }
        // Fields beyond the header's share one entry, the latest, so that a record of endless empty
        // extras costs no memory here.
        const quoted_field field {field_number, offset_of(open), offset_of(p - 1)};
        if (field_number > quoted_width && !quoted.empty() && quoted.back().field > quoted_width)
            quoted.back() = field;
        else
            quoted.push_back(field);
        if (p < end && *p != ',' && !at_line_end()) {
            if (in_header && *p == '\r')
                fail_lone_cr();
            throw_csv_error(name, line_of(p),
                "text after the closing quote of field " + std::to_string(field_number)
                    + spanning_note(field_number));
        }
    }

    // The header's names as written.
    std::vector<std::string> read_header();

    // Reads one record's fields into the writers and leaves p after its line end. Returns the number
    // of fields and whether one beyond the header's holds text.
    template <typename Writer>
    std::pair<std::size_t, bool> read_record(std::vector<Writer> &writers, std::string &extra)
    {
        const std::size_t column_count = writers.size();
        std::size_t field = 0;
        bool extra_has_text = false;
        quoted.clear();
        for (;; ++field) {
            if (field < column_count) {
                read_field(writers[field], field + 1);
            } else {
                extra.clear();
                string_writer out {&extra};
                read_field(out, field + 1);
                extra_has_text |= !extra.empty();
            }
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            break;
        }
        skip_line_end();
        return {field + 1, extra_has_text};
    }
};

} // namespace lexicon
