// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/text_layout.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/search/search.h"
#include "search_tool/formats.h"
#include "search_tool/terminal_width.h"

#include <algorithm>

namespace search_tool {

namespace {

    constexpr std::string_view bold_on = "\x1b[1m";
    constexpr std::string_view bold_off = "\x1b[22m";
    constexpr std::string_view reverse_on = "\x1b[7m";
    constexpr std::string_view reverse_off = "\x1b[27m";
    constexpr std::string_view replacement = "\xEF\xBF\xBD";

    struct character
    {
        std::size_t begin;
        std::size_t end;
        char32_t value;
    };

    character character_at(std::string_view text, std::size_t at)
    {
        if (static_cast<unsigned char>(text[at]) < 0x80)
            return {at, at + 1, static_cast<unsigned char>(text[at])};
        const lexicon::code_point c = lexicon::decode_utf8(text.data() + at);
        return {at, at + c.length, c.value};
    }

    bool is_gap(char32_t c)
    {
        return c == ' ' || c == '\t';
    }

    bool is_control(char32_t c)
    {
        return c < 0x20 || (c >= 0x7F && c < 0xA0);
    }

    // A bidi control is shown by name, "<U+202E>", so that no meaning can be shown reversed and the
    // reader sees that the cell holds one.
    constexpr std::size_t bidi_name_columns = 8;

    void append_bidi_name(std::string &out, char32_t c)
    {
        out += "<U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += "0123456789ABCDEF"[(c >> shift) & 0xF];
        out += '>';
    }

    // Writes lines of one field, each a run of the text's bytes, with the styles switched where they
    // change and closed at each line's end, so that no indent or pager line is left reversed.
    struct line_writer
    {
        std::string &out;
        std::string_view text;
        const std::vector<lexicon::text_span> &spans;
        bool bold;
        bool escapes;
        bool open = false; ///< a line has been started and not ended
        bool reversed = false;

        bool highlighted(std::size_t at) const
        {
            const auto after = std::upper_bound(
                spans.begin(), spans.end(), at, [](std::size_t position, const lexicon::text_span &span) {
                    return position < span.end;
                });
            return after != spans.end() && after->begin <= at;
        }

        void start(std::string_view prefix)
        {
            out += prefix;
            if (escapes && bold)
                out += bold_on;
            open = true;
        }

        void put(std::size_t begin, std::size_t end)
        {
            for (std::size_t at = begin; at < end;) {
                const character c = character_at(text, at);
                const bool want = highlighted(c.begin);
                if (escapes && want != reversed) {
                    out += want ? reverse_on : reverse_off;
                    reversed = want;
                }
                if (c.value == '\t')
                    out += ' ';
                else if (is_bidi_control(c.value))
                    append_bidi_name(out, c.value);
                else if (is_control(c.value))
                    out += replacement;
                else
                    out.append(text.substr(c.begin, c.end - c.begin));
                at = c.end;
            }
        }

        void finish()
        {
            if (escapes && reversed)
                out += reverse_off;
            reversed = false;
            if (escapes && bold)
                out += bold_off;
            // A name whose text went to the next line leaves no space at its line's end.
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            out += '\n';
            open = false;
        }
    };

    std::size_t columns_of(character c)
    {
        if (c.value == '\t')
            return 1;
        if (is_control(c.value))
            return 1;
        if (is_bidi_control(c.value))
            return bidi_name_columns;
        return static_cast<std::size_t>(terminal_columns(c.value));
    }

    // One paragraph (no line break in it) of text, wrapped into lines.
    void wrap_paragraph(
        line_writer &writer, std::size_t begin, std::size_t end, std::string_view &prefix, std::size_t width)
    {
        const std::string_view text = writer.text;
        writer.start(prefix);
        std::size_t used = terminal_width(prefix);
        prefix = hanging_indent;
        const std::size_t indent = terminal_width(hanging_indent);
        bool line_has_text = false;
        for (std::size_t at = begin; at < end;) {
            // The gap before the next word, then the word.
            std::size_t word_begin = at;
            std::size_t gap_columns = 0;
            while (word_begin < end) {
                const character c = character_at(text, word_begin);
                if (!is_gap(c.value))
                    break;
                gap_columns += 1;
                word_begin = c.end;
            }
            std::size_t word_end = word_begin;
            std::size_t word_columns = 0;
            while (word_end < end) {
                const character c = character_at(text, word_end);
                if (is_gap(c.value))
                    break;
                word_columns += columns_of(c);
                word_end = c.end;
            }
            if (word_begin == word_end) { // spaces at the paragraph's end
                at = end;
                break;
            }
            if (width == 0 || used + gap_columns + word_columns <= width) {
                writer.put(at, word_end);
                used += gap_columns + word_columns;
                line_has_text = true;
                at = word_end;
                continue;
            }
            // A word that fits a line of its own goes there, even from a line that holds only the
            // field's name: a name alone reads better than a word cut in two.
            if ((line_has_text || used > indent) && indent + word_columns <= width) {
                writer.finish();
                writer.start(prefix);
                used = indent;
                writer.put(word_begin, word_end);
                used += word_columns;
                at = word_end;
                continue;
            }
            // A word longer than a line: as much of it as fits, a character and its marks at a time.
            if (line_has_text) {
                writer.put(at, word_begin);
                used += gap_columns;
            }
            for (std::size_t piece = word_begin; piece < word_end;) {
                const character c = character_at(text, piece);
                const std::size_t columns = columns_of(c);
                if (used + columns > width && used > indent && columns > 0) {
                    writer.finish();
                    writer.start(prefix);
                    used = indent;
                }
                writer.put(c.begin, c.end);
                used += columns;
                piece = c.end;
            }
            line_has_text = true;
            at = word_end;
        }
        writer.finish();
    }

