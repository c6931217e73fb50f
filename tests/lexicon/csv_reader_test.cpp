// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/unicode_text.h"
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/parts_reader.h"
#include "lexicon/reading/text_source.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace test_support;

namespace {

using namespace std::string_literals;
using grid = std::vector<std::vector<std::string>>;

grid rows_of(const lexicon::lexicon_table &table)
{
    grid rows(table.row_count);
    for (std::size_t r = 0; r < table.row_count; ++r) {
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            rows[r].emplace_back(lexicon::cell_text(table, r, c));
    }
    return rows;
}

struct parse_case
{
    const char *name;
    std::string input;
    std::vector<std::string> columns;
    grid rows;
};

class parse_csv_test : public testing::TestWithParam<parse_case>
{
};

TEST_P(parse_csv_test, reads_columns_and_rows)
{
    const parse_case &c = GetParam();
    const lexicon::lexicon_table table = lexicon::parse_csv(c.input, "roots.csv");
    EXPECT_EQ(table.columns, c.columns);
    EXPECT_EQ(table.row_count, c.rows.size());
    EXPECT_EQ(rows_of(table), c.rows);
}

const parse_case parse_cases[] = {
    {"plain", "A,B\nx,y\nz,w\n", {"A", "B"}, {{"x", "y"}, {"z", "w"}}},
    {"no_final_line_end", "A,B\nx,y", {"A", "B"}, {{"x", "y"}}},
    {"comma_in_quotes", "A,B\n\"x,1\",y\n", {"A", "B"}, {{"x,1", "y"}}},
    {"doubled_quotes", "A\n\"say \"\"hi\"\"\"\n", {"A"}, {{"say \"hi\""}}},
    {"only_a_doubled_quote", "A\n\"\"\"\"\n", {"A"}, {{"\""}}},
    {"line_break_in_quotes", "A,B\n\"one\ntwo\",z\n", {"A", "B"}, {{"one\ntwo", "z"}}},
    {"crlf_in_quotes_kept", "A,B\r\n\"one\r\ntwo\",z\r\n", {"A", "B"}, {{"one\r\ntwo", "z"}}},
    {"blank_line_in_quotes_kept", "A\n\"x\n\ny\"\n", {"A"}, {{"x\n\ny"}}},
    {"quoted_header", "\"A,1\",\"B\nC\"\nx,y\n", {"A,1", "B\nC"}, {{"x", "y"}}},
    {"crlf", "A,B\r\nx,y\r\n", {"A", "B"}, {{"x", "y"}}},
    {"mixed_line_ends", "A,B\r\nx,y\nz,w\r\n", {"A", "B"}, {{"x", "y"}, {"z", "w"}}},
    {"bom_dropped", "\xEF\xBB\xBFRoot,Meaning\nx,y\n", {"Root", "Meaning"}, {{"x", "y"}}},
    {"bom_past_the_start_kept", "A\n\xEF\xBB\xBFx\n", {"A"}, {{"\xEF\xBB\xBFx"}}},
    {"blank_lines_skipped", "\n\r\nA\n\nx\r\n\r\n\ny\n\n", {"A"}, {{"x"}, {"y"}}},
    {"space_only_line_is_a_record", "A,B\n \nx,y\n", {"A", "B"}, {{" ", ""}, {"x", "y"}}},
    {"white_space_kept", "A , B\n x ,\ty\t\n", {"A ", " B"}, {{" x ", "\ty\t"}}},
    {"quote_inside_unquoted_field", "A,B\nab\"c,d\"\n", {"A", "B"}, {{"ab\"c", "d\""}}},
    {"space_before_quote_is_unquoted", "A\n \"x\"\n", {"A"}, {{" \"x\""}}},
    {"short_records_padded", "A,B,C\nx\ny,z\n", {"A", "B", "C"}, {{"x", "", ""}, {"y", "z", ""}}},
    {"empty_extras_dropped", "A,B\nx,y,,\"\",\n", {"A", "B"}, {{"x", "y"}}},
    {"empty_fields_missing", "A,B,C\n,\"\",\n", {"A", "B", "C"}, {{"", "", ""}}},
    {"numbers_stay_text", "A,B,C\n007,1e3,-0\n", {"A", "B", "C"}, {{"007", "1e3", "-0"}}},
    {"placeholders_are_text", "A,B,C,D\nNA,null,nan,None\n", {"A", "B", "C", "D"},
        {{"NA", "null", "nan", "None"}}},
    {"lone_cr_is_ordinary", "A,B\nx\ry,z\n", {"A", "B"}, {{"x\ry", "z"}}},
    {"lone_cr_starting_a_line", "A\n\rx\n", {"A"}, {{"\rx"}}},
    {"lone_cr_in_a_quoted_name", "\"A\rB\"\nx\n", {"A\rB"}, {{"x"}}},
    {"cr_at_the_end_ends_the_line", "A,B\nx,y\r", {"A", "B"}, {{"x", "y"}}},
    {"header_only", "A,B\n", {"A", "B"}, {}},
    {"header_only_no_line_end", "A,B", {"A", "B"}, {}},
    {"utf8_kept", "Root,Meaning\nčţḑ,ļight ẓ\n", {"Root", "Meaning"}, {{"čţḑ", "ļight ẓ"}}},
};

INSTANTIATE_TEST_SUITE_P(dialect, parse_csv_test, testing::ValuesIn(parse_cases), case_name {});

struct header_case
{
    const char *name;
    std::string header;
    std::vector<std::string> columns;
};

class header_names_test : public testing::TestWithParam<header_case>
{
};

TEST_P(header_names_test, makes_names_unique)
{
    const header_case &c = GetParam();
    EXPECT_EQ(lexicon::parse_csv(c.header + "\n", "roots.csv").columns, c.columns);
}

const header_case header_cases[] = {
    {"as_written", "Root Form,MEANING,Notes (1)", {"Root Form", "MEANING", "Notes (1)"}},
    {"empty_field", "A,,C", {"A", "Column 2", "C"}},
    {"trailing_comma", "A,", {"A", "Column 2"}},
    {"all_empty", ",,", {"Column 1", "Column 2", "Column 3"}},
    {"quoted_empty", "\"\",B", {"Column 1", "B"}},
    {"repeats", "A,A,A", {"A", "A (2)", "A (3)"}},
    {"empty_and_repeat", "A,,A", {"A", "Column 2", "A (2)"}},
    {"case_differs", "Root,root,ROOT", {"Root", "root", "ROOT"}},
    {"white_space_differs", "A,A ", {"A", "A "}},
    {"written_suffix_kept", "A,A (2),A", {"A", "A (2)", "A (3)"}},
    {"repeat_avoids_a_later_name", "A,A,A (2)", {"A", "A (3)", "A (2)"}},
    {"empty_avoids_a_written_name", "Column 2,", {"Column 2", "Column 2 (2)"}},
};

INSTANTIATE_TEST_SUITE_P(header, header_names_test, testing::ValuesIn(header_cases), case_name {});

// One name in every column of a wide header: each repeat takes the next number, not a count from 2
// again (that was square in the columns: minutes for these).
TEST(header_names, a_name_repeated_in_every_column_is_numbered_in_turn)
{
    constexpr std::size_t count = 200'000;
    std::string header = "Meaning";
    for (std::size_t i = 1; i < count; ++i)
        header += ",Meaning";
    const std::vector<std::string> columns = lexicon::parse_csv(header + "\n", "roots.csv").columns;
    ASSERT_EQ(columns.size(), count);
    EXPECT_EQ(columns[0], "Meaning");
    EXPECT_EQ(columns[1], "Meaning (2)");
    EXPECT_EQ(columns[count - 1], "Meaning (" + std::to_string(count) + ")");
}

struct error_case
{
    const char *name;
    std::string input;
    std::string message;
};

class parse_error_test : public testing::TestWithParam<error_case>
{
};

TEST_P(parse_error_test, names_file_line_and_fault)
{
    const error_case &c = GetParam();
    try {
        lexicon::parse_csv(c.input, "roots.csv");
        FAIL() << "no error for this input";
    } catch (const lexicon::csv_error &error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

const error_case error_cases[] = {
    {"empty", "", "roots.csv: no header line (the file is empty)"},
    {"bom_only", "\xEF\xBB\xBF", "roots.csv: no header line (the file is empty)"},
    {"blank_lines_only", "\n\r\n\n", "roots.csv: no header line (the file holds only blank lines)"},
    {"bom_and_blank_line", "\xEF\xBB\xBF\r\n", "roots.csv: no header line (the file holds only blank lines)"},
    {"unterminated_in_header", "\"A,B\n", "roots.csv:1: unterminated quoted field (opened on line 1)"},
    {"unterminated", "A\nx\n\"y\nz\n\nw\n", "roots.csv:6: unterminated quoted field (opened on line 3)"},
    {"unterminated_no_final_line_end", "A\n\"y\nz",
        "roots.csv:3: unterminated quoted field (opened on line 2)"},
    {"unterminated_after_doubled_quote", "A\n\"y\"\"\n",
        "roots.csv:2: unterminated quoted field (opened on line 2)"},
    {"text_after_quote", "A,B\nx,\"ab\"c\n", "roots.csv:2: text after the closing quote of field 2"},
    {"space_after_quote", "A\n\"ab\" \n", "roots.csv:2: text after the closing quote of field 1"},
    {"text_after_multi_line_quote", "A,B\n\"x\ny\"z,w\n",
        "roots.csv:3: text after the closing quote of field 1 (opened on line 2)"},
    // A quote left open swallows the lines up to the next quote, which it takes for its closing one.
    {"text_after_a_quote_opened_lines_before", "Root,Meaning\nkl,light,\"unterminated\nzv,\"dark, dim\"\n",
        "roots.csv:3: text after the closing quote of field 3 (opened on line 2)"},
    {"text_after_a_quote_after_a_multi_line_field", "A,B\n\"x\ny\",\"z\"w\n",
        "roots.csv:3: text after the closing quote of field 2 (field 1 is quoted from line 2 to line 3)"},
    {"text_after_quote_in_header", "\"A\"B\n", "roots.csv:1: text after the closing quote of field 1"},
    {"lone_cr_after_quote", "A\n\"x\"\ry\n", "roots.csv:2: text after the closing quote of field 1"},
    {"extra_field", "A,B\nx,y\n1,2,3\n", "roots.csv:3: record has 3 fields, the header has 2"},
    {"extra_after_empty_extras", "A\nx,,y,\n", "roots.csv:2: record has 4 fields, the header has 1"},
    {"extra_in_multi_line_record", "A\n\"x\ny\",\"z\"\n",
        "roots.csv:2: record has 2 fields, the header has 1 (field 1 is quoted from line 2 to line 3)"},
    {"extra_in_one_line_record_after_a_quote", "A\n\"x\",\"z\"\n",
        "roots.csv:2: record has 2 fields, the header has 1"},
    {"cr_only_line_ends", "A,B\rx,y\r",
        "roots.csv:1: a lone CR (a classic Mac line end) in the header line; only LF and CRLF end a line"},
    {"cr_only_line_ends_after_a_quoted_name", "\"A\",\"B\"\rx,y\r",
        "roots.csv:1: a lone CR (a classic Mac line end) in the header line; only LF and CRLF end a line"},
    {"cr_only_line_ends_after_a_lone_cr", "\rA\rx\r",
        "roots.csv:1: a lone CR (a classic Mac line end) in the header line; only LF and CRLF end a line"},
    // Data lines half converted from classic Mac line ends run together: the fault is the CR's.
    {"lone_cr_in_a_data_line", "A,B\nx,y\rz,w\n",
        "roots.csv:2: record has 3 fields, the header has 2; a lone CR (a classic Mac line end) in the line; "
        "only LF and CRLF end a line"},
    {"lone_cr_at_a_data_line_end", "A,B\nx,y\r1,2\r3,4\n",
        "roots.csv:2: record has 4 fields, the header has 2; a lone CR (a classic Mac line end) in the line; "
        "only LF and CRLF end a line"},
    {"lone_cr_quoted_is_no_line_end", "A\n\"x\ry\",z\n",
        "roots.csv:2: record has 2 fields, the header has 1"},
    {"stray_continuation_in_header", "A\x80\nx\n", "roots.csv:1: invalid UTF-8 at byte 2"},
    {"stray_continuation_in_field", "A\nx\x80\n", "roots.csv:2: invalid UTF-8 at byte 4"},
    {"truncated_at_the_end", "A\nb\xC3", "roots.csv:2: invalid UTF-8 at byte 4"},
    {"truncated_before_ascii", "A\n\xE2\x82x\n", "roots.csv:2: invalid UTF-8 at byte 3"},
    {"overlong_two_bytes", "A\n\xC0\xAF\n", "roots.csv:2: invalid UTF-8 at byte 3"},
    {"overlong_three_bytes_in_header", "\xE0\x80\xAF\n", "roots.csv:1: invalid UTF-8 at byte 1"},
    {"encoded_surrogate", "A,B\nok,\xED\xA0\x80\n", "roots.csv:2: invalid UTF-8 at byte 8"},
    {"invalid_in_multi_line_field", "A\n\"x\ny\xFF\"\n", "roots.csv:3: invalid UTF-8 at byte 7"},
    {"byte_counts_the_bom",
        "\xEF\xBB\xBF"
        "A\n\xFF\n",
        "roots.csv:2: invalid UTF-8 at byte 6"},
    {"utf16_byte_order_mark",
        "\xFF\xFE"
        "A\0"s,
        "roots.csv:1: invalid UTF-8 at byte 1 (the file starts with a UTF-16 byte-order mark; it must be "
        "UTF-8)"},
    {"nul", "A\nx\0y\n"s, "roots.csv:2: NUL byte at byte 4 (is the file UTF-16? it must be UTF-8)"},
    {"utf16_without_mark", "A\0,\0B\0"s,
        "roots.csv:1: NUL byte at byte 2 (is the file UTF-16? it must be UTF-8)"},
    {"nul_before_invalid", "A\0\xFF"s,
        "roots.csv:1: NUL byte at byte 2 (is the file UTF-16? it must be UTF-8)"},
    {"invalid_after_extra_field", "A\nx,y\n\xFF\n", "roots.csv:3: invalid UTF-8 at byte 7"},
    {"invalid_before_nul",
        "\xFF"
        "A\0"s,
        "roots.csv:1: invalid UTF-8 at byte 1"},
};

INSTANTIATE_TEST_SUITE_P(errors, parse_error_test, testing::ValuesIn(error_cases), case_name {});

std::string outcome_text(const std::vector<std::string> &columns, const grid &rows)
{
    std::string out;
    for (const std::string &column : columns)
        out += column + "|";
    for (const std::vector<std::string> &row : rows) {
        out += "\n";
        for (const std::string &cell : row)
            out += "[" + cell + "]";
    }
    return out;
}

std::string outcome_of(const std::function<lexicon::lexicon_table()> &read)
{
    try {
        const lexicon::lexicon_table table = read();
        return outcome_text(table.columns, rows_of(table));
    } catch (const lexicon::csv_error &error) {
        return std::string("error: ") + error.what();
    }
}

// A file is read a piece at a time, and a large one with its encoding checked on a second thread; neither
// where the pieces end nor the second thread may change anything: not the cells, not the error and the
// line it names. Every case of the tables above, in pieces of a byte and up, on one thread and on two.
TEST(parse_csv_in_pieces, reads_what_the_whole_text_reads)
{
    std::vector<std::string> inputs;
    for (const parse_case &c : parse_cases)
        inputs.push_back(c.input);
    for (const error_case &c : error_cases)
        inputs.push_back(c.input);
    for (const std::string &input : inputs) {
        const std::string whole = outcome_of([&] {
            return lexicon::parse_csv(input, "roots.csv");
        });
        for (const bool two_threads : {false, true}) {
            for (const std::size_t piece : {1, 2, 3, 5, 16, 64}) {
                EXPECT_EQ(outcome_of([&] {
                    return lexicon::parse_csv_in_pieces(input, "roots.csv", piece, two_threads);
                }),
                    whole)
                    << "piece " << piece << (two_threads ? " on two threads" : "") << " of "
                    << testing::PrintToString(input);
            }
        }
    }
}

// Whether a sound text holds a line feed inside quotes: in such a text every quote opens or closes one,
// or is half of a doubled one.
bool has_a_line_feed_in_quotes(const std::string &text)
{
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && quoted)
            return true;
    }
    return false;
}

// A large file is read in parts at once, each from a line start. Wherever the parts start, a sound text
// gives the table that the reading in order gives, and a faulty one gives none, for the reading in order
// to word its fault. Only a line feed in quotes, where a part was to start, may send a sound text there
// too. Every case of the tables above, in two to eight parts, in pieces of a byte and up.
TEST(read_in_parts, reads_what_the_whole_text_reads_or_leaves_it_to_the_reading_in_order)
{
    for (const parse_case &c : parse_cases) {
        const std::string whole = outcome_of([&] {
            return lexicon::parse_csv(c.input, "roots.csv");
        });
        for (const unsigned parts : {2u, 3u, 5u, 8u}) {
            for (const std::size_t piece : {1, 3, 64}) {
                const std::optional<lexicon::lexicon_table> table =
                    lexicon::read_in_parts(lexicon::memory_source(c.input), "roots.csv", parts, piece);
                if (table) {
                    EXPECT_EQ(outcome_text(table->columns, rows_of(*table)), whole)
                        << c.name << " in " << parts << " parts, pieces of " << piece;
                } else {
                    EXPECT_TRUE(has_a_line_feed_in_quotes(c.input))
                        << c.name << " in " << parts << " parts, pieces of " << piece;
                }
            }
        }
    }
    for (const error_case &c : error_cases) {
        for (const unsigned parts : {2u, 3u, 5u, 8u}) {
            for (const std::size_t piece : {1, 3, 64})
                EXPECT_FALSE(
                    lexicon::read_in_parts(lexicon::memory_source(c.input), "roots.csv", parts, piece))
                    << c.name << " in " << parts << " parts, pieces of " << piece;
        }
    }
}

// A value of many lines where parts were to start: the part it opens in takes in the parts that started
// inside it, up to two of them; more, and the reading in order takes the text, as it takes a quote left
// open.
TEST(read_in_parts, a_part_that_ends_inside_quotes_takes_in_the_next)
{
    std::string text = "Root,Meaning\n";
    for (int i = 0; i < 20; ++i)
        text += "r" + std::to_string(i) + ",m\n";
    text += "long,\"";
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + (i % 7 == 0 ? " \"\"quoted\"\"\n" : "\n");
    text += "\"\n";
    for (int i = 20; i < 40; ++i)
        text += "r" + std::to_string(i) + ",m\n";
    const std::string whole = outcome_of([&] {
        return lexicon::parse_csv(text, "roots.csv");
    });
    for (const unsigned parts : {2u, 3u}) {
        const std::optional<lexicon::lexicon_table> table =
            lexicon::read_in_parts(lexicon::memory_source(text), "roots.csv", parts, 64);
        ASSERT_TRUE(table.has_value()) << parts << " parts";
        EXPECT_EQ(outcome_text(table->columns, rows_of(*table)), whole) << parts << " parts";
    }
    EXPECT_FALSE(lexicon::read_in_parts(lexicon::memory_source(text), "roots.csv", 5, 64));
}

// Rows handed over a batch at a time, in memory that is reused, are the rows of the whole text, in order,
// whatever the batches' and the pieces' sizes; a faulty text gives the same error; and no batch holds
// text that is not well-formed UTF-8, even when the fault lies further on.
TEST(parse_csv_in_batches, hands_over_the_rows_the_whole_text_reads)
{
    std::vector<std::string> inputs;
    for (const parse_case &c : parse_cases)
        inputs.push_back(c.input);
    for (const error_case &c : error_cases)
        inputs.push_back(c.input);
    inputs.push_back("A,B\n" + std::string(3000, 'x') + ",\"y\n\"\"z\"\n\n\n" + "p,\"q\"\r\n\xC3\x84,\n\xFF");
    for (const std::string &input : inputs) {
        const std::string whole = outcome_of([&] {
            return lexicon::parse_csv(input, "roots.csv");
        });
        for (const bool two_threads : {false, true}) {
            for (const std::size_t piece : {1, 3, 16, 4096}) {
                for (const std::size_t batch_bytes : {1, 5, 64, 1 << 20}) {
                    grid rows;
                    bool sound_text = true;
                    std::string outcome;
                    try {
                        const lexicon::lexicon_table header = lexicon::parse_csv_in_batches(
                            input, "roots.csv", piece, batch_bytes,
                            [&](lexicon::lexicon_table &batch) {
                                for (const lexicon::column_cells &cells : batch.cells)
                                    sound_text &=
                                        lexicon::find_invalid_utf8(cells.text) == std::string_view::npos
                                        && std::string_view(cells.text).find('\0') == std::string_view::npos;
                                const grid batch_rows = rows_of(batch);
                                rows.insert(rows.end(), batch_rows.begin(), batch_rows.end());
                            },
                            two_threads);
                        EXPECT_EQ(header.row_count, 0U);
                        outcome = outcome_text(header.columns, rows);
                    } catch (const lexicon::csv_error &error) {
                        outcome = std::string("error: ") + error.what();
                    }
                    EXPECT_EQ(outcome, whole)
                        << "piece " << piece << ", batches of " << batch_bytes
                        << (two_threads ? " on two threads" : "") << " of " << testing::PrintToString(input);
                    EXPECT_TRUE(sound_text) << testing::PrintToString(input);
                }
            }
        }
    }
}

TEST(parse_csv, stores_cells_column_by_column)
{
    const lexicon::lexicon_table table = lexicon::parse_csv("A,B\nxy,\n,z\nw,\"q\"\"\"\n", "roots.csv");
    ASSERT_EQ(table.cells.size(), 2u);
    EXPECT_EQ(table.cells[0].text, "xyw");
    EXPECT_EQ(table.cells[0].ends, (lexicon::row_ends {2, 2, 3}));
    EXPECT_EQ(table.cells[1].text, "zq\"");
    EXPECT_EQ(table.cells[1].ends, (lexicon::row_ends {0, 1, 3}));
}

// The error line of reading path as roots.csv.
std::string read_error(const std::filesystem::path &path)
{
    try {
        lexicon::read_csv_file(path, "roots.csv");
    } catch (const lexicon::csv_error &error) {
        return error.what();
    }
    return "no error";
}

class temp_folder_test : public testing::Test
{
protected:
    std::filesystem::path write_file(const char *file_name, const std::string &contents)
    {
        return scratch.file(file_name, contents);
    }

