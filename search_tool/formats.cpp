// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/formats.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/reading/csv_quoting.h"

#include <algorithm>
#include <vector>

namespace search_tool {

namespace {

    constexpr char hex_digits[] = "0123456789abcdef";
    constexpr std::string_view replacement = "\xEF\xBF\xBD";

    // A character of the text: where it ends, and its value where it is one that a terminal would
    // obey (a C0, DEL or C1 control, or a bidi control that can show a line reversed), else 0.
    struct obeyed
    {
        std::size_t end;
        char32_t value;
        bool bidi;
    };

    obeyed next_character(std::string_view text, std::size_t at)
    {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80)
            return {at + 1, byte < 0x20 || byte == 0x7F ? char32_t {byte} : char32_t {0}, false};
        // The cells are valid UTF-8: the reader checks them.
        const lexicon::code_point c = lexicon::decode_utf8(text.data() + at);
        const std::size_t end = at + c.length;
        if (c.value >= 0x80 && c.value < 0xA0)
            return {end, c.value, false};
        if (is_bidi_control(c.value))
            return {end, c.value, true};
        return {end, 0, false};
    }

    // Whether text holds nothing that the escapes of a format change: no byte of specials, no control
    // and no bidi control. Looked at byte by byte, as most cells hold none: a control or bidi control
    // is a byte below 0x20, DEL, or one of the sequences C2 80-9F, D8 9C, E2 80 8E-8F, E2 80 AA-AE and
    // E2 81 A6-A9 (the cells are valid UTF-8).
    bool plain(std::string_view text, std::string_view specials)
    {
        const auto *u = reinterpret_cast<const unsigned char *>(text.data());
        const std::size_t size = text.size();
        for (std::size_t at = 0; at < size; ++at) {
            const unsigned char byte = u[at];
            if (byte < 0x20 || byte == 0x7F)
                return false;
            if (byte < 0x80) {
                if (!specials.empty() && specials.find(static_cast<char>(byte)) != std::string_view::npos)
                    return false;
                continue;
            }
            if (byte == 0xC2 && at + 1 < size && u[at + 1] < 0xA0)
                return false;
            if (byte == 0xD8 && at + 1 < size && u[at + 1] == 0x9C)
                return false;
            if (byte == 0xE2 && at + 2 < size) {
                const unsigned char second = u[at + 1];
                const unsigned char third = u[at + 2];
                if (second == 0x80 && ((third >= 0x8E && third <= 0x8F) || (third >= 0xAA && third <= 0xAE)))
                    return false;
                if (second == 0x81 && third >= 0xA6 && third <= 0xA9)
                    return false;
            }
        }
        return true;
    }

    void append_hex_bytes(std::string &out, std::string_view bytes)
    {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += hex_digits[byte >> 4];
            out += hex_digits[byte & 0xF];
        }
    }

    // The name a terminal shows for a bidi control: U+202E as "<U+202E>".
    void append_visible(std::string &out, char32_t value)
    {
        out += "<U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += "0123456789ABCDEF"[(value >> shift) & 0xF];
        out += '>';
    }

    // A cell for a terminal in a format without escapes of its own: tabs and line feeds (and the CR of
    // a CRLF) as they are, other controls U+FFFD as in the text format, bidi controls by name.
    void append_shown(std::string &out, std::string_view text)
    {
        for (std::size_t at = 0; at < text.size();) {
            const obeyed c = next_character(text, at);
            const bool line_end =
                c.value == '\n' || (c.value == '\r' && c.end < text.size() && text[c.end] == '\n');
            if (c.value == 0 || c.value == '\t' || line_end)
                out.append(text.substr(at, c.end - at));
            else if (c.bidi)
                append_visible(out, c.value);
            else
                out += replacement;
            at = c.end;
        }
    }

    void append_csv_field(std::string &out, std::string_view field, bool alone, bool on_terminal)
    {
        std::string shown;
        if (on_terminal && !plain(field, {})) {
            append_shown(shown, field);
            field = shown;
        }
        if (field.find_first_of(",\"\r\n") == std::string_view::npos && !(alone && field.empty())) {
            out += field;
            return;
        }
        lexicon::append_quoted_field(out, field);
    }

    // A JSON string: quote, backslash and every control escaped, the common ones by their short
    // escapes, others as \u00XX; on a terminal, bidi controls as \uXXXX too.
    void append_json_string(std::string &out, std::string_view text, bool on_terminal)
    {
        out += '"';
        if (plain(text, "\"\\")) {
            out += text;
            out += '"';
            return;
        }
        for (std::size_t at = 0; at < text.size();) {
            const obeyed c = next_character(text, at);
            const char byte = text[at];
            if (byte == '"' || byte == '\\') {
                out += '\\';
                out += byte;
            } else if (c.value == 0 || (c.bidi && !on_terminal)) {
                out.append(text.substr(at, c.end - at));
            } else if (c.value == '\b') {
                out += "\\b";
            } else if (c.value == '\f') {
                out += "\\f";
            } else if (c.value == '\n') {
                out += "\\n";
            } else if (c.value == '\r') {
                out += "\\r";
            } else if (c.value == '\t') {
                out += "\\t";
            } else {
                out += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += hex_digits[(c.value >> shift) & 0xF];
            }
            at = c.end;
        }
        out += '"';
    }

} // namespace

