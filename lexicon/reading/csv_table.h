// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/huge_pages.h"
#include "lexicon/base/table.h"
#include "lexicon/reading/read_sizes.h"
#include "lexicon/reading/record_lexer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The table builder: a table's columns from the record lexer's fields.
namespace lexicon {

// Rows handed to a reader a batch at a time, in the same memory, rather than kept: a search that
// keeps only the rows it finds then never makes the whole table resident.
struct batching
{
    std::size_t bytes; ///< a batch ends after the record that passes this many bytes of text
    std::function<void(lexicon_table &)> on_batch;
    /// Returns once the text before an offset has been checked, or throws the fault found in it:
    /// the batch's reader may count on well-formed UTF-8.
    std::function<void(std::size_t)> checked_up_to;
};

// Column names as written, except that an empty one becomes "Column N" and a repeat gets " (2)",
// " (3)"... A generated name never takes a name written elsewhere in the header, so no column hides
// another and every name that was unique as written stays as written.
std::vector<std::string> unique_names(std::vector<std::string> written);

// A thread that is waited for where it goes out of scope.
struct joining_thread
{
    std::thread thread;

    void join()
    {
        if (thread.joinable())
            thread.join();
    }

    ~joining_thread() { join(); }
};

// Builds a table from a text's records: its columns' text and row ends, all at once or a batch at a
// time.
struct csv_table_builder
{
    record_lexer lexer;
    std::size_t size_hint; ///< the text's size, where it is known beforehand, else 0
    /// Where set, the rows are handed over a batch at a time and their memory reused; see batching.
    const batching *batches = nullptr;
    std::vector<buffer_range> ahead {}; ///< the column buffers' parts that the table will fill
    joining_thread resident_maker {}; ///< makes the pages of ahead resident, ahead of the parse
    std::size_t rows_before_batch = 0; ///< rows handed over in earlier batches

    // Grows the column buffers once, from the share each column took of the first rows, to hold the
    // text up to offset until, so that a large file is not copied again and again as they double.
    // Over-estimates cost little: pages never written are never resident.
    void reserve_from_sample(lexicon_table &table, const std::vector<column_writer> &writers,
        std::size_t body_start, std::size_t until);

    // Checks the encoding from where the check has reached to the end of the text, a piece at a time,
    // in memory that does not grow.
    void check_the_rest();

    // Hands the rows read so far to the batch's reader, once the text they came from has been
    // checked, and empties the table for the next rows in the same memory.
    void hand_over(lexicon_table &table, std::vector<column_writer> &writers);

    // The table of the text, or its first fault: the header, then every record, checked as they are
    // read (or a batch at a time, where batches is set).
    lexicon_table parse();
};

} // namespace lexicon