    // The first root or affix column that holds text in row i, or npos.
    std::size_t heading_column(const lexicon::table_view &rows, std::size_t i)
    {
        for (std::size_t column = 0; column < rows.columns.size(); ++column) {
            if (lexicon::is_form_column(rows.columns[column]) && !lexicon::cell_text(rows, i, column).empty())
                return column;
        }
        return lexicon::table_view::npos;
    }

} // namespace

void append_wrapped(std::string &out, std::string_view first_prefix, std::string_view text,
    const std::vector<lexicon::text_span> &spans, bool bold, const layout_options &options)
{
    line_writer writer {out, text, spans, bold, options.escapes};
    std::string_view prefix = first_prefix;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = text.find('\n', begin);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        const std::size_t stop = end > begin && text[end - 1] == '\r' && !last ? end - 1 : end;
        wrap_paragraph(writer, begin, stop, prefix, options.width);
        if (last)
            break;
        begin = end + 1;
    }
}

std::string lay_out_entries(const lexicon::table_view &rows, const std::vector<std::size_t> &searched,
    lexicon::span_finder &finder, lexicon::compared_form form, const layout_options &options)
{
    std::string out;
    out.reserve(output_size_estimate(rows));
    std::vector<lexicon::text_span> no_spans;
    std::vector<bool> is_searched(rows.columns.size(), false);
    for (const std::size_t column : searched)
        is_searched[column] = true;
    // Without escapes no highlight is drawn, so none is looked for.
    bool highlighting = options.escapes;
    const auto highlight_end = std::chrono::steady_clock::now() + options.highlight_budget;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        if (i > 0)
            out += '\n';
        const lexicon::table_row where = lexicon::locate_row(rows, rows.rows[i]);
        const lexicon::table_view::drawn_table &drawn = rows.tables[where.table];
        const auto spans_of = [&](std::size_t column, std::string_view cell) {
            const std::size_t source = drawn.column_of[column];
            if (!highlighting || source == lexicon::table_view::npos || !is_searched[column])
                return no_spans;
            const auto left = highlight_end - std::chrono::steady_clock::now();
            lexicon::found_spans found;
            if (left > std::chrono::steady_clock::duration::zero())
                found = lexicon::match_spans(finder, cell,
                    lexicon::lowercased_text(*drawn.table, where.row, source), form, std::string_view::npos,
                    std::min<std::chrono::steady_clock::duration>(left, lexicon::span_time_budget));
            // Out of time, the rest is shown as found, without highlights: a cell's matches are shown
            // whole or not at all.
            if (left <= std::chrono::steady_clock::duration::zero()
                || (found.stopped && std::chrono::steady_clock::now() >= highlight_end)) {
                highlighting = false;
                if (options.highlights_stopped)
                    *options.highlights_stopped = true;
                return no_spans;
            }
            return found.spans;
        };
        const std::size_t heading = heading_column(rows, i);
        if (heading != lexicon::table_view::npos) {
            const std::string_view cell = lexicon::cell_text(rows, i, heading);
            append_wrapped(out, {}, cell, spans_of(heading, cell), true, options);
        }
        for (std::size_t column = 0; column < rows.columns.size(); ++column) {
            const std::string_view cell = lexicon::cell_text(rows, i, column);
            if (column == heading || cell.empty())
                continue;
            std::string prefix(field_indent);
            // A column's name is the file's text too.
            line_writer name {prefix, rows.columns[column], no_spans, false, false};
            name.put(0, rows.columns[column].size());
            prefix += ": ";
            append_wrapped(out, prefix, cell, spans_of(column, cell), false, options);
        }
    }
    return out;
}

} // namespace search_tool
