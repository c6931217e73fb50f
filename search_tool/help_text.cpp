// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/help_text.h"

#include "search_tool/terminal_width.h"

#include <algorithm>

namespace search_tool {

namespace {

    // Appends line broken at its spaces into lines of at most width columns where its words allow,
    // each continuation indented by indent spaces; the spaces at a break are dropped.
    void wrap_line(std::string &wrapped, std::string_view line, std::size_t indent, std::size_t width)
    {
        std::size_t column = 0;
        bool first_word = true;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t word_start = std::min(line.find_first_not_of(' ', at), line.size());
            const std::size_t word_end = std::min(line.find(' ', word_start), line.size());
            const std::string_view spaces = line.substr(at, word_start - at);
            const std::string_view word = line.substr(word_start, word_end - word_start);
            at = word_end;
            if (word.empty())
                break;
            const std::size_t word_width = terminal_width(word);
            if (!first_word && column + spaces.size() + word_width > width) {
                wrapped += '\n';
                wrapped.append(indent, ' ');
                column = indent;
            } else {
                wrapped += spaces;
                column += spaces.size();
            }
            wrapped += word;
            column += word_width;
            first_word = false;
        }
        wrapped += '\n';
    }

    // The column where a line's text continues when it is wrapped: where its description starts (after
    // a gap of two spaces or more, as in "  --forms   Search..."), else where its text starts.
    std::size_t hanging_indent(std::string_view line)
    {
        const std::size_t text = std::min(line.find_first_not_of(' '), line.size());
        const std::size_t gap = line.find("  ", text);
        if (gap == std::string_view::npos)
            return text;
        const std::size_t described = line.find_first_not_of(' ', gap);
        return described == std::string_view::npos ? text : described;
    }

} // namespace

std::string wrap_help(std::string_view help, std::size_t width)
{
    std::string wrapped;
    while (!help.empty()) {
        const std::size_t end = std::min(help.find('\n'), help.size());
        std::string line(help.substr(0, end));
        help.remove_prefix(std::min(end + 1, help.size()));
        std::size_t indent = hanging_indent(line);
        const std::size_t text = std::min(line.find_first_not_of(' '), line.size());
        // A description column that leaves too little room: the option stays on its line and its
        // description goes below it, indented a little, as man pages have them.
        if (indent * 2 > width && terminal_width(line) > width) {
            indent = std::min<std::size_t>(6, width / 4);
            if (hanging_indent(line) != text) {
                const std::size_t gap = line.find("  ", text);
                wrapped += line.substr(0, gap) + '\n';
                line = line.substr(line.find_first_not_of(' ', gap));
            } else {
                line = line.substr(text);
            }
            line.insert(0, indent, ' ');
        }
        wrap_line(wrapped, line, indent, width);
    }
    return wrapped;
}

} // namespace search_tool
