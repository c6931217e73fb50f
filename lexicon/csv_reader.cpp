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
#include <sys/mman.h>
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

    // Appends to one column's text. Most fields are a few bytes long, and std::string::append, out of
    // line, cost more than the copy itself; so the string is grown ahead of the writes, a window at a
    // time, and a short field is copied as one block. Pages beyond the window are never touched, so an
    // over-estimated reserve costs no memory. finish() cuts the text to what was written.
    struct column_writer
    {
        std::string *text;
        std::size_t size = 0;

        static constexpr std::size_t block = 16;
        static constexpr std::size_t window = std::size_t {1} << 20;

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
            p = find_unquoted_stop(p, end);
            while (p < end && *p == '\r' && !at_line_end())
                p = find_unquoted_stop(p + 1, end);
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
                advise_huge_pages(column.text.data(), column.text.capacity());
                advise_huge_pages(column.ends.data(), column.ends.capacity() * sizeof(std::uint32_t));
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

    void check_encoding(std::string_view text, std::string_view name)
    {
        const auto *nul = static_cast<const char *>(std::memchr(text.data(), '\0', text.size()));
        const std::size_t nul_at = nul ? static_cast<std::size_t>(nul - text.data()) : std::string_view::npos;
        const std::size_t invalid_at = find_invalid_utf8(text.substr(0, nul_at));
        const auto line_of = [text](std::size_t at) {
            return 1
                + static_cast<std::size_t>(
                    std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        };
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
                "NUL byte at byte " + std::to_string(nul_at + 1) + " (is the file UTF-16? it must be UTF-8)");
    }

    LexiconTable parse_records(std::string_view text, std::string_view name)
    {
        // An empty view may have no data pointer, which memchr must not see.
        if (text.empty())
            fail(name, "no header line (the file is empty)");
        check_encoding(text, name);
        csv_parser parser {name, text.data(), text.data() + text.size(), text.data()};
        return parser.parse();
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

    struct unmapper
    {
        std::size_t size;

        void operator()(char *data) const { ::munmap(data, size); }
    };

    // A file's bytes: mapped where it is a regular file, else read into a buffer.
    struct file_contents
    {
        std::unique_ptr<char, unmapper> mapping {nullptr, unmapper {0}};
        std::unique_ptr<char[]> buffer;
        std::size_t size = 0;

        std::string_view text() const { return {mapping ? mapping.get() : buffer.get(), size}; }
    };

    // Mapping a file that is in the page cache costs a fraction of reading it: read() copies every byte
    // into fresh pages, which must first be faulted in and zeroed. The mapping is private and read-only,
    // and populated at once, so that the parse takes no page faults of its own.
    bool map_whole_file(int fd, std::size_t size, file_contents &contents)
    {
        void *data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (data == MAP_FAILED)
            return false;
        contents.mapping = std::unique_ptr<char, unmapper>(static_cast<char *>(data), unmapper {size});
        contents.size = size;
        return true;
    }

    void read_into_buffer(int fd, std::size_t size_hint, file_contents &contents, std::string_view name)
    {
        // One byte beyond the size lets the read that sees the end of the file land without a regrowth.
        std::size_t capacity = size_hint > 0 ? size_hint + 1 : 65536;
        contents.buffer = std::make_unique_for_overwrite<char[]>(capacity);
        for (;;) {
            if (contents.size == capacity) {
                capacity *= 2;
                auto grown = std::make_unique_for_overwrite<char[]>(capacity);
                std::memcpy(grown.get(), contents.buffer.get(), contents.size);
                contents.buffer = std::move(grown);
            }
            const ssize_t got = ::read(fd, contents.buffer.get() + contents.size, capacity - contents.size);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                fail_read(name, errno);
            }
            if (got == 0)
                break;
            contents.size += static_cast<std::size_t>(got);
        }
    }

    file_contents read_whole_file(const std::filesystem::path &path, std::string_view name)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            fail_read(name, errno);
        const file_closer closer {fd};
        struct stat info;
        if (::fstat(fd, &info) != 0)
            fail_read(name, errno);
        file_contents contents;
        const auto size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
        // A pipe or a file in /proc has no size to map; a folder is refused by the read that follows.
        if (S_ISREG(info.st_mode) && size > 0 && map_whole_file(fd, size, contents))
            return contents;
        read_into_buffer(fd, size, contents, name);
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
