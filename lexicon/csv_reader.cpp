// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/csv_reader.h"

#include "lexicon/unicode_text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexicon {

namespace {

    constexpr std::size_t max_offset = std::numeric_limits<std::uint32_t>::max();

    // A fresh buffer's pages fault in one at a time, and on a virtual machine each fault is dear: a 110 MB
    // load spent a third of its time in page faults. Transparent huge pages fault in 2 MiB at once; the
    // unaligned head before the first of them is filled in one call instead of page by page, as far as
    // the buffer is expected to be used, so that nothing is made resident that would not be anyway.
    void prepare_buffer(const void *data, std::size_t capacity, std::size_t expected)
    {
        constexpr std::uintptr_t huge_page = std::uintptr_t {2} << 20;
        static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(data);
        const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
        const std::uintptr_t last = (start + capacity) & ~(huge_page - 1);
        if (last > first)
            ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
        const std::uintptr_t head_start = (start + page - 1) & ~(page - 1);
        const std::uintptr_t head_end = std::min(first, start + std::min(expected, capacity)) & ~(page - 1);
        if (head_end > head_start)
            ::madvise(reinterpret_cast<void *>(head_start), head_end - head_start, MADV_POPULATE_WRITE);
#endif
    }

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
        void read_field(std::string &out, std::size_t field_number)
        {
            if (p < end && *p == '"') {
                read_quoted_field(out, field_number);
                return;
            }
            const char *start = p;
            p = find_unquoted_stop(p, end);
            while (p < end && *p == '\r' && !at_line_end())
                p = find_unquoted_stop(p + 1, end);
            out.append(start, static_cast<std::size_t>(p - start));
        }

