// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/unicode_text.h"
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "lexicon/testing/search_testing.h"
#include "search_tool/arguments.h"
#include "search_tool/formats.h"
#include "search_tool/lexicon_folder.h"
#include "search_tool/lookup.h"
#include "search_tool/output.h"
#include "search_tool/terminal_width.h"
#include "search_tool/text_layout.h"
#include "search_tool/user_folder.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/table_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace test_support;

namespace {

using namespace search_tool;

using texts = std::vector<std::string>;

// The command line

struct argument_case
{
    const char *name;
    // The words given after the program name. The other fields are what parse_arguments must make
    // of them, with the category given by its name for lexicon::category_named.
    texts arguments;
    std::string query;
    std::string category;
    direction way;
    output_format format;
};

class arguments_test : public ::testing::TestWithParam<argument_case>
{
};

TEST_P(arguments_test, sets_aside_the_query_words)
{
    // Each case must parse without error, with the message printed otherwise, and give exactly the
    // query, category, direction and format listed.
    const parsed_arguments parsed = parse_arguments(GetParam().arguments);
    ASSERT_TRUE(parsed.request) << parsed.error;
    EXPECT_EQ(parsed.request->query, GetParam().query);
    EXPECT_EQ(parsed.request->category, lexicon::category_named(GetParam().category));
    EXPECT_EQ(parsed.request->way, GetParam().way);
    EXPECT_EQ(parsed.request->format, GetParam().format);
}

// Words that are not options stay query words, joined in order by one space, even when they look
// like short options: {"-c", "--forms", "-t", "--format=json"} gives "-c -t" with the forms
// direction and JSON. After "--", every word is a query word, "--forms" included.
INSTANTIATE_TEST_SUITE_P(cases, arguments_test,
    ::testing::Values(argument_case {"words_joined_with_one_space", {"water", "buffalo"}, "water buffalo",
                          "All", direction::by_look, output_format::text},
        argument_case {"affix_form_after_a_category", {"--category", "affixes", "-ẓk"}, "-ẓk", "Affixes",
            direction::by_look, output_format::text},
        argument_case {
            "short_option_letters_are_forms", {"-l"}, "-l", "All", direction::by_look, output_format::text},
        argument_case {"words_before_and_after_options", {"-c", "--forms", "-t", "--format=json"}, "-c -t",
            "All", direction::forms, output_format::json},
        argument_case {"value_that_begins_with_a_dash", {"--category", "roots", "--meanings", "-h"}, "-h",
            "Roots", direction::meanings, output_format::text},
        argument_case {"options_end_at_two_dashes", {"--format", "csv", "--", "--forms", "x"}, "--forms x",
            "All", direction::by_look, output_format::csv}),
    case_name {});

TEST(arguments_test, reads_every_option)
{
    // "--lexicon" takes the next word as its folder, though it begins with a dash and holds a
    // space.
    const parsed_arguments parsed = parse_arguments(texts {
        "--ignore-marks", "--lexicon", "-my dir", "--count", "--color", "never", "--format", "tsv", "kst"});
    ASSERT_TRUE(parsed.request) << parsed.error;
    EXPECT_TRUE(parsed.request->ignore_marks);
    EXPECT_EQ(parsed.request->lexicon_folder, std::filesystem::path("-my dir"));
    EXPECT_TRUE(parsed.request->count);
    EXPECT_EQ(parsed.request->color, color_choice::never);
    EXPECT_EQ(parsed.request->format, output_format::tsv);
    // Without "--lexicon", no folder is set in the request.
    EXPECT_FALSE(parse_arguments(texts {"x"}).request->lexicon_folder);
}

struct argument_error_case
{
    const char *name;
    texts arguments;
    std::string error; // a part of the message
    // Whether the usage hint goes with the message.
    bool usage;
};

class argument_errors_test : public ::testing::TestWithParam<argument_error_case>
{
};

TEST_P(argument_errors_test, say_what_is_wrong)
{
    // A failed parse gives no request and nothing to print. Its message is a single line holding
    // the expected part.
    const parsed_arguments parsed = parse_arguments(GetParam().arguments);
    EXPECT_FALSE(parsed.request);
    EXPECT_TRUE(parsed.print.empty());
    EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.usage, GetParam().usage);
}

// In "value_missing", "--format" comes last, so it has no value rather than taking a query word.
INSTANTIATE_TEST_SUITE_P(cases, argument_errors_test,
    ::testing::Values(argument_error_case {"no_query", {"--forms"}, "no query given", true},
        argument_error_case {"nothing_at_all", {}, "no query given", true},
        argument_error_case {"unknown_option", {"--colour", "x"}, "unknown option --colour", true},
        argument_error_case {"unknown_category", {"--category", "verbs", "x"}, "verbs", true},
        argument_error_case {"unknown_format", {"--format=xml", "x"}, "xml", true},
        argument_error_case {"both_directions", {"--forms", "--meanings", "x"}, "exclude each other", true},
        argument_error_case {"value_missing", {"x", "--format"}, "--format", true}),
    case_name {});

TEST(arguments_test, help_lines_wrap_under_their_description)
{
    // Each tuple is the help text, the width in terminal columns and the expected text. At width
    // 24, "  --forms   Search the" reaches column 22, and adding " forms" would pass 24, so "forms
    // only" continues at column 12, where the description began. In the third case, the
    // description starts at column 18, past half of 24, so it moves below.
    const std::vector<std::tuple<std::string, std::size_t, std::string>> cases {
        // Fits: kept as it is, spaces and all.
        {"  --forms   Search forms\n", 40, "  --forms   Search forms\n"},
        // Continued under the description.
        {"  --forms   Search the forms only\n", 24, "  --forms   Search the\n            forms only\n"},
        // A description column past half the width: the description goes below its option.
        {"  --forms         Search the forms\n", 24, "  --forms\n      Search the forms\n"},
        // A paragraph; a word wider than the width stays whole. "ẓ" takes one column.
        {"ẓẓẓ ẓẓẓ ẓẓẓ\n", 7, "ẓẓẓ ẓẓẓ\nẓẓẓ\n"},
        {"a affixes_standard.csv b\n", 8, "a\naffixes_standard.csv\nb\n"},
        // Wide characters take two columns.
        {"中中 中中\n", 8, "中中\n中中\n"},
        {"one\n\ntwo\n", 2, "one\n\ntwo\n"},
    };
    for (const auto &[help, width, wrapped] : cases)
        EXPECT_EQ(wrap_help(help, width), wrapped) << help << " at " << width;
}

