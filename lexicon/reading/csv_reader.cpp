// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"

#include "lexicon/base/huge_pages.h"
#include "lexicon/base/unicode_text.h"
#include "lexicon/reading/lowercased_columns.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexicon {

namespace {

    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();
    constexpr std::size_t two_thread_min = std::size_t {8} << 20;
    // A pipe or device has no size to stop at; a lexicon that large would take several times as much
    // memory as a table, and a regular file of it is read with its size known.
    constexpr std::size_t stream_limit = std::size_t {4} << 30;
    // How long a pipe or device may keep the reader waiting for its next bytes: a writer that has not
    // started in that time is not coming, and the program must not hang before it has a window.
    constexpr int stream_wait_seconds = 10;

    [[noreturn]] void fail(std::string_view name, const std::string &what)
    {
        throw csv_error(std::string(name) + ": " + what);
    }

    [[noreturn]] void fail(std::string_view name, std::size_t line, const std::string &what)
    {
        throw csv_error(std::string(name) + ":" + std::to_string(line) + ": " + what);
    }

    // A pipe or device that is given up on before its end: past stream_limit, or silent for
    // stream_wait_seconds. Where the text already holds a fault, that fault is the answer.
    struct stream_given_up : csv_error
    {
        using csv_error::csv_error;
    };

    constexpr std::uint64_t byte_ones = 0x0101010101010101ULL;
    constexpr std::uint64_t byte_highs = 0x8080808080808080ULL;

    // High bit set in each byte of word equal to b. Borrows can only mark bytes above a true match, so the
    // lowest mark is always exact.
    std::uint64_t bytes_equal(std::uint64_t word, unsigned char b)
    {
        const std::uint64_t v = word ^ (byte_ones * b);
        return (v - byte_ones) & ~v & byte_highs;
    }

    // The first ',', '\n' or '\r' in [p, end), or end, several bytes at a time: for the last bytes of a
    // window, which stop_finder's blocks would overrun, and where there are no vector compares.
    const char *find_unquoted_stop(const char *p, const char *end)
    {
#if defined(__SSE2__)
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i line_feed = _mm_set1_epi8('\n');
        const __m128i carriage_return = _mm_set1_epi8('\r');
        while (end - p >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i hits =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, comma), _mm_cmpeq_epi8(chunk, line_feed)),
                    _mm_cmpeq_epi8(chunk, carriage_return));
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)))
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
    const char *skip_line_feeds(const char *p, const char *end)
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
            const __m128i comma = _mm_set1_epi8(',');
            const __m128i line_feed = _mm_set1_epi8('\n');
            const __m128i carriage_return = _mm_set1_epi8('\r');
            block = p;
            stops = 0;
            for (int i = 0; i < 4; ++i) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
                const __m128i hits =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, comma), _mm_cmpeq_epi8(chunk, line_feed)),
                        _mm_cmpeq_epi8(chunk, carriage_return));
                stops |= std::uint64_t {static_cast<std::uint16_t>(_mm_movemask_epi8(hits))} << (16 * i);
            }
        }
