// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_tool/word_output.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/words/word_json.h"
#include "search_tool/terminal_width.h"
#include "search_tool/text_layout.h"

#include <algorithm>

namespace gloss_tool {

namespace {

    namespace words = lexicon::words;

    constexpr std::string_view bold_on = "\x1b[1m";
    constexpr std::string_view bold_off = "\x1b[22m";
    constexpr std::string_view replacement = "\xEF\xBF\xBD";

    // Covers C0 (below 0x20), DEL (0x7F) and C1 (0x80 to 0x9F). A tab is below 0x20 too, so
    // append_terminal_safe tests for it first and writes a space for it instead.
    bool is_control(char32_t c)
    {
        return c < 0x20 || (c >= 0x7F && c < 0xA0);
    }

    // text, or a copy in scratch with each ill-formed byte as U+FFFD.
    std::string_view well_formed(std::string_view text, std::string &scratch)
    {
        // Well-formed text is returned as it is, and scratch is left alone. Otherwise each round
        // copies the good prefix, appends one replacement for the single bad byte, and rescans the
        // rest. So three bad bytes in a row give three replacements. The returned view then points
        // into scratch, so scratch must not change while it is in use.
        std::size_t bad = lexicon::find_invalid_utf8(text);
        if (bad == std::string_view::npos)
            return text;
        scratch.clear();
        while (bad != std::string_view::npos) {
            scratch.append(text.substr(0, bad));
            scratch.append(replacement);
            text.remove_prefix(bad + 1);
            bad = lexicon::find_invalid_utf8(text);
        }
        scratch.append(text);
        return scratch;
    }

    // The reason without the "word: " that begins it, for a line that already shows the word.
    std::string_view reason_of(const words::parsed_word &word)
    {
        // Strips only when the error begins with the exact written word followed by ": ". For
        // example, "wezvwïmpa: ï is not a New Ithkuil letter" for the word wezvwïmpa gives "ï is
        // not a New Ithkuil letter"; any other error is kept whole.
        std::string_view reason = word.error;
        if (reason.starts_with(word.written) && reason.substr(word.written.size()).starts_with(": "))
            reason.remove_prefix(word.written.size() + 2);
        return reason;
    }

    // A JSON line for a terminal: DEL and the C1 controls, which JSON leaves as they are, written as
    // escapes (the line is all strings and punctuation, so an escape is the same text to a reader).
    void append_json_terminal_safe(std::string &out, std::string_view line)
    {
        constexpr std::string_view hex = "0123456789abcdef";
        for (std::size_t at = 0; at < line.size();) {
            const auto byte = static_cast<unsigned char>(line[at]);
            const lexicon::code_point c =
                byte < 0x80 ? lexicon::code_point {byte, 1} : lexicon::decode_utf8(line.data() + at);
            if (c.value >= 0x7F && c.value < 0xA0) {
                out += "\\u00";
                out += hex[c.value >> 4];
                out += hex[c.value & 0xF];
            } else {
                out.append(line.substr(at, c.length));
            }
            at += c.length;
        }
    }

    // A word as shown: on a terminal without its control characters.
    void append_shown(std::string &out, std::string_view text, bool terminal)
    {
        if (terminal)
            append_terminal_safe(out, text);
        else
            out.append(text);
    }

    // Pads by display width as terminal_width measures it, not by bytes. Text as wide as columns,
    // or wider, gets no padding rather than an underflowed count.
    void append_padded(std::string &out, std::string_view text, std::size_t columns)
    {
        out.append(text);
        const std::size_t width = search_tool::terminal_width(text);
        out.append(columns > width ? columns - width : 0, ' ');
    }

    // A root's slot line: prefix and text plain, then its meaning in bold.
    void append_root_meaning(std::string &out, const std::string &prefix, const std::string &text,
        std::string_view meaning, const search_tool::layout_options &layout)
    {
        const std::vector<lexicon::text_span> no_spans;
        // The whole line is measured to decide the layout. For example, a 20-column prefix, 30
        // columns of values and a 40-column meaning make 90 columns, which is more than 80: the
        // meaning then moves to its own hanging-indented line. Width 0 always keeps one line.
        const std::size_t width = search_tool::terminal_width(prefix) + search_tool::terminal_width(text)
            + search_tool::terminal_width(meaning);
        if (layout.width == 0 || width <= layout.width) {
            search_tool::append_wrapped(out, prefix + text, meaning, no_spans, true, layout);
            return;
        }
        // Trailing spaces are trimmed from the values only in the split layout, where nothing
        // follows them on their line.
        std::string values = text;
        while (!values.empty() && values.back() == ' ')
            values.pop_back();
        search_tool::append_wrapped(out, prefix, values, no_spans, false, layout);
        search_tool::append_wrapped(out, search_tool::hanging_indent, meaning, no_spans, true, layout);
    }