TEST(arguments_test, help_and_version_are_printed_whatever_else_is_given)
{
    // Help and version come back in print rather than as a request. The help lists
    // "--ignore-marks", and "--version" wins over an unknown "-x" given before it.
    const parsed_arguments help = parse_arguments(texts {"--help"});
    EXPECT_NE(help.print.find("--ignore-marks"), std::string::npos);
    EXPECT_EQ(help.print.find("-h,"), std::string::npos) << "no short option may exist";
    EXPECT_EQ(parse_arguments(texts {"-x", "--version"}).print, "ithkuil-lookup-search " LOOKUP_VERSION "\n");
}

// Where the lexicon is read from

// A folder inside places that holds a roots.csv.
std::filesystem::path with_roots(const test_support::scratch_folder &places, const std::string &folder)
{
    // Writes a roots.csv that holds only its header line and returns its folder, so that folder
    // counts as holding roots.
    return places.file(folder + "/roots.csv", "Root\n").parent_path();
}

TEST(lexicon_folder_test, takes_the_first_place_that_holds_roots)
{
    const test_support::scratch_folder places;
    // The four places in order: the working folder, XDG_DATA_HOME, HOME and the sample. The user's
    // folder comes from the second, or from the third when the second gives none, so tried lists
    // three paths here, not four.
    lexicon_places given {
        places.path / "work", places.path / "data", places.path / "home", places.path / "sample"};
    // The working folder exists but holds no roots.csv, so it is tried and passed over.
    std::filesystem::create_directories(places.path / "work");
    with_roots(places, "sample");
    // Only the sample holds roots.csv: every place is tried, in order.
    folder_choice choice = choose_lexicon_folder(std::nullopt, given);
    EXPECT_EQ(choice.folder, places.path / "sample");
    EXPECT_EQ(choice.tried,
        (std::vector<std::filesystem::path> {
            places.path / "work", places.path / "data/ithkuil-lookup", places.path / "sample"}));
    // The user's folder, under XDG_DATA_HOME, or under HOME where that is unset or empty.
    with_roots(places, "data/ithkuil-lookup");
    EXPECT_EQ(choose_lexicon_folder(std::nullopt, given).folder, places.path / "data/ithkuil-lookup");
    with_roots(places, "home/.local/share/ithkuil-lookup");
    // An empty XDG_DATA_HOME falls back to HOME's ".local/share" folder, as an unset one does
    // next.
    given.xdg_data_home = "";
    EXPECT_EQ(
        choose_lexicon_folder(std::nullopt, given).folder, places.path / "home/.local/share/ithkuil-lookup");
    given.xdg_data_home.reset();
    EXPECT_EQ(
        choose_lexicon_folder(std::nullopt, given).folder, places.path / "home/.local/share/ithkuil-lookup");
    // The working folder first.
    with_roots(places, "work");
    EXPECT_EQ(choose_lexicon_folder(std::nullopt, given).folder, places.path / "work");
    // A folder given is taken as it is.
    choice = choose_lexicon_folder(places.path / "elsewhere", given);
    EXPECT_EQ(choice.folder, places.path / "elsewhere");
    EXPECT_EQ(choice.tried, std::vector<std::filesystem::path> {places.path / "elsewhere"});
    // None: every place tried.
    const lexicon_places empty {places.path / "none", std::nullopt, std::nullopt, places.path / "none2"};
    choice = choose_lexicon_folder(std::nullopt, empty);
    EXPECT_FALSE(choice.folder);
    EXPECT_EQ(choice.tried.size(), 2U);
}

// The rule's table, shared with the test of the launcher and the lexicon command: "$ROOT" is any
// absolute folder, "(unset)" an unset variable.
TEST(lexicon_folder_test, the_user_folder_follows_the_one_rule_of_every_program)
{
    // Each line of the table holds three tab-separated fields: the two values passed to
    // user_lexicon_folder, in that order, and the expected folder, or "none" for no folder.
    std::ifstream table(LOOKUP_TEST_DATA "/user_folder_cases.tsv");
    ASSERT_TRUE(table);
    // Turns a field into a variable's value: "(unset)" into no value and "(empty)" into an empty
    // string. A leading five-letter "$ROOT" is replaced with "/scratch", so "$ROOT/data" becomes
    // "/scratch/data".
    const auto value = [](std::string field) -> std::optional<std::string> {
        if (field == "(unset)")
            return std::nullopt;
        if (field == "(empty)")
            return "";
        if (field.starts_with("$ROOT"))
            field.replace(0, 5, "/scratch");
        return field;
    };
    int cases = 0;
    for (std::string line; std::getline(table, line);) {
        // Blank lines and lines starting with '#' are skipped.
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        // A line with fewer than two tabs fails here. With no tab at all, first is npos, and npos
        // + 1 wraps to 0, so the second search also finds none.
        ASSERT_NE(second, std::string::npos) << line;
        const std::optional<std::string> expected = value(line.substr(second + 1));
        const std::optional<std::filesystem::path> folder = user_lexicon_folder(
            value(line.substr(0, first)), value(line.substr(first + 1, second - first - 1)));
        if (*expected == "none") {
            EXPECT_FALSE(folder) << line;
        } else {
            EXPECT_EQ(folder, std::filesystem::path(*expected)) << line;
        }
        ++cases;
    }
    // Catches a table that opens but yields no case, which would otherwise pass.
    EXPECT_GT(cases, 0) << "the table is empty";
}

// Widths and the layout of entries

struct width_case
{
    const char *name;
    std::string text;
    std::size_t columns;
};

class terminal_width_test : public ::testing::TestWithParam<width_case>
{
};