    // What reading roots.csv gives as a named pipe into which a writer pours byte after byte for as long
    // as it is read.
    std::string outcome_of_an_endless_pipe(char byte);

    const test_support::scratch_folder scratch;
    const std::filesystem::path folder = scratch.path;
};

TEST_F(temp_folder_test, reads_a_file)
{
    const lexicon::lexicon_table table =
        lexicon::read_csv_file(LOOKUP_TEST_DATA "/lexicon_pair/roots.csv", "roots.csv");
    EXPECT_EQ(table.columns, (std::vector<std::string> {"Root", "Meaning", "Notes"}));
    EXPECT_EQ(rows_of(table), (grid {{"kl", "light", ""}, {"zv", "dark, not light", "rare"}}));
    EXPECT_EQ(lexicon::lowercased_text(table, 1, 1), "dark, not light");
}

TEST_F(temp_folder_test, reads_a_file_larger_than_its_first_rows_suggest)
{
    // The column buffers are sized from the first rows; later rows that are longer must still all land.
    std::string contents = "Root,Meaning\n";
    grid expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string root = "R" + std::to_string(i);
        const std::string meaning =
            i < 2000 ? "m" : std::string(static_cast<std::size_t>(i % 97), 'M') + ", " + root;
        contents += root + ",\"" + meaning + "\"\r\n";
        expected.push_back({root, meaning});
    }
    const lexicon::lexicon_table table =
        lexicon::read_csv_file(write_file("roots.csv", contents), "roots.csv");
    EXPECT_EQ(rows_of(table), expected);
    EXPECT_EQ(lexicon::lowercased_text(table, 4999, 1), lexicon::to_lowercase(expected[4999][1]));
}

