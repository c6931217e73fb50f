// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/support/table_builder.h"

#include "lexicon/reading/csv_quoting.h"
#include "lexicon/reading/csv_reader.h"
#include "lexicon/testing/csv_reader_testing.h"

namespace test_support {

namespace {

    // Quoted even when plain, so that a row of empty cells is never a blank line (which the reader
    // skips) and white space at a cell's edges is kept.
    void append_field(std::string &out, std::string_view field)
    {
        lexicon::append_quoted_field(out, field);
    }

    void append_record(std::string &out, const std::vector<std::string> &fields, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            if (i > 0)
                out += ',';
            append_field(out, i < fields.size() ? std::string_view(fields[i]) : std::string_view());
        }
        out += '\n';
    }

} // namespace

std::string csv_text(const std::vector<std::string> &columns, const cells_by_row &rows)
{
    std::string text;
    append_record(text, columns, columns.size());
    for (const std::vector<std::string> &row : rows)
        append_record(text, row, columns.size());
    return text;
}

lexicon::lexicon_table table_from_cells(const std::vector<std::string> &columns, const cells_by_row &rows)
{
    return lexicon::parse_csv(csv_text(columns, rows), "test.csv");
}

} // namespace test_support