bool is_bidi_control(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

std::string tsv_field(std::string_view cell, bool on_terminal)
{
    std::string field;
    field.reserve(cell.size());
    if (plain(cell, "\\")) {
        field = cell;
        return field;
    }
    for (std::size_t at = 0; at < cell.size();) {
        const obeyed c = next_character(cell, at);
        const std::string_view bytes = cell.substr(at, c.end - at);
        if (c.value == '\t')
            field += "\\t";
        else if (c.value == '\n')
            field += "\\n";
        else if (c.value == '\r')
            field += "\\r";
        else if (bytes == "\\")
            field += "\\\\";
        else if (c.value == 0 || (c.bidi && !on_terminal))
            field += bytes;
        else
            append_hex_bytes(field, bytes);
        at = c.end;
    }
    return field;
}

std::size_t output_size_estimate(const lexicon::table_view &rows)
{
    // A field takes its column's name and at most eight bytes more in every format (JSON's key
    // quotes, colon, value quotes and comma; the text format's indent and ": " and line end): an
    // estimate short of the text grew the whole output once more at its end.
    std::size_t names = 0;
    for (const std::string &column : rows.columns)
        names += column.size() + 8;
    std::size_t size = names;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        size += names + 8;
        for (std::size_t column = 0; column < rows.columns.size(); ++column)
            size += lexicon::cell_text(rows, i, column).size();
    }
    return size;
}

namespace {

    // The text of a format as it is made: all of it for a string, or handed to a writer a piece at a
    // time, so that a large output neither sits whole in memory nor faults in its pages.
    struct format_out
    {
        std::string text;
        const piece_writer *write = nullptr;
        bool written = true; ///< no write has failed

        format_out(const lexicon::table_view &rows, const piece_writer *writer)
            : write(writer)
        {
            const std::size_t estimate = output_size_estimate(rows);
            text.reserve(write ? std::min(estimate, 2 * output_piece_bytes) : estimate);
        }

        // Where a row ends: the text so far is written once it holds a piece. False once a write failed.
        bool row_done()
        {
            if (write && text.size() >= output_piece_bytes) {
                written = (*write)(text);
                text.clear();
            }
            return written;
        }

        bool finish()
        {
            if (write && written && !text.empty()) {
                written = (*write)(text);
                text.clear();
            }
            return written;
        }
    };

    template <typename Field> bool put_lines(format_out &out, const lexicon::table_view &rows, Field field)
    {
        for (std::size_t column = 0; column < rows.columns.size(); ++column)
            field(out.text, rows.columns[column], column);
        out.text += '\n';
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            for (std::size_t column = 0; column < rows.columns.size(); ++column)
                field(out.text, lexicon::cell_text(rows, i, column), column);
            out.text += '\n';
            if (!out.row_done())
                return false;
        }
        return out.finish();
    }

    bool put_tsv(format_out &out, const lexicon::table_view &rows, bool on_terminal)
    {
        return put_lines(
            out, rows, [on_terminal](std::string &line, std::string_view cell, std::size_t column) {
                if (column > 0)
                    line += '\t';
                line += tsv_field(cell, on_terminal);
            });
    }

    bool put_csv(format_out &out, const lexicon::table_view &rows, bool on_terminal)
    {
        const bool alone = rows.columns.size() == 1;
        return put_lines(
            out, rows, [alone, on_terminal](std::string &line, std::string_view cell, std::size_t column) {
                if (column > 0)
                    line += ',';
                append_csv_field(line, cell, alone, on_terminal);
            });
    }

    // Written by hand: a row object dumped whole by a JSON library took 95 of the 1,136 million
    // instructions of a search of 11,671 rows of a 110 MB lexicon, its keys escaped again in every row.
    bool put_json(format_out &out, const lexicon::table_view &rows, bool on_terminal)
    {
        out.text += '[';
        std::vector<std::string> keys;
        for (const std::string &column : rows.columns) {
            std::string key;
            append_json_string(key, column, on_terminal);
            keys.push_back(key + ":");
        }
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            out.text += i == 0 ? "\n  {" : ",\n  {";
            for (std::size_t column = 0; column < keys.size(); ++column) {
                if (column > 0)
                    out.text += ',';
                out.text += keys[column];
                append_json_string(out.text, lexicon::cell_text(rows, i, column), on_terminal);
            }
            out.text += '}';
            if (!out.row_done())
                return false;
        }
        out.text += rows.rows.empty() ? "]\n" : "\n]\n";
        return out.finish();
    }

} // namespace

std::string tsv_text(const lexicon::table_view &rows, bool on_terminal)
{
    format_out out(rows, nullptr);
    put_tsv(out, rows, on_terminal);
    return std::move(out.text);
}

std::string csv_text(const lexicon::table_view &rows, bool on_terminal)
{
    format_out out(rows, nullptr);
    put_csv(out, rows, on_terminal);
    return std::move(out.text);
}

std::string json_text(const lexicon::table_view &rows, bool on_terminal)
{
    format_out out(rows, nullptr);
    put_json(out, rows, on_terminal);
    return std::move(out.text);
}

bool write_tsv(const lexicon::table_view &rows, bool on_terminal, const piece_writer &write)
{
    format_out out(rows, &write);
    return put_tsv(out, rows, on_terminal);
}

bool write_csv(const lexicon::table_view &rows, bool on_terminal, const piece_writer &write)
{
    format_out out(rows, &write);
    return put_csv(out, rows, on_terminal);
}

bool write_json(const lexicon::table_view &rows, bool on_terminal, const piece_writer &write)
{
    format_out out(rows, &write);
    return put_json(out, rows, on_terminal);
}

} // namespace search_tool