// Files larger than the piece the reader takes at a time (1 MiB), with what matters past its end, and
// large enough (8 MiB) for the encoding to be checked on a second thread.
TEST_F(temp_folder_test, reads_across_the_pieces_of_a_large_file)
{
    std::string rows;
    for (int i = 0; rows.size() < (std::size_t {9} << 20); ++i)
        rows += "r" + std::to_string(i) + ",plain meaning " + std::to_string(i) + "\n";
    const auto lines_in = [](const std::string &text) {
        return std::count(text.begin(), text.end(), '\n');
    };

    // One quoted cell of 2 MiB with line breaks in it, opened in the first piece and closed in the third.
    std::string long_cell;
    while (long_cell.size() < (std::size_t {2} << 20))
        long_cell += "Line, \"quoted\"\n";
    std::string quoted_long_cell;
    for (const char c : long_cell)
        quoted_long_cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    const lexicon::lexicon_table table = lexicon::read_csv_file(
        write_file("long.csv", "Root,Meaning\nkl,\"" + quoted_long_cell + "\"\n" + rows), "roots.csv");
    EXPECT_EQ(lexicon::cell_text(table, 0, 1), long_cell);
    EXPECT_EQ(lexicon::lowercased_text(table, 0, 1), lexicon::to_lowercase(long_cell));
    EXPECT_EQ(table.row_count, 1 + static_cast<std::size_t>(lines_in(rows)));
    EXPECT_EQ(lexicon::cell_text(table, table.row_count - 1, 0), "r" + std::to_string(table.row_count - 2));

    // The line is counted from the start of the file, not of the piece that holds the fault.
    const std::string header = "Root,Meaning\n";
    EXPECT_EQ(read_error(write_file("late.csv", header + rows + "x,\"y\"z\n")),
        "roots.csv:" + std::to_string(2 + lines_in(rows)) + ": text after the closing quote of field 2");
    // A fault of encoding is reported before one of structure, even one in an earlier piece.
    const std::string invalid_late = header + "a,b,c\n" + rows + "x\xFF\n";
    EXPECT_EQ(read_error(write_file("invalid.csv", invalid_late)),
        "roots.csv:" + std::to_string(3 + lines_in(rows)) + ": invalid UTF-8 at byte "
            + std::to_string(invalid_late.size() - 1));
}

