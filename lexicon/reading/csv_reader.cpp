// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"

#include "lexicon/reading/csv_table.h"
#include "lexicon/reading/lowercased_columns.h"
#include "lexicon/reading/parts_reader.h"
#include "lexicon/reading/read_sizes.h"
#include "lexicon/reading/read_source.h"
#include "lexicon/reading/text_check.h"
#include "lexicon/reading/text_source.h"
#include "lexicon/reading/text_window.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace lexicon {

void throw_csv_error(std::string_view name, const std::string &what)
{
    // The message takes the form "name: what", for faults with no line to point at, such as an
    // unreadable file.
    throw csv_error(std::string(name) + ": " + what);
}

void throw_csv_error(std::string_view name, std::size_t line, const std::string &what)
{
    throw csv_error(std::string(name) + ":" + std::to_string(line) + ": " + what);
}

// Rethrows a std::length_error from lowercasing (per the header, a column of more than 4 GiB) as a
// csv_error naming the file, so callers catch a single error type.
void lowercase_all_columns(
    lexicon_table &table, std::string_view name, unsigned threads, const column_choice &chosen)
{
    try {
        lowercase_columns(table, threads, chosen);
    } catch (const std::length_error &error) {
        throw_csv_error(name, error.what());
    }
}

lexicon_table read_source(const text_source &source, std::string_view name, std::size_t piece,
    bool two_threads, const batching *batches)
{
    // The checker must outlive the window's callbacks below, which hold references to it and to
    // encoding.
    encoding_thread checker;
    if (two_threads) {
        try {
            checker.start(source, name, piece);
        } catch (const std::system_error &) {
            // Falling back changes every later choice, so encoding is then checked on this thread
            // as the parser reads.
            two_threads = false; // no thread to be had: the text is checked as it is parsed
        }
    }
    text_window window = piecewise_window(source, piece);
    encoding_check encoding {window, name, two_threads};
    // Before each read of a piece, either a fault the checker thread has already found is thrown,
    // or the text held so far is checked here.
    if (two_threads)
        window.before_read = [&checker] {
            checker.throw_a_fault_found();
        };
    else
        window.before_read = [&encoding] {
            encoding.check_held();
        };
    csv_table_builder builder {{name, window, encoding}, source.size_hint};
    batching checked_batches;
    // Each batch is handed over only once its text has been checked: checked_up_to waits for the
    // checker thread, or checks on this thread, up to the batch's end offset.
    if (batches) {
        checked_batches = *batches;
        if (two_threads)
            checked_batches.checked_up_to = [&checker](std::size_t offset) {
                checker.wait_for(offset);
            };
        else
            checked_batches.checked_up_to = [&encoding](std::size_t offset) {
                encoding.check_until(offset);
            };
        builder.batches = &checked_batches;
    }
    lexicon_table table;
    try {
        table = builder.parse();
        // A parse that succeeds still calls check_the_rest before the table is returned, so a
        // fault it finds fails the read.
        builder.check_the_rest();
    } catch (const stream_given_up &) {
        // Rethrown at once, before the rest is checked.
        throw;
    } catch (const csv_error &) {
        // After a fault of structure the rest is still checked, so that an encoding fault from
        // finish or check_the_rest can be thrown in place of the one caught.
        if (two_threads) {
            checker.finish();
        } else {
            try {
                builder.check_the_rest();
            } catch (const stream_given_up &) {
                // The rest cannot be checked: the fault found stands.
            }
        }
        throw;
    }
    if (two_threads)
        checker.finish();
    return table;
}

namespace {

    // Reads the file at path; its rows are kept, or handed over in batches where batches is set.
    lexicon_table read_file(const std::filesystem::path &path, std::string_view name, const read_hooks &hooks,
        const batching *batches, unsigned &threads)
    {
        // O_NONBLOCK keeps open from waiting on a named pipe that has no writer.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            fail_read(name, errno);
        const file_closer closer {fd};
        struct stat opened;
        if (::fstat(fd, &opened) != 0)
            fail_read(name, errno);
        const bool regular = S_ISREG(opened.st_mode);
        const text_source source = regular ? regular_file_source(fd, opened, name, hooks.after_each_read)
                                           : stream_source(fd, opened, name);
        // Only a regular file can be seen to change; it is compared against the stat taken at
        // opening, both after a parse error and after success, so a file altered mid-read reports
        // that change rather than a parse fault.
        const auto changed = [&] {
            struct stat now;
            return regular && ::fstat(fd, &now) == 0 && !same_file_state(opened, now);
        };
        // A large file is read in parts at once where it can be; batches are read in order, since their
        // reader keeps only a few rows.
        const unsigned parts = regular && !batches ? parts_for(source.size_hint) : 1;
        if (parts > 1) {
            std::optional<lexicon_table> table;
            try {
                table = read_in_parts(source, name, parts, part_piece);
            } catch (const csv_error &) {
                if (changed())
                    fail_changed(name);
                throw;
            }
            // An empty result means the parts could not be used, and the file is read again as one
            // below.
            if (table) {
                if (changed())
                    fail_changed(name);
                // The count of threads that read the file is passed out so lowercasing can use the
                // same number.
                threads = parts;
                return std::move(*table);
            }
        }
        // Below a few megabytes a second thread saves less than it costs to start.
        const bool two_threads =
            regular && source.size_hint >= two_thread_min && std::thread::hardware_concurrency() >= 2;
        threads = two_threads ? 2 : 1;
        lexicon_table table;
        try {
            table = read_source(source, name, read_piece, two_threads, batches);
        } catch (const csv_error &) {
            if (changed())
                fail_changed(name);
            throw;
        }
        if (changed())
            fail_changed(name);
        return table;
    }

} // namespace

lexicon_table read_csv_file(const std::filesystem::path &path, std::string_view name, const read_hooks &hooks,
    bool lowercase, const column_choice &lowercased)
{
    unsigned threads = 1;
    // Passing no batches makes read_file keep every row.
    lexicon_table table = read_file(path, name, hooks, nullptr, threads);
    if (hooks.text_read)
        hooks.text_read();
    // The columns are then lowercased on the threads that read them: that took an eighth of a 110 MB
    // load on two.
    if (lowercase)
        lowercase_all_columns(table, name, threads, lowercased);
    return table;
}

lexicon_table read_csv_file_in_batches(const std::filesystem::path &path, std::string_view name,
    std::size_t batch_bytes, const std::function<void(lexicon_table &)> &on_batch, const read_hooks &hooks)
{
    // checked_up_to is left empty here; read_source fills it in with the checker that matches its
    // thread choice.
    const batching batches {batch_bytes, on_batch, {}};
    unsigned threads = 1;
    // The thread count is unused, since batches are not lowercased here.
    return read_file(path, name, hooks, &batches, threads);
}

} // namespace lexicon