        // Out of line, so that the rarer quoted path and its errors leave the unquoted one lean.
        [[gnu::noinline]] void read_quoted_field(std::string &out, std::size_t field_number)
        {
            const char *open = p++;
            for (;;) {
                const auto *quote =
                    static_cast<const char *>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
                if (!quote)
                    fail(name, line_of(end - 1),
                        "unterminated quoted field (opened on line " + std::to_string(line_of(open)) + ")");
                out.append(p, static_cast<std::size_t>(quote - p));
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

        // Reads fields up to the end of the record and leaves p after its line end.
        template <typename Sink> void read_record(Sink &&field_sink)
        {
            for (std::size_t field = 0;; ++field) {
                field_sink(field);
                if (p < end && *p == ',') {
                    ++p;
                    continue;
                }
                break;
            }
            skip_line_end();
        }

        // Grows the column buffers once, from the share each column took of the first rows, so that a large
        // file is not copied again and again as they double. Over-estimates cost little: pages never
        // written are never resident.
        void reserve_from_sample(LexiconTable &table, const char *body_start) const
        {
            const double scale = static_cast<double>(end - body_start) / static_cast<double>(p - body_start);
            const auto projected = [scale](std::size_t sampled) {
                return static_cast<std::size_t>(
                    std::min(static_cast<double>(sampled) * scale, static_cast<double>(max_offset)));
            };
            for (column_cells &column : table.cells) {
                const std::size_t text_size = projected(column.text.size());
                const std::size_t rows = projected(column.ends.size());
                column.text.reserve(text_size + text_size / 4 + 64);
                column.ends.reserve(rows + rows / 4 + 64);
                prepare_buffer(column.text.data(), column.text.capacity(), text_size);
                prepare_buffer(column.ends.data(), column.ends.capacity() * sizeof(std::uint32_t),
                    rows * sizeof(std::uint32_t));
            }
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

            std::vector<std::string> written;
            read_record([&](std::size_t field) {
                written.emplace_back();
                read_field(written.back(), field + 1);
            });
            LexiconTable table;
            table.columns = unique_names(std::move(written));
            const std::size_t column_count = table.columns.size();
            table.cells.resize(column_count);

            constexpr std::size_t sample_rows = 1024;
            const char *body_start = p;
            std::string extra;
            for (;;) {
                skip_blank_lines();
                if (p == end)
                    break;
                const char *record_start = p;
                std::size_t field_count = 0;
                bool extra_has_text = false;
                read_record([&](std::size_t field) {
                    field_count = field + 1;
                    if (field < column_count) {
                        read_field(table.cells[field].text, field + 1);
                        return;
                    }
                    extra.clear();
                    read_field(extra, field + 1);
                    extra_has_text |= !extra.empty();
                });
                // Empty extras are a spreadsheet's trailing commas; a non-empty one would be data lost.
                if (extra_has_text)
                    fail(name, line_of(record_start),
                        "record has " + std::to_string(field_count) + " fields, the header has "
                            + std::to_string(column_count));
                if (table.row_count == max_offset)
                    fail(name, line_of(record_start), "too many records (more than 4294967295)");
                for (std::size_t c = 0; c < column_count; ++c) {
                    column_cells &column = table.cells[c];
                    if (column.text.size() > max_offset)
                        fail(name, line_of(record_start),
                            "column " + std::to_string(c + 1) + " is too large (more than 4 GiB of text)");
                    column.ends.push_back(static_cast<std::uint32_t>(column.text.size()));
                }
                if (++table.row_count == sample_rows)
                    reserve_from_sample(table, body_start);
            }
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

    // Lowercases the ASCII letters in [p, p + n) and leaves every other byte as it is. Several bytes at a
    // time, since every byte of every cell passes through here.
    void lowercase_ascii_letters(char *p, std::size_t n)
    {
#if defined(__SSE2__)
        // Bytes compare as signed, so every byte of a multi-byte character is below 'A'.
        const __m128i before_a = _mm_set1_epi8('A' - 1);
        const __m128i after_z = _mm_set1_epi8('Z' + 1);
        const __m128i case_bit = _mm_set1_epi8(0x20);
        for (; n >= 16; p += 16, n -= 16) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i upper =
                _mm_and_si128(_mm_cmpgt_epi8(chunk, before_a), _mm_cmplt_epi8(chunk, after_z));
            chunk = _mm_or_si128(chunk, _mm_and_si128(upper, case_bit));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p), chunk);
        }
#endif
        // The sums run on the low seven bits of each byte, so none carries into the next.
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t low = word & ~byte_highs;
            const std::uint64_t from_a = low + byte_ones * (0x80 - 'A'); // high bit set where byte >= 'A'
            const std::uint64_t past_z = low + byte_ones * (0x80 - 'Z' - 1); // high bit set where byte > 'Z'
            word |= (from_a & ~past_z & ~word & byte_highs) >> 2; // 0x80 >> 2 is the 0x20 case bit
            std::memcpy(p, &word, 8);
        }
        for (; n > 0; ++p, --n) {
            if (*p >= 'A' && *p <= 'Z')
                *p = static_cast<char>(*p + ('a' - 'A'));
        }
    }

    // Offset of the first byte of [p, p + n) that is not ASCII, or n.
    std::size_t non_ascii_offset(const char *p, std::size_t n)
    {
        std::size_t i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= n; i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            if (const auto high = static_cast<unsigned>(_mm_movemask_epi8(chunk)))
                return i + static_cast<std::size_t>(std::countr_zero(high));
        }