// A named pipe can be read only once, in order: the line of a fault is counted as it is read, across the
// pieces already dropped. After a fault of structure, the rest is read for a fault of encoding, which
// says why the structure went wrong.
TEST_F(temp_folder_test, a_named_pipe_is_read_with_its_line_numbers)
{
    std::string rows;
    for (int i = 0; rows.size() < (std::size_t {3} << 20); ++i)
        rows += "r" + std::to_string(i) + ",plain meaning\n";
    const auto lines = static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n'));

    const struct
    {
        std::string contents;
        std::string error;
    } cases[] = {
        {"Root,Meaning\n" + rows + "x,\"y\"z\n",
            "roots.csv:" + std::to_string(2 + lines) + ": text after the closing quote of field 2"},
        {"Root,Meaning\nx,\"y\"z\n" + rows + "\xFF\n",
            "roots.csv:" + std::to_string(3 + lines) + ": invalid UTF-8 at byte "
                + std::to_string(21 + rows.size())},
    };

    const std::filesystem::path pipe = folder / "roots.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A reader that stopped early must fail the test, not end it with SIGPIPE.
    const auto old_handler = std::signal(SIGPIPE, SIG_IGN);
    for (const auto &c : cases) {
        std::thread writer([&] {
            std::ofstream(pipe, std::ios::binary) << c.contents;
        });
        EXPECT_EQ(read_error(pipe), c.error);
        writer.join();
    }
    std::signal(SIGPIPE, old_handler);
}