TEST_P(terminal_width_test, counts_terminal_columns)
{
    // Counted in terminal columns, not bytes or code points. Combining marks, the zero-width
    // joiner and the variation selector add none; emoji, CJK and full-width letters take two. So
    // "水 water" is 2 + 6 = 8, and "\U0001FA91 chair" is 2 + 1 + 5 = 8.
    EXPECT_EQ(terminal_width(GetParam().text), GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(cases, terminal_width_test,
    ::testing::Values(width_case {"ascii", "-KST-", 5}, width_case {"marked_letters", "ẓţḑļňçšč", 8},
        width_case {"dotted_capital_i", "İ", 1}, width_case {"combining_marks", "c\u030Ca\u0301", 2},
        width_case {"emoji", "\U0001FA91 chair", 8}, width_case {"cjk", "水 water", 8},
        width_case {"full_width_letter", "\uFF21", 2}, width_case {"zero_width_joiner", "a\u200Db", 2},
        width_case {"variation_selector", "\u2764\uFE0F", 1}, width_case {"double_struck", "𝕍𝕩ℂ𝕤", 4},
        width_case {"right_quote", "’", 1}),
    case_name {});

struct wrap_case
{
    const char *name;
    // Written before the first line only; every later line starts with six spaces instead.
    std::string prefix;
    std::string text;
    // Byte ranges of text to highlight, start then end: {4, 9} in "abcdef ghijkl" covers "ef gh".
    std::vector<lexicon::text_span> spans;
    // Columns per line; 0 turns wrapping off.
    std::size_t width;
    // Whether escape sequences, such as the highlight's, are written.
    bool escapes;
    std::string lines;
};

class wrap_test : public ::testing::TestWithParam<wrap_case>
{
};

TEST_P(wrap_test, wraps_with_a_hanging_indent)
{
    std::string out;
    append_wrapped(out, GetParam().prefix, GetParam().text, GetParam().spans, false,
        layout_options {GetParam().width, GetParam().escapes});
    EXPECT_EQ(out, GetParam().lines);
}

// In "word_moves_rather_than_splits", the prefix "  Name: " takes 8 columns and "abcdefgh" 8 more,
// past 14, so the word moves to the next line, where 6 + 8 = 14 fits. A word too long even there
// is cut at the width, as "abcdefghij" then "kl" shows. ESC is shown as U+FFFD and a tab as a
// space. The highlight is closed before each line end and opened again after the indent.
INSTANTIATE_TEST_SUITE_P(cases, wrap_test,
    ::testing::Values(wrap_case {"fits", "  A: ", "one two", {}, 12, false, "  A: one two\n"},
        wrap_case {
            "wraps_at_a_space", "  A: ", "one two three", {}, 12, false, "  A: one two\n      three\n"},
        wrap_case {"no_width_no_wrap", "  A: ", "one two three", {}, 0, false, "  A: one two three\n"},
        wrap_case {"line_break_in_a_cell", "", "a\nb\r\nc", {}, 0, false, "a\n      b\n      c\n"},
        wrap_case {"word_longer_than_a_line", "", "abcdefghijkl", {}, 10, false, "abcdefghij\n      kl\n"},
        wrap_case {"word_moves_rather_than_splits", "  Name: ", "abcdefgh", {}, 14, false,
            "  Name:\n      abcdefgh\n"},
        wrap_case {"emoji_takes_two_columns", "  A: ", "\U0001FA91\U0001FA91 ab", {}, 10, false,
            "  A: \U0001FA91\U0001FA91\n      ab\n"},
        wrap_case {"ascii_of_the_same_length_fits", "  A: ", "xx ab", {}, 10, false, "  A: xx ab\n"},
        wrap_case {"mark_stays_with_its_letter", "", "abcdefghij\u0301klm", {}, 10, false,
            "abcdefghij\u0301\n      klm\n"},
        wrap_case {"control_characters_cannot_reach_the_terminal", "", "a\x1b[2Jb\tc", {}, 0, false,
            "a\uFFFD[2Jb c\n"},
        wrap_case {"bidi_controls_shown_by_name", "", "\u202Edesrever\u202C x", {}, 0, false,
            "<U+202E>desrever<U+202C> x\n"},
        wrap_case {"highlight_reversed_and_closed_at_the_line_end", "", "abcdef ghijkl", {{4, 9}}, 12, true,
            "abcd\x1b[7mef\x1b[27m\n      \x1b[7mgh\x1b[27mijkl\n"}),
    case_name {});

TEST(layout_test, an_entry_is_its_form_in_bold_then_its_fields)
{
    // The Notes cell of the first root is empty, so that entry has no Notes line.
    const lexicon::lexicon_table roots = table_from_cells({"Root", "General Meaning", "Notes"},
        {{"-KŠT-", "İstanbul chair", ""}, {"-L-", "human being", "a note"}});
    const lexicon::lexicon_table affixes =
        table_from_cells({"Affix", "General Meaning"}, {{"-ẓk", "valency"}});
    const lexicon::table_view all = lexicon::table_for_category(roots, affixes, "All");
    const std::vector<std::size_t> searched = lexicon::meaning_columns(all.columns);
    // "i." matches the lowercased "i\u0307" of "İ": the highlight covers the one letter.
    lexicon::span_finder finder = lexicon::make_span_finder("i.stan|n");
    // Width 0 with escapes on, so nothing wraps. The "All" view puts the affix after the roots.
    // Each entry is its form between bold on and off, then one line per non-empty field, two
    // spaces in, with a blank line between entries. Notes holds an "n" in "a note" but gets no
    // highlight, since only the searched meaning columns are marked.
    EXPECT_EQ(lay_out_entries(all, searched, finder, lexicon::compared_form::lowercase, {0, true}),
        "\x1b[1m-KŠT-\x1b[22m\n"
        "  General Meaning: \x1b[7mİstan\x1b[27mbul chair\n"
        "\n"
        "\x1b[1m-L-\x1b[22m\n"
        "  General Meaning: huma\x1b[7mn\x1b[27m bei\x1b[7mn\x1b[27mg\n"
        "  Notes: a note\n"
        "\n"
        "\x1b[1m-ẓk\x1b[22m\n"
        "  General Meaning: vale\x1b[7mn\x1b[27mcy\n");
}

// Formats for scripts

lexicon::lexicon_table awkward_table()
{
    // A column name with a comma; cells with a tab, a backslash, a line feed, a carriage return
    // and quotes; and a row of empty cells.
    return table_from_cells({"Root", "Meaning, and more", "Notes"},
        {{"-KŠT-", "tab\there", "back\\slash"}, {"-L-", "two\nlines", "cr\rand \"quotes\""}, {"", "", ""}});
}

TEST(formats_test, tsv_escapes_what_would_break_a_line_or_a_field)
{
    const lexicon::lexicon_table table = awkward_table();
    // Tab, line feed and carriage return become \t, \n and \r. A backslash is doubled so it cannot
    // start an escape. Commas and quotes stay as they are, and the empty row is two tabs.
    EXPECT_EQ(tsv_text(lexicon::whole_table(table)),
        "Root\tMeaning, and more\tNotes\n"
        "-KŠT-\ttab\\there\tback\\\\slash\n"
        "-L-\ttwo\\nlines\tcr\\rand \"quotes\"\n"
        "\t\t\n");
}

TEST(formats_test, csv_reads_back_as_the_same_table)
{
    const lexicon::lexicon_table table = awkward_table();
    // Written by csv_text and read back by lexicon::parse_csv, each cell must equal the original.
    const lexicon::lexicon_table read =
        lexicon::parse_csv(csv_text(lexicon::whole_table(table)), "result.csv");
    ASSERT_EQ(read.columns, table.columns);
    ASSERT_EQ(read.row_count, table.row_count);
    for (std::size_t row = 0; row < table.row_count; ++row)
        for (std::size_t column = 0; column < table.columns.size(); ++column)
            EXPECT_EQ(lexicon::cell_text(read, row, column), lexicon::cell_text(table, row, column));
    // One column of missing cells: each row must stay a row, not a blank line the reader skips.
    const lexicon::lexicon_table alone = table_from_cells({"Root"}, {{"-L-"}, {""}, {"-M-"}});
    EXPECT_EQ(lexicon::parse_csv(csv_text(lexicon::whole_table(alone)), "alone.csv").row_count, 3U);
}

TEST(formats_test, json_maps_every_column_in_order)
{
    const lexicon::lexicon_table roots = table_from_cells({"Root", "Meaning"}, {{"-L-", "say \"hi\"\n"}});
    const lexicon::lexicon_table affixes = table_from_cells({"Affix", "Meaning"}, {{"-ẓk", "x"}});
    // The "All" view has the columns Root, Meaning and Affix, with the shared Meaning once. Each
    // row is one object holding every column in that order, with an empty string where its table
    // lacks the column.
    EXPECT_EQ(json_text(lexicon::table_for_category(roots, affixes, "All")),
        "[\n"
        "  {\"Root\":\"-L-\",\"Meaning\":\"say \\\"hi\\\"\\n\",\"Affix\":\"\"},\n"
        "  {\"Root\":\"\",\"Meaning\":\"x\",\"Affix\":\"-ẓk\"}\n"
        "]\n");
    // A search with no rows gives an empty array.
    EXPECT_EQ(json_text(lexicon::search_lexicon(roots, affixes, "zzz", "Roots")), "[]\n");
}

// Every character a terminal would obey, with the ones around it that the escapes must leave alone.
std::vector<std::string> hostile_cells()
{
    std::vector<std::string> cells {
        "plain ’quote’ é · ؀ ‐", "back\\slash \\x41 \\\\", "tab\tend\r\n"};
    std::string c0;
    // Every C0 control from 0x01 to 0x1F, then DEL.
    for (char c = 1; c < 0x20; ++c)
        c0 += c;
    cells.push_back(c0 + "\x7f");
    std::string c1;
    // Each C1 control, U+0080 to U+009F, encoded as two UTF-8 bytes by hand: U+0085 gives 0xC2
    // 0x85.
    for (char32_t c = 0x80; c < 0xA0; ++c)
        c1 += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    // U+00A0, the first code point after the C1 range, must stay as it is.
    cells.push_back(c1 + "\u00A0");
    // The bidi controls, then a right quote and U+2070, which lie near those ranges but outside
    // them.
    cells.push_back("\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069 \u2019\u2070");
    // Two operating-system command sequences, one ended by BEL and one by ESC backslash.
    cells.push_back("\x1b]52;c;aGk=\x07\x1b]8;;http://x\x1b\\link");
    return cells;
}

// The TSV escapes undone, as a script would undo them.
std::string tsv_unescaped(std::string_view field)
{
    // Reverses tsv_field's escapes. "\\x" with two hex digits gives that byte, and "\\t", "\\n"
    // and "\\r" give their controls. A backslash before anything else gives that character, so
    // "\\\\" gives one backslash.
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '\\') {
            text += field[at];
            continue;
        }
        // Moves past the backslash; field.at throws if the field ends on one.
        const char escape = field.at(++at);
        if (escape == 'x') {
            text += static_cast<char>(std::stoi(std::string(field.substr(at + 1, 2)), nullptr, 16));
            at += 2;
        } else {
            text += escape == 't' ? '\t' : escape == 'n' ? '\n' : escape == 'r' ? '\r' : escape;
        }
    }
    return text;
}

