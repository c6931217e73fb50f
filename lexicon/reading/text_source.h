// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/reading/csv_error.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

// The bytes a reader parses, and where they come from: a regular file, a pipe or device, or memory.
namespace lexicon {

// A pipe or device that is given up on before its end: past stream_limit, or silent for
// stream_wait_seconds. Where the text already holds a fault, that fault is the answer.
struct stream_given_up : csv_error
{
    using csv_error::csv_error;
};

// Where a text read in pieces comes from; see text_window.
struct text_source
{
    std::function<std::size_t(std::size_t, char *, std::size_t)> read_at;
    std::function<std::size_t(std::size_t)> line_feeds_before; ///< empty where it cannot be read again
    std::size_t size_hint = 0; ///< the text's size, as far as it is known beforehand
};

// Line feeds in text before an offset, for the messages about a text held in memory.
std::function<std::size_t(std::size_t)> line_feeds_counter(std::string_view text);

// A text held in memory, read as a file would be: for the tests of reading.
text_source memory_source(std::string_view text);

// Throws csv_error "name: cannot read: " and what the error number says.
[[noreturn]] void fail_read(std::string_view name, int error);

// Throws csv_error "name changed while it was being read".
[[noreturn]] void fail_changed(std::string_view name);

// Closes a file where it goes out of scope.
struct file_closer
{
    int fd;

    ~file_closer() { ::close(fd); }
};

// A write to the file moves its modification and change times; ctime also moves when the times are
// set back by hand.
bool same_file_state(const struct stat &a, const struct stat &b);

// A regular file is read up to the size it had when it was opened: a read that ends before it, or a
// size or time that has moved since, is a file that changed under the reader, which would give part
// of a table, or a fault of parsing where there is none.
text_source regular_file_source(int fd, const struct stat &opened, std::string_view name,
    const std::function<void(std::size_t)> &after_each_read);

// A pipe can be read neither at an offset nor again: once, in order, by one reader; and it may not
// end.
text_source stream_source(int fd, const struct stat &opened, std::string_view name);

} // namespace lexicon