// The address space of this process, from the kernel's own account.
rlim_t address_space_bytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:"))
            return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    }
    return 0;
}

// Runs read in a child process whose address space may grow by 1 GiB at most, so that a reader that keeps
// what it reads without bound fails the test rather than exhausting the machine, and that is killed after
// a minute, so that one that never ends fails it too. alongside runs in this process meanwhile (the
// writer of a pipe, say). Returns what read returned, or how the child failed.
std::string outcome_in_child(
    const std::function<std::string()> &read, const std::function<void()> &alongside = {})
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe to the child";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(channel[0]);
        rlimit limit;
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = address_space_bytes() + (rlim_t {1} << 30);
        ::setrlimit(RLIMIT_AS, &limit);
        ::alarm(60);
        std::string result;
        try {
            result = read();
        } catch (const std::exception &error) {
            result = std::string("exception: ") + error.what();
        }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t wrote = ::write(channel[1], result.data() + done, result.size() - done);
            if (wrote <= 0)
                break;
            done += static_cast<std::size_t>(wrote);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    if (alongside)
        alongside();
    std::string result;
    char piece[4096];
    for (ssize_t got; (got = ::read(channel[0], piece, sizeof piece)) != 0;) {
        if (got > 0)
            result.append(piece, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return result + "killed by signal " + std::to_string(WTERMSIG(status));
    return result;
}

// Writes bytes to the named pipe at path, over and over, until its reader has gone.
void pour_into_pipe(const std::filesystem::path &path, const std::string &bytes)
{
    const auto old_handler = std::signal(SIGPIPE, SIG_IGN);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        // A pipe of 1 MiB rather than 64 KiB hands over its bytes in a sixteenth of the turns.
        ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
        while (::write(fd, bytes.data(), bytes.size()) > 0 || errno == EINTR) { }
        ::close(fd);
    }
    std::signal(SIGPIPE, old_handler);
}