#endif
    };

    // Column names as written, except that an empty one becomes "Column N" and a repeat gets " (2)",
    // " (3)"... A generated name never takes a name written elsewhere in the header, so no column hides
    // another and every name that was unique as written stays as written.
    std::vector<std::string> unique_names(std::vector<std::string> written)
    {
        const std::unordered_set<std::string> reserved(written.begin(), written.end());
        std::unordered_set<std::string> used;
        for (std::size_t i = 0; i < written.size(); ++i) {
            std::string &name = written[i];
            if (!name.empty() && used.insert(name).second)
                continue;
            const std::string base = name.empty() ? "Column " + std::to_string(i + 1) : name;
            std::string candidate = base;
            for (std::size_t k = 2; used.contains(candidate) || reserved.contains(candidate); ++k)
                candidate = base + " (" + std::to_string(k) + ")";
            used.insert(candidate);
            name = std::move(candidate);
        }
        return written;
    }

    // The text the parser sees: all of it at once, or a file read a piece at a time into one buffer that
    // stays in the cache, so that a large file is neither copied whole into fresh memory (its pages
    // faulted in and zeroed first) nor read back from memory by each pass. A window of a text read in
    // pieces ends after its last line feed: a record can then run past it only inside a quoted field.
    struct text_window
    {
        /// read_at(offset, out, n): at most n bytes of the text from offset into out; 0 at its end
        std::function<std::size_t(std::size_t, char *, std::size_t)> read_at;
        /// Line feeds in the whole text before an offset, for messages; where the source cannot read
        /// them again (a pipe), empty, and the window counts those of the bytes it drops instead.
        std::function<std::size_t(std::size_t)> count_line_feeds;
        std::size_t dropped_line_feeds = 0;
        std::size_t piece = 0; ///< bytes asked of read_at at a time
        std::unique_ptr<char[]> buffer;
        std::size_t capacity = 0;
        const char *data = nullptr;
        std::size_t base = 0; ///< offset in the text of data[0]
        std::size_t size = 0; ///< bytes held in data
        std::size_t end = 0; ///< where the parser's view of data ends
        bool at_end = true; ///< data holds the rest of the text
        bool whole_lines = true; ///< advance reads on to a line feed; else one piece at a time
        /// Called before each read, to check what is held: a fault of the text then ends the read
        /// there, even within a line that runs on for gigabytes, or for ever.
        std::function<void()> before_read;

        std::size_t line_feeds_before(std::size_t at) const
        {
            if (count_line_feeds)
                return count_line_feeds(at);
            // Messages name places in the window, never before it.
            const std::size_t in_window = at > base ? std::min(at - base, size) : 0;
            return dropped_line_feeds + static_cast<std::size_t>(std::count(data, data + in_window, '\n'));
        }

        void grow(std::size_t needed)
        {
            capacity = std::max({needed, 2 * capacity, 2 * piece});
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            // Only what the next reads fill is made resident: readied whole, the 2 MiB buffer of a
            // 200 kB file had all its pages zeroed.
            prepare_buffer(grown.get(), capacity, std::max(needed, piece));
            if (size > 0)
                std::memcpy(grown.get(), buffer.get(), size);
            buffer = std::move(grown);
            data = buffer.get();
        }

        // Drops the bytes before keep and reads on, until the new bytes hold a line feed or the text ends
        // (or, without whole_lines, for one piece). When nothing before keep is dropped, as many bytes as
        // are held are read first, so that a quoted field longer than a piece is parsed again a
        // logarithmic number of times, not once a piece. Returns false when the text had already ended.
        bool advance(std::size_t keep)
        {
            if (at_end)
                return false;
            if (keep > 0) {
                if (!count_line_feeds)
                    dropped_line_feeds +=
                        static_cast<std::size_t>(std::count(buffer.get(), buffer.get() + keep, '\n'));
                std::memmove(buffer.get(), buffer.get() + keep, size - keep);
                base += keep;
                size -= keep;
            }
            const std::size_t wanted = keep == 0 ? std::max(size, piece) : piece;
            std::size_t fresh = 0;
            for (;;) {
                if (before_read)
                    before_read();
                if (capacity - size < piece)
                    grow(size + piece);
                const std::size_t got =
                    read_at(base + size, buffer.get() + size, std::min(piece, capacity - size));
                if (got == 0) {
                    at_end = true;
                    end = size;
                    return true;
                }
                const char *line_feed = static_cast<const char *>(::memrchr(buffer.get() + size, '\n', got));
                size += got;
                fresh += got;
                if (!whole_lines) {
                    end = size;
                    return true;
                }
                if (line_feed && fresh >= wanted) {
                    end = static_cast<std::size_t>(line_feed - buffer.get()) + 1;
                    return true;
                }
                if (line_feed)
                    end = static_cast<std::size_t>(line_feed - buffer.get()) + 1;
            }
        }
    };

    // Line feeds in text before an offset, for the messages about a text held in memory.
    std::function<std::size_t(std::size_t)> line_feeds_counter(std::string_view text)
    {
        return [text](std::size_t at) {
            return static_cast<std::size_t>(
                std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        };
    }

    text_window whole_text_window(std::string_view text)
    {
        text_window window;
        window.count_line_feeds = line_feeds_counter(text);
        window.data = text.data();
        window.size = window.end = text.size();
        return window;
    }

    // Where a text read in pieces comes from; see text_window.
    struct text_source
    {
        std::function<std::size_t(std::size_t, char *, std::size_t)> read_at;
        std::function<std::size_t(std::size_t)> line_feeds_before; ///< empty where it cannot be read again
        std::size_t size_hint = 0; ///< the text's size, as far as it is known beforehand
    };

    // A window that has read nothing yet; advance(0) reads the first piece.
    text_window piecewise_window(const text_source &source, std::size_t piece)
    {
        text_window window;
        window.read_at = source.read_at;
        window.count_line_feeds = source.line_feeds_before;
        // A text of known size is read in at most one piece more than it holds: the last read finds
        // its end. A buffer of twice the usual piece cost a 200 kB file more page faults than its parse.
        if (source.size_hint > 0)
            piece = std::min(piece, source.size_hint + 1);
        window.piece = std::max<std::size_t>(piece, 1);
        window.at_end = false;
        window.grow(0);
        return window;
    }

    // Bytes of text before a UTF-8 sequence that its end may have cut short, the rest of which is still
    // to be read.
    std::size_t before_a_cut_sequence(std::string_view text)
    {
        const std::size_t n = text.size();
        for (std::size_t back = 1; back <= std::min<std::size_t>(3, n); ++back) {
            const char byte = text[n - back];
            if (!is_utf8_continuation(byte))
                return static_cast<unsigned char>(byte) >= 0xC0 && utf8_sequence_length(byte) > back
                    ? n - back
                    : n;
        }
        return n;
    }

    // Checks the text for invalid UTF-8 and NUL bytes a stretch at a time, a little ahead of the parse,
    // so that the parse reads bytes still in the cache. The first fault in the text is the one reported,
    // whatever the parse has met before it.
    struct encoding_check
    {
        const text_window &window;
        std::string_view name;
        bool elsewhere = false; ///< the text is checked on another thread, and this check does nothing
        std::size_t checked = 0; ///< every byte of the text before it is well-formed and not NUL

        static constexpr std::size_t stretch = std::size_t {128} << 10;

        std::size_t line_of(std::size_t at) const { return 1 + window.line_feeds_before(at); }

        // Checks the text up to until, or as far as the window holds it.
        void check_until(std::size_t until)
        {
            if (elsewhere)
                return;
            const std::string_view text(window.data, window.size);
            until = std::min(until - window.base, window.at_end ? text.size() : before_a_cut_sequence(text));
            std::size_t from = checked - window.base;
            if (from >= until)
                return;
            const auto *nul = static_cast<const char *>(std::memchr(text.data() + from, '\0', until - from));
            const std::size_t nul_at = nul ? static_cast<std::size_t>(nul - text.data()) : until;
            const std::size_t invalid_at = find_invalid_utf8(text, from, nul_at);
            checked = window.base + from;
            if (invalid_at != std::string_view::npos) {
                const std::size_t at = window.base + invalid_at;
                const bool utf16_mark =
                    at == 0 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"));
                fail(name, line_of(at),
                    "invalid UTF-8 at byte " + std::to_string(at + 1)
                        + (utf16_mark ? " (the file starts with a UTF-16 byte-order mark; it must be UTF-8)"
                                      : ""));
            }
            // Cutting the text at a NUL would silently drop the rest; a NUL mostly means UTF-16.
            if (nul) {
                const std::size_t at = window.base + nul_at;
                fail(name, line_of(at),
                    "NUL byte at byte " + std::to_string(at + 1) + " (is the file UTF-16? it must be UTF-8)");
            }
        }

        void check_window() { check_until(window.base + window.end); }

        void check_held() { check_until(window.base + window.size); }

        // What a check that reads on by itself can drop of the window: all it has checked but the last
        // cache line, so that the next piece lands just past it. Read into the same offset within a page
        // as the file's, the pieces took the kernel's copy a good deal longer (here, 40 ms more for a
        // 100 MB file).
        std::size_t checked_to_drop() const
        {
            const std::size_t done = checked - window.base;
            return done - std::min<std::size_t>(done, 64);
        }

        // Keeps the check a stretch ahead of offset.
        void keep_ahead_of(std::size_t offset)
        {
            if (offset + stretch / 2 > checked)
                check_until(std::max(offset, checked) + stretch);
        }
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

    // Rows handed to a reader a batch at a time, in the same memory, rather than kept: a search that
    // keeps only the rows it finds then never makes the whole table resident.
    struct batching
    {
        std::size_t bytes; ///< a batch ends after the record that passes this many bytes of text
        std::function<void(LexiconTable &)> on_batch;
        /// Returns once the text before an offset has been checked, or throws the fault found in it:
        /// the batch's reader may count on well-formed UTF-8.
        std::function<void(std::size_t)> checked_up_to;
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

    // A thread that is waited for where it goes out of scope.
    struct joining_thread
    {
        std::thread thread;

        void join()
        {
            if (thread.joinable())
                thread.join();
        }

        ~joining_thread() { join(); }
    };

    struct csv_parser
    {
        std::string_view name;
        text_window &window;
        encoding_check &encoding;
        std::size_t size_hint; ///< the text's size, where it is known beforehand, else 0
        const char *begin = nullptr;
        const char *end = nullptr;
        const char *p = nullptr;
        stop_finder stops {};
        bool in_header = false;
        std::vector<quoted_field> quoted {}; ///< the record's quoted fields
        std::size_t quoted_width = std::numeric_limits<std::size_t>::max(); ///< the header's width
        /// Where set, the rows are handed over a batch at a time and their memory reused; see batching.
        const batching *batches = nullptr;

        std::size_t offset_of(const char *where) const
        {
            return window.base + static_cast<std::size_t>(where - begin);
        }

        std::size_t line_of(const char *where) const { return encoding.line_of(offset_of(where)); }

        void take_window()
        {
            begin = window.data;
            end = begin + window.end;
            p = begin;
            stops = {};
        }

        // Moves the window on from p, which it keeps; false at the end of the text.
        bool advance_from_p()
        {
            encoding.check_window();
            if (!window.advance(static_cast<std::size_t>(p - begin)))
                return false;
            take_window();
            return true;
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

        [[noreturn]] void fail_lone_cr() const
        {
            fail(name, line_of(p),
                "a lone CR (a classic Mac line end) in the header line; only LF and CRLF end a line");
        }

        // Where the record's fault in field fault_field (0 for the record as a whole) follows a quoted
        // field that spans lines, where that field opened: a quote left open takes the text up to the
        // next quote for its own, and the fault shows only there, lines later.
        std::string spanning_note(std::size_t fault_field) const
        {
            const auto spans = [this](const quoted_field &q) {
                return std::memchr(begin + (q.open - window.base), '\n', q.close - q.open) != nullptr;
            };
            if (!quoted.empty() && quoted.back().field == fault_field && spans(quoted.back()))
                return " (opened on line " + std::to_string(encoding.line_of(quoted.back().open)) + ")";
            for (const quoted_field &q : quoted) {
                if (q.field != fault_field && spans(q))
                    return " (field " + std::to_string(q.field) + " is quoted from line "
                        + std::to_string(encoding.line_of(q.open)) + " to line "
                        + std::to_string(encoding.line_of(q.close)) + ")";
            }
            return {};
        }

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
        template <typename Writer>
        [[gnu::noinline]] void read_quoted_field(Writer &out, std::size_t field_number)
        {
            const char *open = p++;
            for (;;) {
                const auto *quote =
                    static_cast<const char *>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
                if (!quote && !window.at_end)
                    throw need_more {};
                if (!quote)
                    fail(name, line_of(end - 1),
                        "unterminated quoted field (opened on line " + std::to_string(line_of(open)) + ")");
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
                fail(name, line_of(p),
                    "text after the closing quote of field " + std::to_string(field_number)
                        + spanning_note(field_number));
            }
        }

        // Grows the column buffers once, from the share each column took of the first rows, to hold the
        // text up to offset until, so that a large file is not copied again and again as they double.
        // Over-estimates cost little: pages never written are never resident.
        void reserve_from_sample(LexiconTable &table, const std::vector<column_writer> &writers,
            std::size_t body_start, std::size_t until)
        {
            const std::size_t read = offset_of(p);
            if (until <= read)
                return;
            const double scale =
                static_cast<double>(until - body_start) / static_cast<double>(read - body_start);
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
                prepare_buffer(column.ends.data(), column.ends.capacity() * sizeof(std::uint32_t),
                    rows * sizeof(std::uint32_t));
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

        std::vector<buffer_range> ahead {}; ///< the column buffers' parts that the table will fill
        joining_thread resident_maker {};

        std::vector<std::string> read_header()
        {
            in_header = true;
            for (const char *start = p;; p = start) {
                try {
                    quoted.clear();
                    std::vector<std::string> written;
                    for (std::size_t field = 0;; ++field) {
                        string_writer out {&written.emplace_back()};
                        read_field(out, field + 1);
                        if (p < end && *p == ',') {
                            ++p;
                            continue;
                        }
                        break;
                    }
                    skip_line_end();
                    in_header = false;
                    return written;
                } catch (const need_more &) {
                    p = start;
                    advance_from_p();
                    start = p;
                }
            }
        }

        // Reads one record's fields into the writers and leaves p after its line end. Returns the number
        // of fields and whether one beyond the header's holds text.
        std::pair<std::size_t, bool> read_record(std::vector<column_writer> &writers, std::string &extra)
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

        // Checks the encoding from where the check has reached to the end of the text, a piece at a time,
        // in memory that does not grow.
        void check_the_rest()
        {
            if (encoding.elsewhere)
                return;
            window.whole_lines = false;
            do
                encoding.check_held();
            while (window.advance(encoding.checked_to_drop()));
        }

        std::size_t rows_before_batch = 0; ///< rows handed over in earlier batches

        // Hands the rows read so far to the batch's reader, once the text they came from has been
        // checked, and empties the table for the next rows in the same memory.
        void hand_over(LexiconTable &table, std::vector<column_writer> &writers)
        {
            for (const column_writer &writer : writers)
                writer.finish();
            batches->checked_up_to(offset_of(p));
            batches->on_batch(table);
            rows_before_batch += table.row_count;
            table.row_count = 0;
            for (std::size_t c = 0; c < writers.size(); ++c) {
                writers[c].size = 0;
                table.cells[c].ends.clear();
                table.cells[c].folded = {};
                table.cells[c].folded_ends.clear();
            }
        }

        LexiconTable parse()
        {
            window.advance(0);
            take_window();
            if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
                p += 3;
            // A window ends in LF unless it is the whole text, and a BOM holds none.
            if (p == end)
                fail(name, "no header line (the file is empty)");
            skip_blank_lines();
            if (p == end)
                fail(name, "no header line (the file holds only blank lines)");

            LexiconTable table;
            table.columns = unique_names(read_header());
            const std::size_t column_count = table.columns.size();
            quoted_width = column_count;
            table.cells.resize(column_count);
            std::vector<column_writer> writers;
            for (column_cells &column : table.cells)
                writers.push_back({&column.text});

            // A batch is sampled sooner: growing its buffers by doubling up to the sample faulted in a
            // page at a time what the sample then makes resident in one call.
            const std::size_t sample_rows = batches ? 64 : 1024;
            const std::size_t body_start = offset_of(p);
            std::string extra;
            std::size_t batch_start = body_start;
            for (;;) {
                encoding.keep_ahead_of(offset_of(p));
                skip_blank_lines();
                if (p == end)
                    break;
                const char *record_start = p;
                std::pair<std::size_t, bool> fields;
                try {
                    fields = read_record(writers, extra);
                } catch (const need_more &) {
                    // The record's cells so far are dropped, to be read again whole.
                    for (std::size_t c = 0; c < column_count; ++c)
                        writers[c].size = table.row_count == 0 ? 0 : table.cells[c].ends.back();
                    p = record_start;
                    advance_from_p();
                    continue;
                }
                const auto [field_count, extra_has_text] = fields;
                // Empty extras are a spreadsheet's trailing commas; a non-empty one would be data lost.
                if (extra_has_text)
                    fail(name, line_of(record_start),
                        "record has " + std::to_string(field_count) + " fields, the header has "
                            + std::to_string(column_count) + spanning_note(0));
                if (rows_before_batch + table.row_count == max_offset)
                    fail(name, line_of(record_start), "too many records (more than 4294967295)");
                for (std::size_t c = 0; c < column_count; ++c) {
                    const std::size_t size = writers[c].size;
                    if (size > max_offset)
                        fail(name, line_of(record_start),
                            "column " + std::to_string(c + 1) + " is too large (more than 4 GiB of text)");
                    table.cells[c].ends.push_back(static_cast<std::uint32_t>(size));
                }
                ++table.row_count;
                // A batch's buffers are sized once too, for a batch (they are reused), as growing them
                // by doubling made a 600 kB file fault in half as many pages again.
                if (table.row_count == sample_rows && rows_before_batch == 0)
                    reserve_from_sample(table, writers, body_start,
                        batches ? std::min(size_hint, body_start + batches->bytes) : size_hint);
                if (batches && offset_of(p) - batch_start >= batches->bytes) {
                    hand_over(table, writers);
                    batch_start = offset_of(p);
                }
            }
            for (const column_writer &writer : writers)
                writer.finish();
            if (batches && table.row_count > 0)
                hand_over(table, writers);
            resident_maker.join();
            return table;
        }
    };

    // The first fault of encoding in the text is the better answer than a fault of structure before it:
    // it says why the rest went wrong. So the whole text is checked before a table or an error is given;
    // a pipe or device, up to the point where it is given up on.
    LexiconTable parse_window(text_window &window, std::string_view name, std::size_t size_hint)
    {
        encoding_check encoding {window, name};
        csv_parser parser {name, window, encoding, size_hint};
        try {
            LexiconTable table = parser.parse();
            parser.check_the_rest();
            return table;
        } catch (const csv_error &) {
            parser.check_the_rest();
            throw;
        }
    }

    LexiconTable parse_records(std::string_view text, std::string_view name)
    {
        // An empty view may have no data pointer, which memchr must not see.
        if (text.empty())
            fail(name, "no header line (the file is empty)");
        text_window window = whole_text_window(text);
        return parse_window(window, name, text.size());
    }

    // The lowercased copies are part of reading a file: a column too large for them fails the load.
    void fold_all_columns(LexiconTable &table, std::string_view name, unsigned threads = 1)
    {
        try {
            fold_columns(table, threads);
        } catch (const std::length_error &error) {
            fail(name, error.what());
        }
    }

    // Checks a text's encoding from its start on a thread of its own, a piece at a time, while the caller
    // parses it. The first fault it finds is the first in the text; the parse stops at its next read.
    struct encoding_thread
    {
        std::atomic<bool> stop {false};
        std::atomic<bool> failed {false}; ///< fault is set
        std::exception_ptr fault;
        /// Every byte of the text before it has been checked; the end of the size_t range once the
        /// check has stopped, for a fault or at the end of the text.
        std::atomic<std::size_t> progress {0};
        std::thread thread;

        void start(const text_source &source, std::string_view name, std::size_t piece)
        {
            thread = std::thread([this, &source, name, piece] {
                try {
                    text_window window = piecewise_window(source, piece);
                    window.whole_lines = false;
                    encoding_check encoding {window, name};
                    while (
                        !stop.load(std::memory_order_relaxed) && window.advance(encoding.checked_to_drop())) {
                        encoding.check_held();
                        progress.store(encoding.checked, std::memory_order_release);
                        progress.notify_all();
                    }
                } catch (...) {
                    fault = std::current_exception();
                    failed.store(true, std::memory_order_release);
                }
                progress.store(std::numeric_limits<std::size_t>::max(), std::memory_order_release);
                progress.notify_all();
            });
        }

        // Waits until the text before offset has been checked; throws the fault found, if there is one.
        void wait_for(std::size_t offset) const
        {
            for (;;) {
                const std::size_t reached = progress.load(std::memory_order_acquire);
                throw_a_fault_found();
                if (reached >= offset)
                    return;
                progress.wait(reached, std::memory_order_acquire);
            }
        }

        // For the parse, before each of its reads: throws the fault found, if there is one by now.
        void throw_a_fault_found() const
        {
            if (failed.load(std::memory_order_acquire))
                std::rethrow_exception(fault);
        }

        // Waits for the whole text to be checked, and throws the first fault it holds.
        void finish()
        {
            thread.join();
            if (fault)
                std::rethrow_exception(fault);
        }

        ~encoding_thread()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    };

    // Reads a text in pieces, and checks it, without lowercasing its columns. On two threads, the
    // encoding is checked on the second while the first parses: the check took a sixth of a 110 MB load.
    LexiconTable read_text(const text_source &source, std::string_view name, std::size_t piece,
        bool two_threads, const batching *batches = nullptr)
    {
        encoding_thread checker;
        if (two_threads) {
            try {
                checker.start(source, name, piece);
            } catch (const std::system_error &) {
                two_threads = false; // no thread to be had: the text is checked as it is parsed
            }
        }
        text_window window = piecewise_window(source, piece);
        encoding_check encoding {window, name, two_threads};
        if (two_threads)
            window.before_read = [&checker] {
                checker.throw_a_fault_found();
            };
        else
            window.before_read = [&encoding] {
                encoding.check_held();
            };
        csv_parser parser {name, window, encoding, source.size_hint};
        batching checked_batches;
        if (batches) {
            checked_batches = *batches;
            if (two_threads)
                checked_batches.checked_up_to = [&checker](std::size_t offset) {
                    checker.wait_for(offset);
                };
            else
                checked_batches.checked_up_to = [&encoding](std::size_t offset) {
                    encoding.check_until(offset);
                };
            parser.batches = &checked_batches;
        }
        LexiconTable table;
        try {
            table = parser.parse();
            parser.check_the_rest();
        } catch (const stream_given_up &) {
            throw;
        } catch (const csv_error &) {
            if (two_threads) {
                checker.finish();
            } else {
                try {
                    parser.check_the_rest();
                } catch (const stream_given_up &) {
                    // The rest cannot be checked: the fault found stands.
                }
            }
            throw;
        }
        if (two_threads)
            checker.finish();
        return table;
    }

    [[noreturn]] void fail_read(std::string_view name, int error)
    {
        fail(name, "cannot read: " + std::generic_category().message(error));
    }

    [[noreturn]] void fail_changed(std::string_view name)
    {
        throw csv_error(std::string(name) + " changed while it was being read");
    }

    struct file_closer
    {
        int fd;

        ~file_closer() { ::close(fd); }
    };

    // Reads at most n bytes of a pipe or device into out, waiting stream_wait_seconds at most for them;
    // 0 at its end. The file is open without blocking, so that a named pipe with no writer yet neither
    // holds up the open nor reads as ended: poll waits for a writer's bytes, or for a writer that came
    // and went.
    std::size_t read_stream(int fd, char *out, std::size_t n, std::string_view name, bool named_pipe)
    {
        using clock = std::chrono::steady_clock;
        const clock::time_point deadline = clock::now() + std::chrono::seconds(stream_wait_seconds);
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
            pollfd ready {fd, POLLIN, 0};
            const int polled = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
            if (polled == 0)
                throw stream_given_up(std::string(name) + ": "
                    + (named_pipe ? "a named pipe, and nothing was written to it in "
                                  : "a device, and nothing could be read from it in ")
                    + std::to_string(stream_wait_seconds) + " seconds");
            if (polled < 0) {
                if (errno != EINTR)
                    fail_read(name, errno);
                continue;
            }
            const ssize_t got = ::read(fd, out, n);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR && errno != EAGAIN)
                fail_read(name, errno);
        }
    }

    // Reads at most n bytes of the file from offset into out; 0 at its end.
    std::size_t read_at(int fd, std::size_t offset, char *out, std::size_t n, std::string_view name)
    {
        for (;;) {
            const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(offset));
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                fail_read(name, errno);
        }
    }

    // Line feeds in the file before offset, read again from its start: only a message needs them.
    std::size_t line_feeds_before(int fd, std::size_t offset)
    {
        std::vector<char> piece(std::size_t {1} << 16);
        std::size_t count = 0;
        for (std::size_t at = 0; at < offset;) {
            const ssize_t got =
                ::pread(fd, piece.data(), std::min(piece.size(), offset - at), static_cast<off_t>(at));
            if (got <= 0)
                break;
            count += static_cast<std::size_t>(std::count(piece.begin(), piece.begin() + got, '\n'));
            at += static_cast<std::size_t>(got);
        }
        return count;
    }

    // A write to the file moves its modification and change times; ctime also moves when the times are
    // set back by hand.
    bool same_file_state(const struct stat &a, const struct stat &b)
    {
        const auto same_time = [](const timespec &x, const timespec &y) {
            return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
        };
        return a.st_size == b.st_size && same_time(a.st_mtim, b.st_mtim) && same_time(a.st_ctim, b.st_ctim);
    }

    // A regular file is read up to the size it had when it was opened: a read that ends before it, or a
    // size or time that has moved since, is a file that changed under the reader, which would give part
    // of a table, or a fault of parsing where there is none.
    text_source regular_file_source(
        int fd, const struct stat &opened, std::string_view name, const read_hooks &hooks)
    {
        const auto size = static_cast<std::size_t>(std::max<off_t>(opened.st_size, 0));
        text_source source;
        source.size_hint = size;
        source.read_at = [fd, size, name, &hooks](std::size_t offset, char *out, std::size_t n) {
            n = offset < size ? std::min(n, size - offset) : 0;
            if (n == 0)
                return std::size_t {0};
            const std::size_t got = read_at(fd, offset, out, n, name);
            if (got == 0)
                fail_changed(name);
            if (hooks.after_each_read)
                hooks.after_each_read(offset + got);
            return got;
        };
        source.line_feeds_before = [fd](std::size_t at) {
            return line_feeds_before(fd, at);
        };
        return source;
    }

    // A pipe can be read neither at an offset nor again: once, in order, by one reader; and it may not
    // end.
    text_source stream_source(int fd, const struct stat &opened, std::string_view name)
    {
        text_source source;
        source.read_at = [fd, name, named_pipe = S_ISFIFO(opened.st_mode)](
                             std::size_t offset, char *out, std::size_t n) {
            const std::size_t got =
                read_stream(fd, out, std::min(n, stream_limit + 1 - offset), name, named_pipe);
            if (offset + got > stream_limit)
                throw stream_given_up(std::string(name)
                    + ": more than 4 GiB from a pipe or device; a lexicon this large must be a regular file");
            return got;
        };
        return source;
    }

} // namespace

LexiconTable parse_csv(std::string_view text, std::string_view name)
{
    LexiconTable table = parse_records(text, name);
    fold_all_columns(table, name);
    return table;
}

LexiconTable parse_csv_in_pieces(
    std::string_view text, std::string_view name, std::size_t piece_size, bool two_threads)
{
    text_source source;
    source.size_hint = text.size();
    source.read_at = [text](std::size_t offset, char *out, std::size_t n) {
        n = offset < text.size() ? std::min(n, text.size() - offset) : 0;
        if (n > 0)
            std::memcpy(out, text.data() + offset, n);
        return n;
    };
    source.line_feeds_before = line_feeds_counter(text);
    LexiconTable table = read_text(source, name, piece_size, two_threads);
    fold_all_columns(table, name, two_threads ? 2 : 1);
    return table;
}

namespace {

    // Reads the file at path; its rows are kept, or handed over in batches where batches is set.
    LexiconTable read_file(const std::filesystem::path &path, std::string_view name, const read_hooks &hooks,
        const batching *batches, bool &two_threads)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            fail_read(name, errno);
        const file_closer closer {fd};
        struct stat opened;
        if (::fstat(fd, &opened) != 0)
            fail_read(name, errno);
        const bool regular = S_ISREG(opened.st_mode);
        const text_source source =
            regular ? regular_file_source(fd, opened, name, hooks) : stream_source(fd, opened, name);
        const auto changed = [&] {
            struct stat now;
            return regular && ::fstat(fd, &now) == 0 && !same_file_state(opened, now);
        };
        // Below a few megabytes a second thread saves less than it costs to start.
        two_threads =
            regular && source.size_hint >= two_thread_min && std::thread::hardware_concurrency() >= 2;
        LexiconTable table;
        try {
            // A piece of 1 MiB stays in the cache between the read, the check and the parse.
            table = read_text(source, name, std::size_t {1} << 20, two_threads, batches);
        } catch (const csv_error &) {
            if (changed())
                fail_changed(name);
            throw;
        }
        if (changed())
            fail_changed(name);
        return table;
    }

} // namespace

