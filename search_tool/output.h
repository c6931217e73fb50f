// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace search_tool {

/// Whether the output may hold colour escapes: where it is a terminal, always or never.
enum class color_choice { automatic, always, never };

struct terminal_size
{
    std::size_t columns = 0;
    std::size_t rows = 0;
};

/// The size of the terminal that the standard output is, or none when it is not a terminal. A terminal
/// that reports no size is taken as 80 columns by 24 rows.
std::optional<terminal_size> output_terminal();

/// Whether the text format uses escape sequences: always, never, or (auto) on a terminal when NO_COLOR
/// is unset or empty and TERM names a terminal that has them (set, and not "dumb"). An explicit --color
/// always wins over NO_COLOR and TERM, as it does over a pipe.
bool use_escapes(color_choice color, bool on_terminal, const char *no_color, const char *term);

/// The command that pages, from $PAGER: unset gives "less"; empty or "cat" gives none.
std::optional<std::string> pager_command(const char *pager);

/// Writes text to the standard output, or through the shell command pager, which reads it on its
/// standard input, with LESS=FRX unless LESS is set (quit at once when the text fits, keep the escapes,
/// leave the screen as it is). A pager that cannot be started leaves the text to be written directly;
/// a pager quit early is no error. Returns false, with errno set, when the text could not be written.
bool write_output(std::string_view text, const std::optional<std::string> &pager);

/// The rows text takes on a terminal of this many columns, a line longer than the terminal taking as
/// many rows as it fills (escape sequences count as nothing): "ab\ncdef\n" on 3 columns takes 3.
std::size_t screen_rows(std::string_view text, std::size_t columns);

} // namespace search_tool