std::string temp_folder_test::outcome_of_an_endless_pipe(char byte)
{
    const std::filesystem::path pipe = folder / "roots.csv";
    if (::mkfifo(pipe.c_str(), 0600) != 0)
        return "no named pipe";
    return outcome_in_child(
        [&] {
            return read_error(pipe);
        },
        [&] {
            pour_into_pipe(pipe, std::string(std::size_t {1} << 20, byte));
        });
}

const std::string nul_at_byte_1 = "roots.csv:1: NUL byte at byte 1 (is the file UTF-16? it must be UTF-8)";

// A fault of the text ends the read where it is read: a file that holds no line feed is not read whole
// into memory first to find its first line, however long it is, or endless.
TEST_F(temp_folder_test, a_device_of_nul_bytes_fails_at_its_first_byte)
{
    std::filesystem::create_symlink("/dev/zero", folder / "roots.csv");
    EXPECT_EQ(outcome_in_child([&] {
        return read_error(folder / "roots.csv");
    }),
        nul_at_byte_1);
}

TEST_F(temp_folder_test, a_pipe_of_nul_bytes_fails_at_its_first_byte)
{
    EXPECT_EQ(outcome_of_an_endless_pipe('\0'), nul_at_byte_1);
}

// Large enough to be read on two threads, and sparse, so that it costs no disk.
TEST_F(temp_folder_test, a_large_file_of_nul_bytes_fails_at_its_first_line)
{
    const std::filesystem::path path = write_file("roots.csv", "Root,Meaning\n");
    std::filesystem::resize_file(path, std::uintmax_t {2} << 30);
    EXPECT_EQ(outcome_in_child([&] {
        return read_error(path);
    }),
        "roots.csv:2: NUL byte at byte 14 (is the file UTF-16? it must be UTF-8)");
}