// Whether text holds a byte of a control (C0 but for tab, line feed and CRLF, DEL, C1) or of a bidi
// control.
bool obeyed(std::string_view text, bool bidi)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            // A carriage return followed by a line feed is allowed, since CSV on a terminal keeps
            // a cell's CRLF.
            const bool crlf = byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
            if ((byte < 0x20 && byte != '\t' && byte != '\n' && !crlf) || byte == 0x7F)
                return true;
            ++at;
            continue;
        }
        const lexicon::code_point c = lexicon::decode_utf8(text.data() + at);
        // ASCII is handled above, so any code point here below 0xA0 is a C1 control. Bidi controls
        // count only when bidi is set.
        if (c.value < 0xA0 || (bidi && is_bidi_control(c.value)))
            return true;
        at += c.length;
    }
    return false;
}

TEST(formats_test, tsv_escapes_every_control_and_the_text_comes_back)
{
    // For each hostile cell, both off and on a terminal, the field must undo back to the cell,
    // hold no raw tab, line feed or carriage return, and hold nothing a terminal obeys.
    for (const std::string &cell : hostile_cells()) {
        for (const bool on_terminal : {false, true}) {
            const std::string field = tsv_field(cell, on_terminal);
            EXPECT_EQ(tsv_unescaped(field), cell) << testing::PrintToString(field);
            EXPECT_EQ(field.find_first_of("\t\n\r"), std::string::npos) << testing::PrintToString(field);
            EXPECT_FALSE(obeyed(field, on_terminal)) << on_terminal << testing::PrintToString(field);
        }
    }
    // ESC, U+0085 and DEL become \x escapes of their bytes, U+0085 as its two UTF-8 bytes. U+202E
    // stays as it is off a terminal and becomes its three bytes escaped on one.
    EXPECT_EQ(tsv_field("\x1b[2J\u0085\x7f"), "\\x1b[2J\\xc2\\x85\\x7f");
    EXPECT_EQ(tsv_field("a\u202Eb"), "a\u202Eb");
    EXPECT_EQ(tsv_field("a\u202Eb", true), "a\\xe2\\x80\\xaeb");
}

