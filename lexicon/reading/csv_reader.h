// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/reading/csv_error.h"
#include "lexicon/reading/lowercased_columns.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexicon {

/// What read_csv_file calls as it goes, for those who want to know.
struct read_hooks
{
    /// Once the whole text has been read and found sound, before the columns are lowercased (the last
    /// part of a read, and an eighth of it).
    std::function<void()> text_read;
    /// After each read of a regular file, with the bytes read so far, on whichever thread read them: for
    /// the tests of a file that changes while it is read.
    std::function<void(std::size_t)> after_each_read;
};

/// Reads and parses the file at path. Throws csv_error where it cannot be opened or read (a folder,
/// no permission) or parsed; the caller tells a missing file apart before calling.
///
/// The read ends at the first fault of the text (invalid UTF-8, a NUL byte), however much is left; the
/// first such fault is reported even after a fault of structure before it, for which the rest is read
/// and checked (of a pipe or device, as far as the limits below). Faults of the file itself:
///
/// | source                                                  | error                                        |
/// |---------------------------------------------------------|----------------------------------------------|
/// | a regular file cut short, written to or grown meanwhile | roots.csv changed while it was being read    |
/// | a named pipe that gives no bytes for 10 s               | roots.csv: a named pipe, and nothing was     |
/// |                                                         | written to it in 10 seconds                  |
/// | a pipe or device past 4 GiB                             | roots.csv: more than 4 GiB from a pipe or    |
/// |                                                         | device; a lexicon this large must be a       |
/// |                                                         | regular file                                 |
///
/// Without lowercase, no column is lowercased: lowercased_column_text gives each column's own text until the
/// caller lowercases the columns it searches (lowercase_column), which then fails only for a column of more
/// than 4 GiB. With it, the columns that lowercased picks are lowercased, every column where it is empty.
lexicon_table read_csv_file(const std::filesystem::path &path, std::string_view name,
    const read_hooks &hooks = {}, bool lowercase = true, const column_choice &lowercased = {});

/// read_csv_file without keeping the rows: they are handed to on_batch a batch at a time, as read (no
/// column lowercased), each batch ending after the record that passes batch_bytes of text. The table
/// that on_batch gets is emptied and its memory reused for the next batch, so that a reader that keeps
/// a few rows never makes the whole file resident; on_batch may lowercase its columns. Its text has
/// been checked to be well-formed UTF-8 without NUL bytes, but a fault may still follow: only a read
/// that returns has read a sound file, and then the batches hold its rows in order, exactly as
/// read_csv_file reads them. Throws as read_csv_file does; returns the columns, with no rows.
lexicon_table read_csv_file_in_batches(const std::filesystem::path &path, std::string_view name,
    std::size_t batch_bytes, const std::function<void(lexicon_table &)> &on_batch,
    const read_hooks &hooks = {});

} // namespace lexicon