// A pipe or device is read up to a bound, and a stream of blank lines, which adds nothing to the table,
// does not run on for ever.
TEST_F(temp_folder_test, an_endless_pipe_is_refused_after_4_gib)
{
    EXPECT_EQ(outcome_of_an_endless_pipe('\n'),
        "roots.csv: more than 4 GiB from a pipe or device; a lexicon this large must be a regular file");
}

// Opening a named pipe waits for a writer; the wait is bounded, and its message names the pipe.
TEST_F(temp_folder_test, a_named_pipe_with_no_writer_fails_after_a_wait)
{
    const std::filesystem::path pipe = folder / "roots.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(outcome_in_child([&] {
        return read_error(pipe);
    }),
        "roots.csv: a named pipe, and nothing was written to it in 10 seconds");
}

// A file that changes while it is read is reported as such, never as part of a table or a fault of
// parsing that the change made up. The change comes right after the first read of the file, of 1 MiB, or
// of all of a small one: on one thread, and on two for a file of 8 MiB or more.
struct change_case
{
    const char *name;
    std::size_t rows_size;
    std::function<void(const std::filesystem::path &, std::uintmax_t size)> change;
};

class changed_file_test : public testing::TestWithParam<change_case>
{
};

TEST_P(changed_file_test, is_a_changed_file)
{
    const change_case &c = GetParam();
    std::string contents = "Root,Meaning\n";
    for (int i = 0; contents.size() < c.rows_size; ++i)
        contents += "r" + std::to_string(i) + ",\"a meaning, " + std::to_string(i) + "\"\n";
    const test_support::scratch_folder scratch;
    const std::filesystem::path path = scratch.file("roots.csv", contents);
    // Written a moment ago, the file's times could equal those of a write that follows at once.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(24));
    std::atomic<bool> changed {false};
    lexicon::read_hooks hooks;
    hooks.after_each_read = [&](std::size_t) {
        if (!changed.exchange(true))
            c.change(path, contents.size());
    };
    std::string outcome = "no error";
    try {
        lexicon::read_csv_file(path, "roots.csv", hooks);
    } catch (const lexicon::csv_error &error) {
        outcome = error.what();
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(outcome, "roots.csv changed while it was being read");
}

void cut_to_half(const std::filesystem::path &path, std::uintmax_t size)
{
    std::filesystem::resize_file(path, size / 2);
}

void cut_in_the_last_line(const std::filesystem::path &path, std::uintmax_t size)
{
    std::filesystem::resize_file(path, size - 3);
}

// The same size, with a quote opened at the start: what was read and what is left disagree.
void write_over_the_start(const std::filesystem::path &path, std::uintmax_t)
{
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << "\"";
}

void append_a_row(const std::filesystem::path &path, std::uintmax_t)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << "zz,late\n";
}