#endif
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + 8 <= n; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                if (const std::uint64_t high = word & byte_highs)
                    return i + static_cast<std::size_t>(std::countr_zero(high)) / 8;
            }
        }
        while (i < n && !(static_cast<unsigned char>(p[i]) & 0x80))
            ++i;
        return i;
    }

    // Lowercasing is context-free for every code point below table_end but capital sigma, so those can
    // be mapped one by one, in place where the length holds; ICU, one cell at a time, costs more than
    // the whole column's letters. The mapping comes from fold_case itself, a code point at a time; 0
    // marks one left to it (capital sigma, and U+0130, which becomes two code points).
    constexpr char32_t table_end = 0x2100;

    std::size_t utf8_length(char32_t cp)
    {
        return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
    }

    // Writes cp, below U+10000, as UTF-8.
    void put_utf8(char *out, char32_t cp)
    {
        if (cp < 0x80) {
            out[0] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            out[0] = static_cast<char>(0xC0 | (cp >> 6));
            out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out[0] = static_cast<char>(0xE0 | (cp >> 12));
            out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    struct code_point
    {
        char32_t value;
        std::size_t length;
    };

    // The code point whose (valid, non-ASCII) UTF-8 starts at p.
    code_point decode_utf8(const char *p)
    {
        const auto *u = reinterpret_cast<const unsigned char *>(p);
        if (u[0] < 0xE0)
            return {(char32_t {u[0]} & 0x1F) << 6 | (u[1] & 0x3F), 2};
        if (u[0] < 0xF0)
            return {(char32_t {u[0]} & 0x0F) << 12 | (char32_t {u[1]} & 0x3F) << 6 | (u[2] & 0x3F), 3};
        return {(char32_t {u[0]} & 0x07) << 18 | (char32_t {u[1]} & 0x3F) << 12
                | (char32_t {u[2]} & 0x3F) << 6 | (u[3] & 0x3F),
            4};
    }

    const std::vector<char32_t> &lowercase_table()
    {
        static const std::vector<char32_t> table = [] {
            std::vector<char32_t> built(table_end, 0);
            for (char32_t cp = 0x80; cp < table_end; ++cp) {
                char one[3];
                put_utf8(one, cp);
                const std::string lower = fold_case(std::string_view(one, utf8_length(cp)));
                if (cp == 0x3A3 || code_point_count(lower) != 1 || lower.size() > 3)
                    continue;
                built[cp] = lower.size() == 1 ? char32_t {static_cast<unsigned char>(lower[0])}
                                              : decode_utf8(lower.data()).value;
            }
            return built;
        }();
        return table;
    }

    // The lowercase of c where the table gives one of the same UTF-8 length, else 0.
    char32_t same_length_lowercase(const std::vector<char32_t> &table, code_point c)
    {
        if (c.value >= table_end)
            return 0;
        const char32_t lower = table[c.value];
        return lower != 0 && utf8_length(lower) == c.length ? lower : 0;
    }

    // Rows whose cell holds a code point that same_length_lowercase cannot map: fold_case takes those
    // cells whole.
    std::vector<std::size_t> rows_for_fold_case(const column_cells &column)
    {
        const std::vector<char32_t> &table = lowercase_table();
        std::vector<std::size_t> rows;
        const char *text = column.text.data();
        const std::size_t size = column.text.size();
        std::size_t i = 0;
        while ((i += non_ascii_offset(text + i, size - i)) < size) {
            const code_point c = decode_utf8(text + i);
            if (same_length_lowercase(table, c) != 0) {
                i += c.length;
                continue;
            }
            const auto row = static_cast<std::size_t>(
                std::upper_bound(column.ends.begin(), column.ends.end(), i) - column.ends.begin());
            rows.push_back(row);
            i = column.ends[row];
        }
        return rows;
    }

    // Lowercases text in place that holds no code point rows_for_fold_case would pick.
    void fold_in_place(char *text, std::size_t size)
    {
        const std::vector<char32_t> &table = lowercase_table();
        lowercase_ascii_letters(text, size);
        std::size_t i = 0;
        while ((i += non_ascii_offset(text + i, size - i)) < size) {
            const code_point c = decode_utf8(text + i);
            put_utf8(text + i, same_length_lowercase(table, c));
            i += c.length;
        }
    }

    // Whether fold_in_place leaves text as it is.
    bool is_folded(std::string_view text)
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
        const std::size_t size = text.size();
        // ASCII capitals first, a block at a time with no early exit inside, so that the loop vectorises.
        constexpr std::size_t block = 64;
        std::size_t i = 0;
        for (; i + block <= size; i += block) {
            bool capital = false;
            for (std::size_t j = 0; j < block; ++j)
                capital |= static_cast<unsigned char>(bytes[i + j] - 'A') < 26;
            if (capital)
                return false;
        }
        for (; i < size; ++i) {
            if (static_cast<unsigned char>(bytes[i] - 'A') < 26)
                return false;
        }
        const std::vector<char32_t> &table = lowercase_table();
        for (i = 0; (i += non_ascii_offset(text.data() + i, size - i)) < size;) {
            const code_point c = decode_utf8(text.data() + i);
            if (same_length_lowercase(table, c) != c.value)
                return false;
            i += c.length;
        }
        return true;
    }

    // Copies the column and lowercases it in place, in runs of rows between the few cells fold_case
    // must take whole; within a run the folded row ends are the text's, shifted by any change of length
    // before it. A column that lowercasing leaves as it is (the meanings, mostly) is not copied, and one
    // whose cells all keep their lengths keeps no row ends of its own: either would add a column's worth
    // of memory for nothing.
    void fold_column(column_cells &column, std::size_t c, std::string_view name)
    {
        const std::vector<std::size_t> odd_rows = rows_for_fold_case(column);
        const std::string_view text = column.text;
        const std::size_t rows = column.ends.size();
        if (odd_rows.empty() && is_folded(text))
            return;
        // Lowercasing rarely grows text; the slack keeps one growth from copying the whole column.
        column.folded.reserve(odd_rows.empty() ? text.size() : text.size() + text.size() / 32 + 64);
        prepare_buffer(column.folded.data(), column.folded.capacity(), text.size());
        if (!odd_rows.empty()) {
            column.folded_ends.reserve(rows);
            prepare_buffer(column.folded_ends.data(), column.folded_ends.capacity() * sizeof(std::uint32_t),
                rows * sizeof(std::uint32_t));
            column.folded_ends.assign(column.ends.begin(), column.ends.end());
        }

        const auto check_size = [&] {
            if (column.folded.size() > max_offset)
                fail(name, "column " + std::to_string(c + 1) + " is too large (more than 4 GiB of text)");
        };
        std::size_t row = 0;
        const auto copy_rows_before = [&](std::size_t until) {
            if (until == row)
                return;
            const std::uint32_t from = row == 0 ? 0 : column.ends[row - 1];
            const std::uint32_t to = column.ends[until - 1];
            const std::size_t at = column.folded.size();
            column.folded.append(text.substr(from, to - from));
            check_size();
            fold_in_place(column.folded.data() + at, to - from);
            // Row ends hold until a cell before this run changed its length.
            if (const auto shift = static_cast<std::int64_t>(at) - from) {
                for (std::size_t r = row; r < until; ++r)
                    column.folded_ends[r] = static_cast<std::uint32_t>(column.ends[r] + shift);
            }
            row = until;
        };
        for (const std::size_t odd_row : odd_rows) {
            copy_rows_before(odd_row);
            const std::uint32_t from = row == 0 ? 0 : column.ends[row - 1];
            try {
                append_folded(column.folded, text.substr(from, column.ends[row] - from));
            } catch (const std::length_error &) {
                fail(name, "a cell of column " + std::to_string(c + 1) + " is too large to lowercase");
            }
            check_size();
            column.folded_ends[row++] = static_cast<std::uint32_t>(column.folded.size());
        }
        copy_rows_before(rows);
    }

    void fold_columns(LexiconTable &table, std::string_view name)
    {
        for (std::size_t c = 0; c < table.cells.size(); ++c)
            fold_column(table.cells[c], c, name);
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
    };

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
    fold_columns(table, name);
    return table;
}

LexiconTable read_csv_file(const std::filesystem::path &path, std::string_view name)
{
    LexiconTable table;
    {
        // The file's text goes before folding adds the second copy, to keep the peak near twice the file.
        const file_contents contents = read_whole_file(path, name);
        table = parse_records(std::string_view(contents.data.get(), contents.size), name);
    }
    fold_columns(table, name);
    return table;
}

} // namespace lexicon
