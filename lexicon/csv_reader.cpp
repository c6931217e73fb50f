// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/csv_reader.h"

#include "lexicon/folded_columns.h"
#include "lexicon/huge_pages.h"
#include "lexicon/unicode_text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexicon {

namespace {

    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();

    [[noreturn]] void fail(std::string_view name, const std::string &what)
    {
        throw csv_error(std::string(name) + ": " + what);
    }

    [[noreturn]] void fail(std::string_view name, std::size_t line, const std::string &what)
    {
        throw csv_error(std::string(name) + ":" + std::to_string(line) + ": " + what);
    }

    constexpr std::uint64_t byte_ones = 0x0101010101010101ULL;
    constexpr std::uint64_t byte_highs = 0x8080808080808080ULL;

    // High bit set in each byte of word equal to b. Borrows can only mark bytes above a true match, so the
    // lowest mark is always exact.
    std::uint64_t bytes_equal(std::uint64_t word, unsigned char b)
    {
        const std::uint64_t v = word ^ (byte_ones * b);
        return (v - byte_ones) & ~v & byte_highs;
    }

    // The first ',', '\n' or '\r' in [p, end), or end. Several bytes at a time: this loop is most of
    // the parse, and glosses are long enough for it to pay.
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

    // Checks a text for invalid UTF-8 and NUL bytes a stretch at a time, a little ahead of the parse, so
    // that the parse reads bytes still in the cache: one pass over a large file from memory instead of
    // three. The first fault in the text is the one reported, whatever the parse has met before it.
    struct encoding_check
    {
        std::string_view text;
        std::string_view name;
        std::size_t checked = 0; ///< every byte before it is well-formed and not NUL

        static constexpr std::size_t stretch = std::size_t {128} << 10;

        std::size_t line_of(std::size_t at) const
        {
            return 1
                + static_cast<std::size_t>(
                    std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        }

        void check_until(std::size_t until)
        {
            until = std::min(until, text.size());
            if (checked >= until)
                return;
            const auto *nul =
                static_cast<const char *>(std::memchr(text.data() + checked, '\0', until - checked));
            const std::size_t nul_at = nul ? static_cast<std::size_t>(nul - text.data()) : until;
            const std::size_t invalid_at = find_invalid_utf8(text, checked, nul_at);
            if (invalid_at != std::string_view::npos) {
                const bool utf16_mark =
                    invalid_at == 0 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"));
                fail(name, line_of(invalid_at),
                    "invalid UTF-8 at byte " + std::to_string(invalid_at + 1)
                        + (utf16_mark ? " (the file starts with a UTF-16 byte-order mark; it must be UTF-8)"
                                      : ""));
            }
            // Cutting the text at a NUL would silently drop the rest; a NUL mostly means UTF-16.
            if (nul)
                fail(name, line_of(nul_at),
                    "NUL byte at byte " + std::to_string(nul_at + 1)
                        + " (is the file UTF-16? it must be UTF-8)");
        }

        // Keeps the check a stretch ahead of offset.
        void keep_ahead_of(std::size_t offset)
        {
            if (offset + stretch / 2 > checked)
                check_until(std::max(offset, checked) + stretch);
        }
    };

    // Appends to one column's text. Most fields are a few bytes long, and std::string::append, out of
    // line, cost more than the copy itself; so the string is grown ahead of the writes, a window at a
    // time, and a short field is copied as one block. Pages beyond the window are never touched, so an
    // over-estimated reserve costs no memory. finish() cuts the text to what was written.
    struct column_writer
    {
        std::string *text;
        std::size_t size = 0;

        static constexpr std::size_t block = 16;
        static constexpr std::size_t window = std::size_t {64} << 10;

        [[gnu::noinline]] void make_room(std::size_t n)
        {
            const std::size_t needed = size + n + block;
            text->resize(std::max(needed, std::min(text->capacity(), text->size() + window)));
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
            (*text)[size++] = c;
        }

        void finish() const { text->resize(size); }
    };

    // The header's and the extra fields' text, through the same interface as a column_writer.
    struct string_writer
    {
        std::string *text;

        void append(const char *p, std::size_t n, const char *) { text->append(p, n); }

        void push_back(char c) { text->push_back(c); }
    };

    struct csv_parser
    {
        std::string_view name;
        const char *begin;
        const char *end;
        const char *p;
        encoding_check *encoding;
        stop_finder stops {};

        std::size_t line_of(const char *where) const
        {
            return 1 + static_cast<std::size_t>(std::count(begin, where, '\n'));
        }

        // LF or CRLF ends a line. A CR not followed by LF is an ordinary character: old Mac line ends are
        // long gone, and counting only LF keeps line numbers in messages the ones editors and grep show.
        // A CR at the very end of the text is taken as a CRLF whose LF was cut off.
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
            while (p < end && at_line_end())
                skip_line_end();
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
            while (p < end && *p == '\r' && !at_line_end())
                p = stops.next(p + 1, end);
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
            if (p < end && *p != ',' && !at_line_end())
                fail(name, line_of(p),
                    "text after the closing quote of field " + std::to_string(field_number));
        }

        // Grows the column buffers once, from the share each column took of the first rows, so that a large
        // file is not copied again and again as they double. Over-estimates cost little: pages never
        // written are never resident.
        void reserve_from_sample(
            LexiconTable &table, const std::vector<column_writer> &writers, const char *body_start) const
        {
            const double scale = static_cast<double>(end - body_start) / static_cast<double>(p - body_start);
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
            }
        }