    // One word's block: the word (bold) and its gloss, then a line a slot, each wrapped to the width.
    void describe_word(glosser &g, const words::parsed_word &word, std::string &out)
    {
        search_tool::layout_options layout;
        layout.width = g.style.width;
        layout.escapes = g.style.escapes;
        const std::vector<lexicon::text_span> no_spans;
        // words_written counts across every text this glosser has handled, so the blank line also
        // separates the first word of a new text from the last word of the one before.
        if (g.words_written > 0)
            out += '\n';

        std::string heading;
        append_terminal_safe(heading, word.written);
        // Measured after the control characters are made safe, so the offset is the byte length of
        // the word as written into out.
        const std::size_t word_bytes = heading.size();
        std::string_view rest;
        if (!word.ok()) {
            heading += ": ";
            rest = reason_of(word);
        } else if (word.kind == words::word_kind::foreign_text) {
            heading += "  ";
            rest = "foreign text, after a carrier: not read";
        } else {
            heading += " (";
            heading += words::kind_name(word.kind);
            heading += ")  ";
            rest = g.gloss;
        }
        const std::size_t start = out.size();
        search_tool::append_wrapped(out, heading, rest, no_spans, false, layout);
        if (g.style.escapes) {
            // The bold-off sequence goes in first, right after the word's bytes. Inserting the
            // bold-on sequence at start first would shift that offset. This relies on the wrapped
            // output beginning with the heading's bytes unchanged.
            out.insert(start + word_bytes, bold_off);
            out.insert(start, bold_on);
        }
        // Unreadable and foreign words get only their heading block, with no slot lines.
        if (!word.ok() || word.kind == words::word_kind::foreign_text)
            return;

        words::describe_slots(word, *g.lexicon, g.lines);
        // A first pass finds the widest slot name and the widest letters over all lines, so that
        // every line's columns align. The +2 in the padding leaves two spaces between columns.
        std::size_t slot_columns = 0;
        std::size_t letter_columns = 0;
        for (const words::slot_line &line : g.lines) {
            slot_columns = std::max(slot_columns, search_tool::terminal_width(line.slot));
            letter_columns = std::max(letter_columns, search_tool::terminal_width(line.letters));
        }
        std::string prefix;
        std::string text;
        for (const words::slot_line &line : g.lines) {
            prefix.assign(search_tool::field_indent);
            append_padded(prefix, line.slot, slot_columns + 2);
            append_padded(prefix, line.letters, letter_columns + 2);
            text.clear();
            append_terminal_safe(text, line.values);
            if (line.has_entry) {
                // The entry's form is the lexicon's text, as its meaning is: neither steers the terminal.
                if (!text.empty())
                    text += "; ";
                append_terminal_safe(text, line.entry_form);
                if (line.missing) {
                    text += " is not in the lexicon";
                } else {
                    // The gloss is preferred as the meaning. When both are present, the lexicon
                    // meaning goes in parentheses before it, giving "form (meaning): gloss". With
                    // only a meaning, the line reads "form: meaning".
                    const std::string_view meaning =
                        line.entry_gloss.empty() ? line.entry_meaning : line.entry_gloss;
                    if (!line.entry_meaning.empty() && !line.entry_gloss.empty()) {
                        text += " (";
                        append_terminal_safe(text, line.entry_meaning);
                        text += ")";
                    }
                    if (!meaning.empty()) {
                        text += ": ";
                        // The root's meaning is what a reader looks for first, in bold: after the
                        // values where the line fits, else on the lines after them.
                        if (line.slot.starts_with("Cr")) {
                            append_root_meaning(out, prefix, text, meaning, layout);
                            // append_root_meaning has already written this slot's line, so the
                            // plain wrapped line below is skipped for it.
                            continue;
                        }
                        append_terminal_safe(text, meaning);
                    }
                }
            }
            search_tool::append_wrapped(out, prefix, text, no_spans, false, layout);
        }
    }

} // namespace

void append_terminal_safe(std::string &out, std::string_view text)
{
    // Each ASCII byte is checked on its own. Longer sequences are decoded only to test for C1 and
    // are then copied whole, which is why the text must be well-formed.
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte == '\t')
                out += ' ';
            else if (is_control(byte))
                out += replacement;
            else
                out += static_cast<char>(byte);
            ++at;
            continue;
        }
        const lexicon::code_point c = lexicon::decode_utf8(text.data() + at);
        if (is_control(c.value))
            out += replacement;
        else
            out.append(text.substr(at, c.length));
        at += c.length;
    }
}

void gloss_text(glosser &g, std::string_view text, std::string &out)
{
    // After this, text may view g.scratch, which nothing else in this call changes.
    text = well_formed(text, g.scratch);
    // The vectors are kept between texts and may be longer than this text needs, so the loop goes
    // by the returned count rather than by g.words.size().
    const std::size_t count = words::read_text(text, g.cuts, g.words);
    const words::gloss_style style = g.style.full ? words::gloss_style::full : words::gloss_style::brief;
    for (std::size_t i = 0; i < count; ++i) {
        const words::parsed_word &word = g.words[i];
        if (!word.ok())
            g.some_unread = true;
        // Cleared for every word, so an unreadable or foreign word leaves the gloss empty for
        // describe_word and append_json.
        g.gloss.clear();
        if (word.ok() && word.kind != words::word_kind::foreign_text)
            words::append_gloss(g.gloss, word, *g.lexicon, style);
        switch (g.style.format) {
        case gloss_format::text:
            describe_word(g, word, out);
            break;
        case gloss_format::gloss:
            append_shown(out, word.written, g.style.terminal);
            out += '\t';
            if (!word.ok()) {
                out += "error: ";
                append_shown(out, reason_of(word), g.style.terminal);
            } else if (word.kind == words::word_kind::foreign_text) {
                out += "(foreign text)";
            } else {
                append_shown(out, g.gloss, g.style.terminal);
            }
            out += '\n';
            break;
        case gloss_format::json:
            // JSON escapes every C0 control character; C1 ones are plain characters to it.
            if (g.style.terminal) {
                // On a terminal, the object is built on its own first, so that the C1 escaping
                // pass covers just this line.
                std::string line;
                words::append_json(line, word, g.gloss);
                append_json_terminal_safe(out, line);
            } else {
                words::append_json(out, word, g.gloss);
            }
            out += '\n';
            break;
        }
        // Counts unreadable words too; describe_word uses this count to place the blank line
        // between blocks.
        ++g.words_written;
    }
}

} // namespace gloss_tool