LexiconTable read_csv_file(
    const std::filesystem::path &path, std::string_view name, const read_hooks &hooks, bool lowercase)
{
    bool two_threads = false;
    LexiconTable table = read_file(path, name, hooks, nullptr, two_threads);
    if (hooks.text_read)
        hooks.text_read();
    // The columns are then lowercased on both threads: that took an eighth of a 110 MB load.
    if (lowercase)
        fold_all_columns(table, name, two_threads ? 2 : 1);
    return table;
}

LexiconTable read_csv_file_in_batches(const std::filesystem::path &path, std::string_view name,
    std::size_t batch_bytes, const std::function<void(LexiconTable &)> &on_batch, const read_hooks &hooks)
{
    const batching batches {batch_bytes, on_batch, {}};
    bool two_threads = false;
    return read_file(path, name, hooks, &batches, two_threads);
}

LexiconTable parse_csv_in_batches(std::string_view text, std::string_view name, std::size_t piece_size,
    std::size_t batch_bytes, const std::function<void(LexiconTable &)> &on_batch, bool two_threads)
{
    text_source source;
    source.size_hint = text.size();
    source.read_at = [text](std::size_t offset, char *out, std::size_t n) {
        n = offset < text.size() ? std::min(n, text.size() - offset) : 0;
        if (n > 0)
            std::memcpy(out, text.data() + offset, n);
        return n;
    };
    source.line_feeds_before = line_feeds_counter(text);
    const batching batches {batch_bytes, on_batch, {}};
    return read_text(source, name, piece_size, two_threads, &batches);
}

} // namespace lexicon