// JSON escapes every control, on a terminal the bidi controls too, and a JSON reader gets the cells
// back.
TEST(formats_test, json_escapes_every_control_and_reads_back)
{
    const std::vector<std::string> cells = hostile_cells();
    cells_by_row rows;
    for (const std::string &cell : cells)
        rows.push_back({"-L-", cell});
    // The column name holds a quote, a backslash and ESC, so keys must be escaped as values are.
    const lexicon::lexicon_table roots = table_from_cells({"Root", "Quote \"and\" \\ key\x1b"}, rows);
    const lexicon::table_view view = lexicon::whole_table(roots);
    for (const bool on_terminal : {false, true}) {
        const std::string text = json_text(view, on_terminal);
        EXPECT_FALSE(obeyed(text, on_terminal)) << on_terminal << text;
        // nlohmann::json must parse the text back and map that key to each original cell.
        const nlohmann::json read = nlohmann::json::parse(text);
        ASSERT_EQ(read.size(), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(read[i]["Quote \"and\" \\ key\x1b"], cells[i]) << i;
    }
    EXPECT_EQ(json_text(lexicon::whole_table(table_from_cells({"M"}, {{"\x7f\u0085\u202E"}}))),
        "[\n  {\"M\":\"\\u007f\\u0085\u202E\"}\n]\n");
    EXPECT_EQ(json_text(lexicon::whole_table(table_from_cells({"M"}, {{"\x7f\u0085\u202E"}})), true),
        "[\n  {\"M\":\"\\u007f\\u0085\\u202e\"}\n]\n");
}

// To a pipe CSV keeps the cells exact (csv_reads_back_as_the_same_table); on a terminal it shows them
// as the text format does.
TEST(formats_test, csv_on_a_terminal_shows_controls_harmlessly)
{
    for (const std::string &cell : hostile_cells()) {
        const std::string shown =
            csv_text(lexicon::whole_table(table_from_cells({"Meaning"}, {{cell}})), true);
        EXPECT_FALSE(obeyed(shown, true)) << testing::PrintToString(shown);
    }
    // ESC becomes U+FFFD and U+202E its name in angle brackets, while the tab and CRLF stay inside
    // the quoted field.
    EXPECT_EQ(csv_text(lexicon::whole_table(table_from_cells({"M"}, {{"a\x1b[2J\tb\u202Ec\r\nd"}})), true),
        "M\n\"a\uFFFD[2J\tb<U+202E>c\r\nd\"\n");
}

// Escapes and the pager

TEST(output_test, escapes_follow_the_choice_the_terminal_and_no_color)
{
    // With the automatic choice, escapes need the second argument true, a null or empty third
    // argument, and a fourth that is set, non-empty and not "dumb". The always and never choices
    // decide alone.
    EXPECT_TRUE(use_escapes(color_choice::automatic, true, nullptr, "xterm"));
    EXPECT_TRUE(use_escapes(color_choice::automatic, true, "", "xterm"));
    EXPECT_FALSE(use_escapes(color_choice::automatic, true, "1", "xterm"));
    EXPECT_FALSE(use_escapes(color_choice::automatic, false, nullptr, "xterm"));
    EXPECT_TRUE(use_escapes(color_choice::always, false, "1", "dumb"));
    EXPECT_FALSE(use_escapes(color_choice::never, true, nullptr, "xterm"));
    EXPECT_FALSE(use_escapes(color_choice::automatic, true, nullptr, "dumb"));
    EXPECT_FALSE(use_escapes(color_choice::automatic, true, nullptr, nullptr));
    EXPECT_FALSE(use_escapes(color_choice::automatic, true, nullptr, ""));
    // An unset value gives less, a set one is used as it is, and an empty value or "cat" gives no
    // pager.
    EXPECT_EQ(pager_command(nullptr), "less");
    EXPECT_EQ(pager_command("more -d"), "more -d");
    EXPECT_FALSE(pager_command(""));
    EXPECT_FALSE(pager_command("cat"));
    // Counts screen rows at the given width, and a last line without a line feed still counts.
    EXPECT_EQ(screen_rows("a\nb\n", 80), 2U);
    EXPECT_EQ(screen_rows("a\nb", 80), 2U);
    EXPECT_EQ(screen_rows("", 80), 0U);
    // Escape sequences take no columns, and long lines wrap: "cdef" at width 3 takes two rows, so
    // "ab\ncdef\n\n" gives 1 + 2 + 1 = 4. Likewise, two emoji take 4 columns, two rows at width 3.
    EXPECT_EQ(screen_rows("ab\ncdef\n\n", 3), 4U);
    EXPECT_EQ(screen_rows("\x1b[1mabc\x1b[22m\n", 3), 1U);
    EXPECT_EQ(screen_rows("\U0001FA91\U0001FA91\n", 3), 2U);
}

// The search and its hint

struct hint_case
{
    const char *name;
    texts arguments;
    // Rows the search must find; the hint is checked only when this is 0.
    std::size_t rows;
    std::string hint; // empty for none
};

class hint_test : public ::testing::TestWithParam<hint_case>
{
};

TEST_P(hint_test, says_what_would_find_entries)
{
    // Three roots and one affix, enough for each query to find one entry in one reading.
    lexicon_in_use lexicon {{table_from_cells({"Root", "General Meaning"},
                                 {{"-VSKL-", "box/carton"}, {"-KŠT-", "chair"}, {"-L-", "human being, sun"}}),
                                table_from_cells({"Affix", "General Meaning"}, {{"-ẓk", "valency"}})},
        {}};
    // Every case must parse, as the request is dereferenced without a check.
    const search_request request = *parse_arguments(GetParam().arguments).request;
    const lookup search = make_lookup(request);
    const std::size_t rows = run_lookup(lexicon, search, request.category).found.rows.size();
    EXPECT_EQ(rows, GetParam().rows);
    if (rows == 0) {
        EXPECT_EQ(nothing_found_hint(lexicon, request, search).value_or(""), GetParam().hint);
    }
}

// With no direction given, "vskl" is read as a meaning and "sun" as a form. With a direction
// given, the hint says "use" rather than "add". "kst" finds -KŠT- only with marks ignored. The
// hint quotes the query trimmed and lowercased, as " VSKL " shows.
INSTANTIATE_TEST_SUITE_P(cases, hint_test,
    ::testing::Values(hint_case {"form_read_as_english", {"vskl"}, 0,
                          "no meanings match \"vskl\"; as a form it finds 1 entry: add --forms"},
        hint_case {"english_read_as_a_form", {"sun"}, 0,
            "no forms match \"sun\"; as a meaning it finds 1 entry: add --meanings"},
        hint_case {"direction_chosen", {"--forms", "being"}, 0,
            "no forms match \"being\"; as a meaning it finds 1 entry: use --meanings"},
        hint_case {"marks_left_out", {"kst"}, 0,
            "no forms match \"kst\"; with or without marks it finds 1 entry: add --ignore-marks"},
        hint_case {"marks_ignored", {"--ignore-marks", "kst"}, 1, ""},
        hint_case {"marks_ignored_on_both_sides", {"--ignore-marks", "kšt"}, 1, ""},
        hint_case {"affix_without_its_dot", {"--ignore-marks", "--category", "affixes", "-zk"}, 1, ""},
        hint_case {"nothing_anywhere", {"zzqxj"}, 0, ""},
        hint_case {"named_as_normalised", {" VSKL "}, 0,
            "no meanings match \"vskl\"; as a form it finds 1 entry: add --forms"},
        hint_case {"uppercase_query_normalised", {"  VSKL  ", "--forms"}, 1, ""}),
    case_name {});

// Both files with a great many meaning columns of the same names: the searched columns are made ready
// and drawn by name and by number in one pass each (a walk of the columns for each was square in their
// number: minutes for these).
TEST(wide_lexicon_test, finds_and_draws_a_match_among_many_columns)
{
    // 200,000 columns: the form column and 199,999 meaning columns, named alike in both files.
    // Only the last holds text, "Water" in the root and "land" in the affix, so all 199,999 must
    // be searched for the one match.
    constexpr std::size_t count = 200'000;
    texts columns {"Root"};
    texts roots_row {"-L-"};
    for (std::size_t c = 1; c < count; ++c) {
        columns.push_back("Meaning " + std::to_string(c));
        // Only the last column, "Meaning 199999", has c + 1 == count.
        roots_row.push_back(c + 1 == count ? "Water" : "");
    }
    texts affix_columns = columns;
    affix_columns[0] = "Affix";
    texts affixes_row = roots_row;
    affixes_row[0] = "-ẓk";
    affixes_row.back() = "land";
    lexicon_in_use lexicon {
        {table_from_cells(columns, {roots_row}), table_from_cells(affix_columns, {affixes_row})}, {}};
    const search_request request = *parse_arguments(texts {"water"}).request;
    const lookup search = make_lookup(request);
    const lookup_result result = run_lookup(lexicon, search, request.category);
    ASSERT_EQ(result.found.rows.size(), 1U);
    EXPECT_EQ(result.searched.size(), count - 1);
    lexicon::span_finder finder = lexicon::make_span_finder(search.compared_query);
    layout_options options;
    options.escapes = true;
    // Only the non-empty field is drawn, so the many empty columns add no lines.
    EXPECT_EQ(lay_out_entries(result.found, result.searched, finder, search.form, options),
        "\x1b[1m-L-\x1b[22m\n  Meaning " + std::to_string(count - 1) + ": \x1b[7mWater\x1b[27m\n");
}

// One lexicon searched with and then without --ignore-marks: a column made ready without its marks is
// made ready again with them, also one that has no capital to lowercase.
TEST(hint_test, a_column_searched_without_marks_is_searched_with_them_after)
{
    // The two affixes differ only by the mark on ň.
    lexicon_in_use lexicon {{table_from_cells({"Root", "Meaning"}, {{"-L-", "x"}}),
                                table_from_cells({"Affix", "Meaning"}, {{"-ňv", "y"}, {"-nv", "z"}})},
        {}};
    // Without marks first, then with them. Without marks, "ňv" matches both -ňv and -nv; with
    // marks, only -ňv matches.
    for (const texts &arguments : {texts {"--ignore-marks", "--forms", "ňv"}, texts {"--forms", "ňv"}}) {
        const search_request request = *parse_arguments(arguments).request;
        const lookup_result result = run_lookup(lexicon, make_lookup(request), request.category);
        EXPECT_EQ(result.found.rows.size(), request.ignore_marks ? 2U : 1U)
            << testing::PrintToString(arguments);
    }
}

// A lexicon of a few megabytes, so that it is read in several batches, with the cells that reading
// and lowercasing treat apart: quoted fields across lines, capitals, marks, İ, Σ at a word's end.
void write_batched_lexicon(const std::filesystem::path &folder)
{
    const char *forms[] = {"-VSKL-", "-KŠT-", "-KST-", "-L-", "-ŇVY-", "-ŢR-", "-İẒ-"};
    const char *meanings[] = {"Water buffalo", "\"box, carton\"", "\"chair\nWATER\"", "ΟΔΟΣ road",
        "\"human being, sun\"", "saltwater 🐃 paint", "", "Light and DARK"};
    std::ofstream roots(folder / "roots.csv", std::ios::binary);
    roots << "Root,General Meaning,Stem 1 Gloss,Notes\n";
    // 60,000 roots cycling 7 forms and 8 meanings. Row 10 writes "-L-", the two-line quoted
    // "chair" meaning, the quoted "box, carton" and Notes `Note "10`. Every fifth row's Notes has
    // a lone quote in an unquoted field.
    for (std::size_t i = 0; i < 60000; ++i)
        roots << forms[i % 7] << "," << meanings[i % 8] << "," << meanings[(i / 8) % 8] << ","
              << (i % 5 == 0 ? "Note \"" : "") << i << "\n";
    const char *letters[] = {"ẓ", "k", "š", "t", "l"};
    std::ofstream affixes(folder / "affixes_standard.csv", std::ios::binary);
    affixes << "Affix,Description,Degree 1 Gloss,Notes\n";
    // 20,000 affixes with CRLF line ends and an empty Notes field. Row 7 gets the form "-šk7":
    // letter 7 % 5 = 2, number 7 % 13 = 7.
    for (std::size_t i = 0; i < 20000; ++i)
        affixes << "-" << letters[i % 5] << "k" << i % 13 << ",Degree of " << meanings[i % 8] << ","
                << meanings[(i + 3) % 8] << ",\r\n";
}

// The rows found while the files are read a batch at a time are those that the search of the whole
// tables finds, in order, with the same columns; and where it cannot answer, it says so.
TEST(lookup_while_reading_test, finds_what_the_whole_tables_find)
{
    const scratch_folder scratch;
    write_batched_lexicon(scratch.path);
    const std::filesystem::path sample = std::filesystem::path(LOOKUP_TEST_DATA) / "lexicon_pair";
    // Both the written lexicon and the sample in lexicon_pair.
    for (const std::filesystem::path &folder : {scratch.path, sample}) {
        lexicon::load_result loaded = lexicon::load_lexicon(folder, false);
        ASSERT_TRUE(loaded.tables) << loaded.failure.message;
        lexicon_in_use whole {std::move(*loaded.tables), {}};
        for (const texts &arguments : {texts {"water"}, texts {"water", "buffalo"}, texts {"--forms", "kšt"},
                 texts {"--ignore-marks", "kst"}, texts {"^-ţ"}, texts {"--category", "roots", "sun"},
                 texts {"--category", "affixes", "degree"}, texts {"light|dark"}, texts {"οδος"},
                 texts {"--meanings", "i̇"}, texts {"(?i)chair\\nwater"}, texts {"--forms", "-ẓk1"},
                 texts {"--ignore-marks", "--category", "affixes", "-zk"}, texts {"1234[0-9]"}}) {
            const search_request request = *parse_arguments(arguments).request;
            const lookup search = make_lookup(request);
            const lookup_result expected = run_lookup(whole, search, request.category);
            lexicon_in_use found;
            const std::optional<read_lookup> batched = lookup_while_reading(folder, request, search, found);
            ASSERT_TRUE(batched) << testing::PrintToString(arguments) << " in " << folder;
            EXPECT_EQ(batched->result.searched, expected.searched) << testing::PrintToString(arguments);
            // Compared through csv_text, so the header, the row order and every cell must agree.
            EXPECT_EQ(csv_text(batched->result.found), csv_text(expected.found))
                << testing::PrintToString(arguments);
        }
    }
}

// A query that finds nothing gets its hint from the same read of the files, the very line that the
// whole tables give, and the result's columns (which a TSV or CSV header shows) are theirs too.
TEST(lookup_while_reading_test, gives_the_hint_that_the_whole_tables_give)
{
    const scratch_folder scratch;
    write_batched_lexicon(scratch.path);
    lexicon::load_result loaded = lexicon::load_lexicon(scratch.path, false);
    ASSERT_TRUE(loaded.tables) << loaded.failure.message;
    lexicon_in_use whole {std::move(*loaded.tables), {}};

    const struct
    {
        texts arguments;
        // The entry counts come from the rows write_batched_lexicon writes.
        std::string hint; // empty for none
    } cases[] = {
        {{"vskl"}, "no meanings match \"vskl\"; as a form it finds 8572 entries: add --forms"},
        {{"sun"}, "no forms match \"sun\"; as a meaning it finds 16559 entries: add --meanings"},
        {{"--forms", "buffalo"},
            "no forms match \"buffalo\"; as a meaning it finds 16566 entries: use --meanings"},
        {{"nvy"}, "no forms match \"nvy\"; with or without marks it finds 8571 entries: add --ignore-marks"},
        {{"iz"}, "no forms match \"iz\"; with or without marks it finds 8571 entries: add --ignore-marks"},
        {{"--category", "affixes", "ţr"}, ""},
        {{"--category", "roots", "degree"}, ""},
        {{"--ignore-marks", "--forms", "dark"},
            "no forms match \"dark\" without marks; as a meaning it finds 14059 entries: use --meanings"},
        {{"--ignore-marks", "zzq"}, ""},
        {{"zzqxj"}, ""},
        {{"--meanings", "wat(er"}, ""},
        {{"^ka"}, ""},
    };

    for (const auto &[arguments, hint] : cases) {
        const search_request request = *parse_arguments(arguments).request;
        const lookup search = make_lookup(request);
        lexicon_in_use found;
        const std::optional<read_lookup> batched = lookup_while_reading(scratch.path, request, search, found);
        // The invalid pattern gets no answer from the read.
        if (arguments.back() == "wat(er") {
            EXPECT_FALSE(batched) << "an invalid pattern is reported by the whole tables' search";
            continue;
        }
        ASSERT_TRUE(batched) << testing::PrintToString(arguments);
        const lookup_result expected = run_lookup(whole, search, request.category);
        // Every case must find nothing in the whole tables, so that both hints are compared.
        ASSERT_TRUE(expected.found.rows.empty()) << testing::PrintToString(arguments);
        EXPECT_TRUE(batched->result.found.rows.empty()) << testing::PrintToString(arguments);
        EXPECT_EQ(tsv_text(batched->result.found), tsv_text(expected.found))
            << testing::PrintToString(arguments);
        EXPECT_EQ(batched->hint, nothing_found_hint(whole, request, search))
            << testing::PrintToString(arguments);
        EXPECT_EQ(batched->hint.value_or(""), hint) << testing::PrintToString(arguments);
    }
}

// The count without marks leaves them out on both sides: "sat" in a plain cell is counted for "šat",
// "Café" for "cafe", "CAFE" for "café".
TEST(lookup_while_reading_test, counts_without_marks_on_both_sides)
{
    const scratch_folder scratch;
    // "Café" and "CAFE noir" hold "cafe", and "sat down" holds "šat", only once marks are left out
    // on both sides.
    std::ofstream(scratch.path / "roots.csv") << "Root,Meaning\n-KŠT-,Café\n-L-,plain\n";
    std::ofstream(scratch.path / "affixes_standard.csv") << "Affix,Meaning\n-sk,sat down\n-ţk,CAFE noir\n";
    lexicon::load_result loaded = lexicon::load_lexicon(scratch.path, false);
    ASSERT_TRUE(loaded.tables) << loaded.failure.message;
    lexicon_in_use whole {std::move(*loaded.tables), {}};

    const struct
    {
        texts arguments;
        std::string hint;
    } cases[] = {
        {{"--category", "roots", "cafe"},
            "no meanings match \"cafe\"; with or without marks it finds 1 entry: add --ignore-marks"},
        {{"--meanings", "šat"},
            "no meanings match \"šat\"; with or without marks it finds 1 entry: add --ignore-marks"},
        {{"--category", "affixes", "--meanings", "café"},
            "no meanings match \"café\"; with or without marks it finds 1 entry: add --ignore-marks"},
    };

    for (const auto &[arguments, hint] : cases) {
        const search_request request = *parse_arguments(arguments).request;
        const lookup search = make_lookup(request);
        lexicon_in_use found;
        const std::optional<read_lookup> batched = lookup_while_reading(scratch.path, request, search, found);
        ASSERT_TRUE(batched) << testing::PrintToString(arguments);
        EXPECT_TRUE(batched->result.found.rows.empty()) << testing::PrintToString(arguments);
        EXPECT_EQ(batched->hint, nothing_found_hint(whole, request, search))
            << testing::PrintToString(arguments);
        EXPECT_EQ(batched->hint.value_or(""), hint) << testing::PrintToString(arguments);
    }
}

TEST(lookup_while_reading_test, leaves_to_the_whole_tables_what_only_they_answer)
{
    const scratch_folder scratch;
    write_batched_lexicon(scratch.path);
    // Whether lookup_while_reading gave a result at all.
    const auto answers = [&](const texts &arguments) {
        const search_request request = *parse_arguments(arguments).request;
        lexicon_in_use found;
        return lookup_while_reading(scratch.path, request, make_lookup(request), found).has_value();
    };
    ASSERT_TRUE(answers({"water"}));
    EXPECT_TRUE(answers({"zzqxj"})) << "no rows: the hint is counted in the same read";
    EXPECT_FALSE(answers({"q|\u0301"})) << "a hint's pattern that matches every missing cell";
    EXPECT_FALSE(answers({"wat(er"})) << "an invalid pattern";
    EXPECT_FALSE(answers({"--forms", "x*"})) << "a pattern that matches every missing cell";
    // A fault of a file after many batches found rows is the answer, not a reason to read it again.
    const auto failure = [&](const texts &arguments) {
        const search_request request = *parse_arguments(arguments).request;
        lexicon_in_use found;
        const std::optional<read_lookup> read =
            lookup_while_reading(scratch.path, request, make_lookup(request), found);
        return read && read->failure ? std::optional(*read->failure) : std::nullopt;
    };
    std::ofstream(scratch.path / "affixes_standard.csv", std::ios::app) << "\"open\n";
    ASSERT_TRUE(failure({"water"}));
    EXPECT_EQ(failure({"water"})->message,
        "affixes_standard.csv:25002: unterminated quoted field (opened on line 25002)");
    std::filesystem::remove(scratch.path / "affixes_standard.csv");
    // Once the file is gone, the failure is marked as a missing file.
    ASSERT_TRUE(failure({"water"}));
    EXPECT_TRUE(failure({"water"})->missing_file);
    // A file without a meaning column: its searched columns depend on the other file's header, and
    // still the batches answer (every_lexicon_shape_is_read_in_batches).
    std::ofstream(scratch.path / "affixes_standard.csv") << "Affix,Abbr\n-ẓk,WATER\n";
    EXPECT_TRUE(answers({"water"}));
    EXPECT_TRUE(answers({"--forms", "vskl"}));
    EXPECT_TRUE(answers({"zzq"}));
}

// A lexicon of the given headers, a few megabytes so that it is read in many batches: forms in the
// columns named as forms, meanings (quoted ones across lines among them) in the others.
void write_shaped_lexicon(const std::filesystem::path &folder, const texts &roots_header,
    const texts &affixes_header, bool crlf, bool bom)
{
    const char *root_forms[] = {"-VSKL-", "-KŠT-", "-KST-", "-L-", "-ŇVY-", "-ŢR-", "-İẒ-"};
    const char *affix_forms[] = {"-ẓk", "-kš", "-tl", "-ňv"};
    const char *meanings[] = {"Water buffalo", "\"box, carton\"", "\"chair\nWATER\"", "ΟΔΟΣ road",
        "\"human being, sun\"", "saltwater 🐃 paint", "", "Light and DARK", "a note on vskl"};
    const auto write = [&](const std::filesystem::path &path, const texts &header, const char *const *forms,
                           std::size_t form_count, std::size_t rows) {
        std::ofstream out(path, std::ios::binary);
        const char *line_end = crlf ? "\r\n" : "\n";
        // The UTF-8 byte order mark, before the header.
        if (bom)
            out << "\xEF\xBB\xBF";
        for (std::size_t c = 0; c < header.size(); ++c)
            out << (c > 0 ? "," : "") << header[c];
        out << line_end;
        for (std::size_t i = 0; i < rows; ++i) {
            for (std::size_t c = 0; c < header.size(); ++c) {
                out << (c > 0 ? "," : "");
                // Columns that lexicon::is_form_column takes as forms get forms, cycling with row
                // and column. The others get meanings from a cycle of 9: row 1, column 1 gets (3 +
                // 5) % 9 = 8, "a note on vskl".
                if (lexicon::is_form_column(header[c]))
                    out << forms[(i + c) % form_count];
                else
                    out << meanings[(i * 3 + c * 5) % 9];
            }
            out << line_end;
        }
    };
    // 30,000 roots and 12,000 affixes.
    write(folder / "roots.csv", roots_header, root_forms, 7, 30000);
    write(folder / "affixes_standard.csv", affixes_header, affix_forms, 4, 12000);
}

// Every shape of lexicon that the files may have is read in batches, and they find the rows and give
// the hint that the whole tables give.
TEST(lookup_while_reading_test, every_lexicon_shape_is_read_in_batches)
{
    // Either file or both without a meaning column, and a shape with upper and mixed case names,
    // "meaning" twice in the affixes, CRLF ends and a byte order mark.
    const struct
    {
        const char *name;
        texts roots;
        texts affixes;
        bool crlf;
        bool bom;
    } shapes[] = {
        {"affixes_without_meanings", {"Root", "General Meaning", "Notes"}, {"Affix", "Abbreviation", "Notes"},
            false, false},
        {"roots_without_meanings", {"Root", "Notes", "Stem"}, {"Affix", "Description", "Degree 1 Gloss"},
            false, false},
        {"neither_with_meanings", {"Root", "Notes"}, {"Affix", "Abbr", "Notes"}, false, false},
        {"shared_and_mixed_case_columns_crlf_bom", {"ROOT", "meaning", "Notes"},
            {"affix", "Meaning", "NOTES", "meaning"}, true, true},
    };

    // Each direction and category, queries that need a hint, marks, an alternation and an anchored
    // form.
    const texts queries[] = {{"water"}, {"--forms", "kšt"}, {"zzqxj"}, {"vskl"}, {"sun"},
        {"--forms", "buffalo"}, {"nvy"}, {"--category", "affixes", "water"}, {"--category", "roots", "note"},
        {"--category", "affixes", "sun"}, {"--ignore-marks", "--forms", "dark"}, {"light|dark"}, {"^-ţ"},
        {"--meanings", "ňv"}};
    for (const auto &shape : shapes) {
        const scratch_folder scratch;
        write_shaped_lexicon(scratch.path, shape.roots, shape.affixes, shape.crlf, shape.bom);
        for (const texts &arguments : queries) {
            const std::string where = std::string(shape.name) + " " + testing::PrintToString(arguments);
            // Loaded afresh for each query, as the program loads it.
            lexicon::load_result loaded = lexicon::load_lexicon(scratch.path, false);
            ASSERT_TRUE(loaded.tables) << loaded.failure.message;
            lexicon_in_use whole {std::move(*loaded.tables), {}};
            const search_request request = *parse_arguments(arguments).request;
            const lookup search = make_lookup(request);
            const lookup_result expected = run_lookup(whole, search, request.category);
            lexicon_in_use found;
            const std::optional<read_lookup> batched =
                lookup_while_reading(scratch.path, request, search, found);
            ASSERT_TRUE(batched) << where;
            // These shapes must give neither a file failure nor a search failure.
            ASSERT_FALSE(batched->failure) << where;
            ASSERT_FALSE(batched->search_failure) << where;
            EXPECT_EQ(batched->result.searched, expected.searched) << where;
            // Compared whole, reported by their number: the rows are thousands.
            EXPECT_EQ(batched->result.found.rows.size(), expected.found.rows.size()) << where;
            EXPECT_TRUE(csv_text(batched->result.found) == csv_text(expected.found)) << where;
            // Without rows, the read must give the same hint as the whole tables, absent or not.
            if (expected.found.rows.empty()) {
                EXPECT_EQ(batched->hint, nothing_found_hint(whole, request, search)) << where;
            }
        }
    }
}

} // namespace
