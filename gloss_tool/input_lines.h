// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <unistd.h>

namespace gloss_tool {

/// The bytes read at once, and the longest stretch of a line held: a longer line is handed on in parts.
inline constexpr std::size_t input_block = 128 * 1024;
inline constexpr std::size_t longest_line = 1024 * 1024;

/// The part of a line too long to hold that can be handed on now: up to its last space or tab, else
/// (one word longer than longest_line) all of it.
inline std::size_t line_part_end(std::string_view held)
{
    const std::size_t gap = held.find_last_of(" \t");
    return gap == std::string_view::npos || gap == 0 ? held.size() : gap;
}

/// Reads fd to its end a block at a time, as the bytes arrive: hands each line (without its line feed,
/// nor a carriage return before it) to each_line as soon as it is whole, and calls after_block once the
/// lines of a block are handed on, so that a line that arrives alone is answered at once. A line longer
/// than longest_line is handed on in parts cut at white space, so that what is held never grows past
/// it. after_block returning false stops the reading (the output is gone). Returns false, with errno
/// set, when a read fails.
template <typename line_handler, typename block_handler>
bool read_lines(int fd, line_handler &&each_line, block_handler &&after_block)
{
    std::string held;
    held.reserve(input_block);
    std::string buffer(input_block, '\0');
    char *block = buffer.data();
    for (;;) {
        const ssize_t got = ::read(fd, block, input_block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        std::string_view fresh(block, static_cast<std::size_t>(got));
        for (std::size_t end; (end = fresh.find('\n')) != std::string_view::npos;) {
            std::string_view line = fresh.substr(0, end);
            if (!held.empty()) {
                held.append(line);
                line = held;
            }
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            each_line(line);
            held.clear();
            fresh.remove_prefix(end + 1);
        }
        held.append(fresh);
        while (held.size() > longest_line) {
            const std::size_t end = line_part_end(held);
            each_line(std::string_view(held).substr(0, end));
            held.erase(0, end);
        }
        if (!after_block())
            return true;
    }
    if (!held.empty()) {
        std::string_view line = held;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        each_line(line);
        after_block();
    }
    return true;
}

} // namespace gloss_tool