        std::vector<std::string> read_header()
        {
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
            return written;
        }

        // Reads one record's fields into the writers and leaves p after its line end. Returns the number
        // of fields and whether one beyond the header's holds text.
        std::pair<std::size_t, bool> read_record(std::vector<column_writer> &writers, std::string &extra)
        {
            const std::size_t column_count = writers.size();
            std::size_t field = 0;
            bool extra_has_text = false;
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

        LexiconTable parse()
        {
            if (begin + 3 <= end && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
                p += 3;
            if (p == end)
                fail(name, "no header line (the file is empty)");
            skip_blank_lines();
            if (p == end)
                fail(name, "no header line (the file holds only blank lines)");

            LexiconTable table;
            table.columns = unique_names(read_header());
            const std::size_t column_count = table.columns.size();
            table.cells.resize(column_count);
            std::vector<column_writer> writers;
            for (column_cells &column : table.cells)
                writers.push_back({&column.text});

            constexpr std::size_t sample_rows = 1024;
            const char *body_start = p;
            std::string extra;
            for (;;) {
                encoding->keep_ahead_of(static_cast<std::size_t>(p - begin));
                skip_blank_lines();
                if (p == end)
                    break;
                const char *record_start = p;
                const auto [field_count, extra_has_text] = read_record(writers, extra);
                // Empty extras are a spreadsheet's trailing commas; a non-empty one would be data lost.
                if (extra_has_text)
                    fail(name, line_of(record_start),
                        "record has " + std::to_string(field_count) + " fields, the header has "
                            + std::to_string(column_count));
                if (table.row_count == max_offset)
                    fail(name, line_of(record_start), "too many records (more than 4294967295)");
                for (std::size_t c = 0; c < column_count; ++c) {
                    const std::size_t size = writers[c].size;
                    if (size > max_offset)
                        fail(name, line_of(record_start),
                            "column " + std::to_string(c + 1) + " is too large (more than 4 GiB of text)");
                    table.cells[c].ends.push_back(static_cast<std::uint32_t>(size));
                }
                if (++table.row_count == sample_rows)
                    reserve_from_sample(table, writers, body_start);
            }
            for (const column_writer &writer : writers)
                writer.finish();
            return table;
        }
    };

    LexiconTable parse_records(std::string_view text, std::string_view name)
    {
        // An empty view may have no data pointer, which memchr must not see.
        if (text.empty())
            fail(name, "no header line (the file is empty)");
        encoding_check encoding {text, name};
        encoding.keep_ahead_of(0);
        csv_parser parser {name, text.data(), text.data() + text.size(), text.data(), &encoding};
        try {
            LexiconTable table = parser.parse();
            encoding.check_until(text.size());
            return table;
        } catch (const csv_error &) {
            // A fault of encoding later in the text is the better answer: it says why the rest went wrong.
            encoding.check_until(text.size());
            throw;
        }
    }

    // The lowercased copies are part of reading a file: a column too large for them fails the load.
    void fold_all_columns(LexiconTable &table, std::string_view name)
    {
        try {
            fold_columns(table);
        } catch (const std::length_error &error) {
            fail(name, error.what());
        }
    }

    [[noreturn]] void fail_read(std::string_view name, int error)
    {
        fail(name, "cannot read: " + std::generic_category().message(error));
    }

    struct file_closer
    {
        int fd;

        ~file_closer() { ::close(fd); }
    };

    struct file_contents
    {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;

        std::string_view text() const { return {data.get(), size}; }
    };

    // Read, not mapped: on a virtual machine the faults of a mapping's pages cost four times the copy
    // into a buffer of huge pages (40 ms against 11 for 100 MB, measured).
    file_contents read_whole_file(const std::filesystem::path &path, std::string_view name)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            fail_read(name, errno);
        const file_closer closer {fd};
        struct stat info;
        if (::fstat(fd, &info) != 0)
            fail_read(name, errno);
        // One byte beyond the size lets the read that sees the end of the file land without a regrowth.
        std::size_t capacity = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
        file_contents contents {std::make_unique_for_overwrite<char[]>(capacity), 0};
        prepare_buffer(contents.data.get(), capacity, capacity);
        for (;;) {
            if (contents.size == capacity) {
                capacity *= 2;
                auto grown = std::make_unique_for_overwrite<char[]>(capacity);
                std::memcpy(grown.get(), contents.data.get(), contents.size);
                contents.data = std::move(grown);
            }
            const ssize_t got = ::read(fd, contents.data.get() + contents.size, capacity - contents.size);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                fail_read(name, errno);
            }
            if (got == 0)
                break;
            contents.size += static_cast<std::size_t>(got);
        }
        return contents;
    }

} // namespace

LexiconTable parse_csv(std::string_view text, std::string_view name)
{
    LexiconTable table = parse_records(text, name);
    fold_all_columns(table, name);
    return table;
}

LexiconTable read_csv_file(const std::filesystem::path &path, std::string_view name)
{
    LexiconTable table;
    {
        // The file's text goes before folding adds the second copy, to keep the peak near twice the file.
        const file_contents contents = read_whole_file(path, name);
        table = parse_records(contents.text(), name);
    }
    fold_all_columns(table, name);
    return table;
}

} // namespace lexicon