const std::size_t small_file = 100 << 10;
const std::size_t three_pieces = 3 << 20;
const std::size_t two_thread_file = 9 << 20;

const change_case change_cases[] = {
    {"small_cut_short", small_file, cut_to_half},
    {"cut_short_after_its_first_piece", three_pieces, cut_to_half},
    {"cut_short_in_its_last_line", three_pieces, cut_in_the_last_line},
    {"large_cut_short", two_thread_file, cut_to_half},
    {"small_written_over", small_file, write_over_the_start},
    {"large_written_over", two_thread_file, write_over_the_start},
    {"small_grown", small_file, append_a_row},
    {"large_grown", two_thread_file, append_a_row},
};

INSTANTIATE_TEST_SUITE_P(changes, changed_file_test, testing::ValuesIn(change_cases), case_name {});

// A path that the reader cannot make a table of, and the line it reports, which names the file by the
// name it was given, not by its path.
struct unreadable_case
{
    const char *name;
    std::function<std::filesystem::path(const test_support::scratch_folder &)> make;
    const char *error;
    bool root_reads_it = false; ///< root reads a file whatever its permissions
};

class unreadable_file_test : public testing::TestWithParam<unreadable_case>
{
};

TEST_P(unreadable_file_test, names_the_file_and_the_fault)
{
    const unreadable_case &c = GetParam();
    if (c.root_reads_it && ::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const test_support::scratch_folder scratch;
    EXPECT_EQ(read_error(c.make(scratch)), c.error);
}

const unreadable_case unreadable_cases[] = {
    {"a_fault_of_a_file_of_another_name",
        [](const test_support::scratch_folder &scratch) {
            return scratch.file("x.csv", "A\n\"x\n");
        },
        "roots.csv:2: unterminated quoted field (opened on line 2)"},
    {"a_folder",
        [](const test_support::scratch_folder &scratch) {
            return scratch.folder("roots.csv");
        },
        "roots.csv: cannot read: Is a directory"},
    {"a_missing_file",
        [](const test_support::scratch_folder &scratch) {
            return scratch.path / "roots.csv";
        },
        "roots.csv: cannot read: No such file or directory"},
    {"a_file_without_permission",
        [](const test_support::scratch_folder &scratch) {
            const std::filesystem::path path = scratch.file("roots.csv", "A\nx\n");
            std::filesystem::permissions(path, std::filesystem::perms::none);
            return path;
        },
        "roots.csv: cannot read: Permission denied", true},
};

INSTANTIATE_TEST_SUITE_P(unreadable, unreadable_file_test, testing::ValuesIn(unreadable_cases), case_name {});

} // namespace
