// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/testing/csv_reader_testing.h"

#include "lexicon/reading/csv_table.h"
#include "lexicon/reading/read_source.h"
#include "lexicon/reading/text_check.h"
#include "lexicon/reading/text_source.h"
#include "lexicon/reading/text_window.h"

namespace lexicon {

namespace {

    // The first fault of encoding in the text is the better answer than a fault of structure before it:
    // it says why the rest went wrong. So the whole text is checked before a table or an error is given;
    // a pipe or device, up to the point where it is given up on.
    lexicon_table parse_window(text_window &window, std::string_view name, std::size_t size_hint)
    {
        encoding_check encoding {window, name};
        csv_table_builder builder {{name, window, encoding}, size_hint};
        try {
            lexicon_table table = builder.parse();
            builder.check_the_rest();
            return table;
        } catch (const csv_error &) {
            builder.check_the_rest();
            throw;
        }
    }

    lexicon_table parse_records(std::string_view text, std::string_view name)
    {
        // An empty view may have no data pointer, which memchr must not see.
        if (text.empty())
            throw_csv_error(name, "no header line (the file is empty)");
        text_window window = whole_text_window(text);
        return parse_window(window, name, text.size());
    }

} // namespace

lexicon_table parse_csv(std::string_view text, std::string_view name)
{
    lexicon_table table = parse_records(text, name);
    lowercase_all_columns(table, name);
    return table;
}

lexicon_table parse_csv_in_pieces(
    std::string_view text, std::string_view name, std::size_t piece_size, bool two_threads)
{
    const text_source source = memory_source(text);
    lexicon_table table = read_source(source, name, piece_size, two_threads);
    lowercase_all_columns(table, name, two_threads ? 2 : 1);
    return table;
}

lexicon_table parse_csv_in_batches(std::string_view text, std::string_view name, std::size_t piece_size,
    std::size_t batch_bytes, const std::function<void(lexicon_table &)> &on_batch, bool two_threads)
{
    const text_source source = memory_source(text);
    const batching batches {batch_bytes, on_batch, {}};
    return read_source(source, name, piece_size, two_threads, &batches);
}

} // namespace lexicon
