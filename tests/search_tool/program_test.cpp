// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "lexicon/testing/search_testing.h"
#include "search_tool/arguments.h"
#include "search_tool/formats.h"
#include "search_tool/lookup.h"
#include "search_tool/terminal_width.h"
#include "search_tool/text_layout.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace test_support;

// The real program, run as a person or a script runs it: in a folder, with an environment, its output
// to files, to a pipe or to a pseudo-terminal.
namespace {

using texts = std::vector<std::string>;
namespace fs = std::filesystem;

// The program and the fixture folders come from build definitions; examples is the default working
// folder of search, so a run without --lexicon finds the sample lexicon there.
const std::string program = SEARCH_PROGRAM;
const std::string examples = LOOKUP_SOURCE_DIR "/examples";
const std::string layout_fixture = LOOKUP_SOURCE_DIR "/tests/data/terminal_layout";

// Reads the whole file in binary mode, so CR bytes and escapes reach the comparisons untouched. A
// file that cannot be opened reads as an empty string.
std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one run of a child left behind: its status, and the complete standard output and standard
// error, read back from files after it ended.
struct run_result
{
    // Stays -1 only if no wait result is stored; otherwise it is the exit code, or 128 plus the
    // signal number as a shell reports it.
    int status = -1;
    std::string out;
    std::string err;
};

using environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs command in folder with the standard input empty and the outputs in files. The environment is
// this one with NO_COLOR, PAGER and LESS unset and the user's lexicon folder in an empty scratch
// folder, then changes.
run_result run(const texts &command, const fs::path &folder, const environment &changes = {})
{
    // The scratch folder is made before the fork so that parent and child name the same files. It
    // outlives the child, which lets the parent read them after waitpid. The data folder stays
    // empty, so no lexicon of the user's can leak into a test.
    const scratch_folder outputs;
    const fs::path out = outputs.path / "out";
    const fs::path err = outputs.path / "err";
    const fs::path data = outputs.folder("data");
    // Everything up to the exec happens only in the child, so setenv, unsetenv and chdir never
    // change the test process's own environment or folder.
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("NO_COLOR");
        ::unsetenv("PAGER");
        ::unsetenv("LESS");
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        // The changes are applied after the defaults, so a case can set NO_COLOR, PAGER or LESS
        // again, or unset XDG_DATA_HOME. An empty optional unsets the variable.
        for (const auto &[name, value] : changes) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // The files are opened before chdir, so out and err keep the paths the parent reads. Any
        // failure here ends the child with 126, which keeps it apart from 127, the status for a
        // command that could not be executed. Standard input is /dev/null, so the program never
        // sees it as a terminal and reads end of file at once.
        const int in_fd = ::open("/dev/null", O_RDONLY);
        const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        // The argv pointers point into the strings of command, which live until execvp replaces
        // the child. The list ends with the null that execvp requires. execvp searches PATH, which
        // is how the bare names "sh", "script" and "python3" resolve.
        std::vector<char *> argv;
        for (const std::string &word : command)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    run_result result;
    int status = 0;
    ::waitpid(child, &status, 0);
    // Folds both ways of ending into one number; for example a child killed by SIGKILL, signal 9,
    // reports 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after waitpid, so the child has finished writing and every byte is in the files.
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
}

// Puts the program's path before the arguments. Its lexicon is found in folder unless the
// arguments name another.
run_result search(const texts &arguments, const fs::path &folder = examples, const environment &changes = {})
{
    texts command {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command, folder, changes);
}

// A shell command line that gives each word to the shell as it is.
std::string shell_words(const texts &words)
{
    // Each word is put in single quotes and joined with a space. A quote inside a word closes the
    // quoting, adds an escaped quote and reopens it, so it's becomes 'it'\''s'. Paths with spaces
    // pass through the same way.
    std::string line;
    for (const std::string &word : words) {
        line += line.empty() ? "'" : " '";
        for (const char c : word)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

// The program on a pseudo-terminal of this many columns and rows, made by script(1); the terminal's
// CR LF line ends are given back as LF.
run_result on_terminal(const texts &arguments, int columns, int rows, const environment &changes = {},
    const fs::path &folder = layout_fixture)
{
    // TERM=xterm comes first and the caller's changes after it. run applies them in order, so a
    // change of TERM, including unsetting it, wins.
    texts command {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // A terminal that has escapes, whatever this one's is; changes may set another.
    environment with_term {{"TERM", "xterm"}};
    with_term.insert(with_term.end(), changes.begin(), changes.end());
    // stty gives the pseudo-terminal its size before the program starts. exec replaces the shell,
    // so the program's exit status is the one that script returns. For example 40 columns and 50
    // rows gives "stty cols 40 rows 50; exec 'prog' 'arg'".
    const std::string inner = "stty cols " + std::to_string(columns) + " rows " + std::to_string(rows)
        + "; exec " + shell_words(command);
    // -q keeps script's own start and end messages out of the output. -e makes script exit with
    // the child's status. The typescript goes to /dev/null, and what the terminal showed reaches
    // the out file through script's standard output.
    run_result result = run({"script", "-q", "-e", "-c", inner, "/dev/null"}, folder, with_term);
    // Each pass turns the first CR LF into LF, so "a\r\nb\r\n" becomes "a\nb\n". A lone CR written
    // by the program stays as it is.
    for (std::size_t at; (at = result.out.find("\r\n")) != std::string::npos;)
        result.out.replace(at, 2, "\n");
    return result;
}

// Exit statuses and messages

struct status_case
{
    // Names the generated test.
    const char *name;
    texts arguments;
    // Follows grep: 0 when something is found, 1 when nothing is, 2 for any error.
    int status;
    // Only a prefix is compared, so long outputs such as --help need just their opening. An empty
    // prefix means the whole output must be empty.
    std::string out_start; // what the standard output begins with
    std::string err; // the whole standard error stream
};

class status_test : public ::testing::TestWithParam<status_case>
{
};

// The standard error is compared whole, so each error case must print exactly its one line, plus
// the usage line where the case expects it.
TEST_P(status_test, ends_as_grep_does_with_one_line_per_error)
{
    const run_result result = search(GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out.substr(0, GetParam().out_start.size()), GetParam().out_start) << result.out;
    if (GetParam().out_start.empty()) {
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(result.err, GetParam().err);
}

// Follows each message about the arguments themselves, but not messages about a pattern or a
// search.
const std::string usage = "usage: ithkuil-lookup-search [OPTIONS] QUERY... (see --help)\n";

// Between them, the cases cover each exit status. count_of_none still prints its count "0" while
// exiting 1. none_found and none_found_but_as_a_form differ only in the hint on standard error:
// the query "vskl" finds nothing among meanings but would find one entry with --forms.
INSTANTIATE_TEST_SUITE_P(cases, status_test,
    ::testing::Values(
        status_case {"found", {"vskl", "--forms"}, 0, "-VSKL-\n  General Meaning: box/carton\n", ""},
        status_case {"affix_form_with_a_dash", {"--category", "affixes", "-ẓk"}, 0, "-ẓk\n", ""},
        status_case {"none_found", {"zzqxj"}, 1, "", ""},
        status_case {"none_found_but_as_a_form", {"vskl"}, 1, "",
            "ithkuil-lookup-search: no meanings match \"vskl\"; as a form it finds 1 entry: add --forms\n"},
        status_case {"anchored_form", {"--category", "roots", "^-kst-$", "--forms"}, 0, "-KST-\n", ""},
        status_case {"none_found_but_without_marks", {"ksţ"}, 1, "",
            "ithkuil-lookup-search: no forms match \"ksţ\"; with or without marks it finds 2 entries: add "
            "--ignore-marks\n"},
        status_case {"count", {"--count", "kšt"}, 0, "1\n", ""},
        status_case {"count_of_none", {"--count", "zzqxj"}, 1, "0\n", ""},
        status_case {"invalid_pattern", {"("}, 2, "",
            "ithkuil-lookup-search: invalid search pattern at offset 1: missing closing parenthesis\n"},
        status_case {"unknown_option", {"--colour", "never", "water"}, 2, "",
            "ithkuil-lookup-search: unknown option --colour\n" + usage},
        status_case {"no_query", {"--forms"}, 2, "", "ithkuil-lookup-search: no query given\n" + usage},
        status_case {"empty_query", {"  "}, 2, "", "ithkuil-lookup-search: the query is empty\n" + usage},
        status_case {"bad_format", {"--format", "xml", "water"}, 2, "",
            "ithkuil-lookup-search: xml is not a format (text, tsv, csv, json)\n" + usage},
        status_case {"bad_color", {"--color", "sometimes", "water"}, 2, "",
            "ithkuil-lookup-search: sometimes is not a color choice (auto, always, never)\n" + usage},
        // The value took the word meant as the query: the value is what is wrong.
        status_case {"category_took_the_query", {"--category", "water"}, 2, "",
            "ithkuil-lookup-search: water is not a category (all, roots, affixes)\n" + usage},
        status_case {"lexicon_without_folder", {"--lexicon"}, 2, "",
            "ithkuil-lookup-search: --lexicon needs a folder\n" + usage},
        status_case {"lexicon_last_after_the_query", {"water", "--lexicon"}, 2, "",
            "ithkuil-lookup-search: --lexicon needs a folder\n" + usage},
        status_case {"lexicon_with_an_empty_value", {"--lexicon=", "water"}, 2, "",
            "ithkuil-lookup-search: --lexicon needs a folder\n" + usage},
        status_case {"lexicon_with_an_empty_word", {"--lexicon", "", "water"}, 2, "",
            "ithkuil-lookup-search: --lexicon needs a folder\n" + usage},
        status_case {"format_without_value", {"water", "--format"}, 2, "",
            "ithkuil-lookup-search: --format needs a format (text, tsv, csv, json)\n" + usage},
        status_case {"version", {"--version"}, 0, "ithkuil-lookup-search " LOOKUP_VERSION "\n", ""},
        status_case {"help", {"--help"}, 0, "Looks up Ithkuil roots and affixes", ""}),
    case_name {});

// A single meaning of 475,000 'a's followed by " k". Inside the repeat, the lookahead scans to the
// end of the cell at every 'a', so the match takes far longer than the program allows. The run
// must end with status 2 and the time-out message, not hang. The lexicon folder is given as the
// working folder.
TEST(status_test, a_search_stopped_on_time_says_so)
{
    const scratch_folder scratch;
    scratch.file("lexicon/roots.csv", "Root,Meaning\n-L-," + std::string(475000, 'a') + " k\n");
    scratch.file("lexicon/affixes_standard.csv", "Affix,Meaning\n-t,x\n");
    const run_result result = search({"(?:(?=.* k)a)+ k"}, scratch.path / "lexicon");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(
        result.err, "ithkuil-lookup-search: the search was stopped after 900 ms: simplify the pattern\n");
}

// A pattern found at once in every cell whose later matches are costly: the search is quick, the
// highlights would take seconds. They share the search's budget, and without colour none is sought.
TEST(status_test, highlighting_that_runs_out_of_time_says_so_and_shows_every_entry)
{
    const scratch_folder scratch;
    std::string roots = "Root,Meaning\n";
    // Each meaning begins with "a", so the pattern's first alternative matches at the start of
    // every cell. The words before the semicolon can be split in many ways for the second
    // alternative, and none of them reaches the end, so looking for the later matches is slow.
    for (int i = 0; i < 6000; ++i)
        roots += "-L-,ab cd ef gh ij kl mn op qr st uv wx; yz\n";
    scratch.file("roots.csv", roots);
    scratch.file("affixes_standard.csv", "Affix,Meaning\n-t,x\n");
    const std::string pattern = "a|(\\w+\\s?)*$";
    // Without colour the program looks for no highlights, so the same pattern finishes cleanly
    // with nothing on standard error.
    const run_result plain = search({"--color", "never", pattern}, scratch.path);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    const run_result colored = search({"--color", "always", pattern}, scratch.path);
    EXPECT_EQ(colored.status, 0);
    EXPECT_EQ(colored.err,
        "ithkuil-lookup-search: the highlighting was stopped after 900 ms: the rest of the entries are "
        "shown without it\n");
    // Every entry is there, the first highlighted, the last not.
    std::string unhighlighted = colored.out;
    // Removing the four highlight escapes must leave exactly the uncoloured output: highlighting
    // adds escapes and never drops, reorders or changes an entry.
    for (const std::string_view escape : {"\x1b[1m", "\x1b[22m", "\x1b[7m", "\x1b[27m"})
        for (std::size_t at; (at = unhighlighted.find(escape)) != std::string::npos;)
            unhighlighted.erase(at, escape.size());
    EXPECT_TRUE(unhighlighted == plain.out);
    // The bold escapes around the form stay in every entry; only the reversed match highlight is
    // cut off once the time runs out.
    EXPECT_TRUE(colored.out.starts_with("\x1b[1m-L-\x1b[22m\n  Meaning: \x1b[7ma\x1b[27mb"));
    EXPECT_TRUE(colored.out.ends_with("\x1b[1m-t\x1b[22m\n  Meaning: x\n"));
}

TEST(status_test, output_that_cannot_be_written_is_an_error_not_a_find)
{
    // A text search, a JSON search and --version are each checked, so no path that writes output
    // may report success after a failed write.
    for (const texts &arguments : {texts {"water"}, texts {"--format", "json", "."}, texts {"--version"}}) {
        // sh gets "sh" as $0 and the program with its arguments as "$@". The exec keeps the
        // program's own status, and /dev/full makes every write fail with ENOSPC.
        texts command {"sh", "-c", "exec \"$@\" >/dev/full", "sh", program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const run_result result = run(command, examples);
        EXPECT_EQ(result.status, 2) << arguments[0];
        EXPECT_EQ(result.err, "ithkuil-lookup-search: cannot write the output: No space left on device\n");
    }
}

TEST(status_test, a_query_that_is_not_utf8_is_an_invalid_pattern)
{
    // A lone 0xFF byte is never valid UTF-8. The pattern engine's own message, with offset 0, is
    // passed through as an invalid pattern with status 2.
    const run_result result = search({"\xFF"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
        "ithkuil-lookup-search: invalid search pattern at offset 0: UTF-8 error: illegal byte (0xfe or "
        "0xff)\n");
}

struct lexicon_error_case
{
    // Names the generated test.
    const char *name;
    // The text is written to roots.csv as is; std::nullopt leaves the file out.
    std::optional<std::string> roots; // none for a missing file
    std::optional<std::string> affixes;
    // Only the first $DIR is replaced.
    std::string err; // $DIR stands for the lexicon's folder
};

class lexicon_error_test : public ::testing::TestWithParam<lexicon_error_case>
{
};

TEST_P(lexicon_error_test, names_the_file_or_the_folder)
{
    // The folder name holds a space, which the message must show unquoted. The run happens in the
    // scratch folder, so only --lexicon leads to the lexicon.
    const scratch_folder scratch;
    const fs::path folder = scratch.folder("my lexicon");
    if (GetParam().roots)
        scratch.file("my lexicon/roots.csv", *GetParam().roots);
    if (GetParam().affixes)
        scratch.file("my lexicon/affixes_standard.csv", *GetParam().affixes);
    // Passed as two words, --lexicon and the folder, then the query.
    const run_result result = search({"--lexicon", folder.string(), "water"}, scratch.path);
    std::string expected = GetParam().err;
    if (const std::size_t at = expected.find("$DIR"); at != std::string::npos)
        expected.replace(at, 4, folder.string());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, expected);
}

const std::string good_roots = "Root,Meaning\n-L-,human being\n";
const std::string good_affixes = "Affix,Meaning\n-t,this X\n";
// The two-byte lead 0xC3 is followed by a comma instead of a continuation byte, so this file fails
// UTF-8 checking on its second line.
const std::string broken_roots = "Root,Meaning\n-L-,hum\xC3,an\n";

// The last two cases fix the order of the checks. When both files are bad, roots.csv is reported
// first. A broken affixes file is never mentioned while roots.csv is missing, because the missing
// file is found before affixes_standard.csv is read.
INSTANTIATE_TEST_SUITE_P(cases, lexicon_error_test,
    ::testing::Values(lexicon_error_case {"no_roots", std::nullopt, good_affixes,
                          "ithkuil-lookup-search: no roots.csv in $DIR\n"},
        lexicon_error_case {"no_affixes", good_roots, std::nullopt,
            "ithkuil-lookup-search: no affixes_standard.csv in $DIR\n"},
        lexicon_error_case {"broken_roots", broken_roots, good_affixes,
            "ithkuil-lookup-search: roots.csv:2: invalid UTF-8 at byte 21\n"},
        lexicon_error_case {"broken_affixes", good_roots, "Affix,Meaning\n\"-t,x\n",
            "ithkuil-lookup-search: affixes_standard.csv:2: unterminated quoted field (opened on line 2)\n"},
        lexicon_error_case {"both_broken_roots_first", broken_roots, "\n\n",
            "ithkuil-lookup-search: roots.csv:2: invalid UTF-8 at byte 21\n"},
        lexicon_error_case {"affixes_broken_roots_missing", std::nullopt, "\n\n",
            "ithkuil-lookup-search: no roots.csv in $DIR\n"}),
    case_name {});

TEST(lexicon_folder_test, a_named_folder_that_cannot_be_one_is_named_with_its_fault)
{
    const scratch_folder scratch;
    scratch.file("a file", "Root,Meaning\n");
    // "loop" points at itself, "here" and "there" point at each other, and "dangling" points at a
    // name that does not exist. Each needs its own message.
    fs::create_symlink("loop", scratch.path / "loop");
    fs::create_symlink("there", scratch.path / "here");
    fs::create_symlink("here", scratch.path / "there");
    fs::create_symlink("gone", scratch.path / "dangling");
    // A dangling link and a path that runs through a plain file are both reported as folders that
    // do not exist. Only a loop of links gets its own wording.
    const std::vector<std::pair<std::string, std::string>> cases {
        {"no-such-folder", "the folder no-such-folder does not exist"},
        {"dangling", "the folder dangling does not exist"},
        {"a file/below", "the folder a file/below does not exist"},
        {"loop", "the folder loop is a loop of symbolic links"},
        {"here", "the folder here is a loop of symbolic links"},
        {"a file", "a file is not a folder"},
    };
    for (const auto &[folder, fault] : cases) {
        const run_result result = search({"--lexicon", folder, "water"}, scratch.path);
        EXPECT_EQ(result.status, 2) << folder;
        EXPECT_EQ(result.err, "ithkuil-lookup-search: " + fault + "\n");
    }
}

TEST(lexicon_folder_test, a_missing_lexicon_names_every_folder_tried)
{
    const scratch_folder scratch;
    const fs::path work = scratch.folder("work");
    const fs::path data = scratch.folder("data");
    // Built, not installed: the sample's folder, beside an install's bin folder, is not there.
    const fs::path sample = (fs::path(program).parent_path() / LOOKUP_BIN_TO_SAMPLE).lexically_normal();
    // Asserting that the sample is absent keeps the test from passing or failing according to
    // whether the build tree holds an installed sample.
    ASSERT_FALSE(fs::exists(sample / "roots.csv"));
    // This replaces the empty data folder that run sets, with another empty one whose path the
    // test knows.
    const run_result result = search({"water"}, work, {{"XDG_DATA_HOME", data.string()}});
    EXPECT_EQ(result.status, 2);
    // The message lists the folders in the order they were tried: the working folder, the
    // ithkuil-lookup folder under XDG_DATA_HOME, then the sample beside the program.
    EXPECT_EQ(result.err,
        "ithkuil-lookup-search: no lexicon found: no roots.csv in " + work.string() + ", "
            + (data / "ithkuil-lookup").string() + " or " + sample.string() + "\n");
}

TEST(lexicon_folder_test, the_working_folder_comes_before_the_users_lexicon)
{
    const scratch_folder scratch;
    scratch.file("data/ithkuil-lookup/roots.csv", "Root,Meaning\n-X-,from the user's folder\n");
    scratch.file("data/ithkuil-lookup/affixes_standard.csv", good_affixes);
    const environment data {{"XDG_DATA_HOME", (scratch.path / "data").string()}};
    // A lexicon of the user's is present, yet a run in examples counts 50 entries with a "-" in
    // their forms, all from the sample there. The one-entry lexicon of the user's is not used.
    EXPECT_EQ(search({"--count", "--forms", "-"}, examples, data).out, "50\n");
    // An empty working folder falls back to the user's lexicon. The query "-x-" finds the form
    // "-X-", so form matching ignores case.
    const run_result user = search({"--forms", "-x-"}, scratch.folder("empty"), data);
    EXPECT_EQ(user.status, 0);
    EXPECT_EQ(user.out, "-X-\n  Meaning: from the user's folder\n");
}

// Query words, byte for byte

const std::string query_fixture = LOOKUP_SOURCE_DIR "/tests/data/query_words";

struct query_word_case
{
    // Names the generated test.
    const char *name;
    // Arguments after the format and direction options; they may include more options.
    texts words; // as typed after the options
    // The words are joined with single spaces, so {"[a,", "b]"} must reach the search as "[a, b]".
    std::string query; // what the search must be given
    // by_look uses the program's default search; forms and meanings add --forms or --meanings.
    search_tool::direction way = search_tool::direction::by_look;
};

class query_word_test : public ::testing::TestWithParam<query_word_case>
{
};

// The rows, header first, of the core's search of query in the fixture, as the program would search it;
// none when the core refuses the pattern, with its message.
struct core_answer
{
    std::vector<texts> rows;
    std::string error;
};

core_answer core_search(const std::string &query, search_tool::direction way)
{
    // The fixture is loaded again for each case. A failure to load throws, so the case fails
    // instead of comparing against nothing.
    const lexicon::load_result loaded = lexicon::load_lexicon(query_fixture);
    if (!loaded.tables)
        throw std::runtime_error(loaded.failure.message);
    const lexicon::lexicon_table &roots = loaded.tables->roots_df;
    const lexicon::lexicon_table &affixes = loaded.tables->affixes_df;
    // The query is normalized here just as the program normalizes it, so the two sides search the
    // same text.
    const std::string normalized = lexicon::normalize_query(query);
    core_answer answer;
    try {
        lexicon::table_view view;
        // The default search goes through search_lexicon. A direction searches only the form or
        // meaning columns of the combined "All" table, picked by name.
        if (way == search_tool::direction::by_look) {
            view = lexicon::search_lexicon(roots, affixes, normalized, "All");
        } else {
            const std::vector<std::string> columns =
                lexicon::table_for_category(roots, affixes, "All").columns;
            const std::vector<std::size_t> chosen = way == search_tool::direction::forms
                ? lexicon::form_columns(columns)
                : lexicon::meaning_columns(columns);
            view = lexicon::search_in_columns(roots, affixes, normalized, "All", chosen);
        }
        // The header comes first, so a result with no entries still has one row, the header. That
        // is why the test asserts more than one row.
        answer.rows.push_back(view.columns);
        for (std::size_t i = 0; i < view.rows.size(); ++i) {
            texts row;
            for (std::size_t column = 0; column < view.columns.size(); ++column)
                row.emplace_back(lexicon::cell_text(view, i, column));
            answer.rows.push_back(row);
        }
    } catch (const lexicon::search_error &error) {
        // When the core refuses the pattern, only its message is kept. The program must then print
        // the same message with its own prefix.
        answer.error = error.what();
    }
    return answer;
}

TEST_P(query_word_test, reaches_the_search_as_typed)
{
    // CSV output can be read back exactly by the program's own reader, so each cell of the
    // program's answer can be compared with the core's.
    texts arguments {"--format", "csv"};
    if (GetParam().way == search_tool::direction::forms)
        arguments.push_back("--forms");
    if (GetParam().way == search_tool::direction::meanings)
        arguments.push_back("--meanings");
    arguments.insert(arguments.end(), GetParam().words.begin(), GetParam().words.end());
    // The fixture folder is the working folder, so the program and core_search use the same
    // lexicon.
    const run_result result = search(arguments, query_fixture);
    const core_answer core = core_search(GetParam().query, GetParam().way);
    // A refused pattern ends the case here: the program must fail with status 2 and the core's
    // message, whatever it printed on standard output.
    if (!core.error.empty()) {
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "ithkuil-lookup-search: " + core.error + "\n");
        return;
    }
    // Every shape finds something in the fixture, so that a word changed on its way shows.
    ASSERT_GT(core.rows.size(), 1U) << "the fixture has no row for " << GetParam().query;
    ASSERT_EQ(result.status, 0) << result.err;
    // Reading the CSV back gives the header as columns and each entry as a row, in the same shape
    // as core.rows.
    const lexicon::lexicon_table table = lexicon::parse_csv(result.out, "result.csv");
    std::vector<texts> rows {table.columns};
    for (std::size_t r = 0; r < table.row_count; ++r) {
        texts row;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            row.emplace_back(lexicon::cell_text(table, r, c));
        rows.push_back(row);
    }
    EXPECT_EQ(rows, core.rows);
}

// Short names so each case below fits on one line.
constexpr search_tool::direction forms = search_tool::direction::forms;
constexpr search_tool::direction meanings = search_tool::direction::meanings;

// "option_after_double_dash" and "list_after_double_dash" show that "--" ends the options, so
// "--forms" becomes the query. "class_beside_options" shows that options after the query words are
// still taken as options and are not joined into the query. The last three patterns are ones the
// core refuses; the program must refuse them with the same message.
INSTANTIATE_TEST_SUITE_P(cases, query_word_test,
    ::testing::Values(
        // The README's patterns.
        query_word_case {"plain_word", {"water"}, "water"}, query_word_case {"anchored_form", {"^-k"}, "^-k"},
        query_word_case {"any_letter", {"k.t"}, "k.t"},
        query_word_case {"alternation", {"light|dark"}, "light|dark"},
        query_word_case {"word_boundaries", {"\\bcat\\b"}, "\\bcat\\b"},
        // Classes and ranges, alone and inside words.
        query_word_case {"digit_range", {"[0-9]"}, "[0-9]"},
        query_word_case {"letter_class", {"[xyz]"}, "[xyz]"},
        query_word_case {"class_with_a_comma", {"[a,b]"}, "[a,b]"},
        query_word_case {"class_of_a_plus", {"[+]"}, "[+]", meanings},
        query_word_case {"class_of_a_question_mark", {"[?]"}, "[?]", meanings},
        query_word_case {"class_of_a_parenthesis", {"[(]"}, "[(]", meanings},
        query_word_case {"copied_gloss", {"[+head]"}, "[+head]"},
        query_word_case {"class_in_a_word", {"x[0-9]"}, "x[0-9]"},
        query_word_case {"negated_class", {"[^a-z ]"}, "[^a-z ]"},
        query_word_case {"class_with_a_dash_first", {"[-a]b"}, "[-a]b"},
        query_word_case {"class_with_an_escaped_dash", {"a[\\-]b"}, "a[\\-]b"},
        query_word_case {"class_of_a_bracket", {"[]]"}, "[]]", meanings},
        query_word_case {"class_of_digits_escape", {"[\\d]"}, "[\\d]", meanings},
        query_word_case {"class_split_over_words", {"[a,", "b]"}, "[a, b]"},
        query_word_case {"class_beside_options", {"[xyz]", "--category", "all"}, "[xyz]"},
        // Quantifiers and groups.
        query_word_case {"exact_repeat", {"x{2}"}, "x{2}"},
        query_word_case {"ranged_repeat", {"2{1,3}"}, "2{1,3}", meanings},
        query_word_case {"braces_as_text", {"\\{a,b\\}"}, "\\{a,b\\}"},
        query_word_case {"plus_star_and_question", {"ca?t+s*"}, "ca?t+s*"},
        query_word_case {"lazy_repeat", {"s.*?t"}, "s.*?t"},
        query_word_case {"group_with_alternation", {"(dog|cat)"}, "(dog|cat)"},
        query_word_case {"group_not_captured", {"(?:ab)+"}, "(?:ab)+", forms},
        query_word_case {"lookahead", {"cat(?!ch)"}, "cat(?!ch)"},
        query_word_case {"named_group", {"(?P<n>star)"}, "(?P<n>star)"},
        query_word_case {"back_reference", {"(x)\\1"}, "(x)\\1"},
        // Escapes.
        query_word_case {"digit_escape", {"\\d"}, "\\d", meanings},
        query_word_case {"word_and_space_escapes", {"\\w+\\s\\d"}, "\\w+\\s\\d"},
        query_word_case {"escaped_special", {"\\(adult\\)"}, "\\(adult\\)"},
        query_word_case {"escaped_backslash", {"path\\\\to"}, "path\\\\to"},
        query_word_case {"escaped_bracket", {"\\[\\+head\\]"}, "\\[\\+head\\]"},
        query_word_case {"dollar_and_caret", {"\\$5", "\\(price\\)$"}, "\\$5 \\(price\\)$"},
        query_word_case {"caret_inside", {"rain\\^"}, "rain\\^"},
        // Dashes, and words that look like options or lists.
        query_word_case {"affix_with_a_dash", {"-ẓk"}, "-ẓk"},
        query_word_case {"single_dash_letter", {"-l"}, "-l"},
        query_word_case {"dashed_word", {"-l", "word"}, "-l word"},
        query_word_case {"inner_dashes", {"a-b-c"}, "a-b-c"},
        query_word_case {"option_after_double_dash", {"--", "--forms"}, "--forms"},
        query_word_case {"bracketed_option", {"[--forms]"}, "[--forms]", meanings},
        query_word_case {"bracketed_dash", {"[-l]", "word"}, "[-l] word"},
        query_word_case {"list_after_double_dash", {"--", "[a,b]"}, "[a,b]"},
        query_word_case {"equals_sign", {"a", "=", "b"}, "a = b"},
        query_word_case {"comma_word", {"seat,"}, "seat,"},
        // Refused by the core, refused alike.
        query_word_case {"open_class", {"[abc"}, "[abc"},
        query_word_case {"nothing_to_repeat", {"*star"}, "*star"},
        query_word_case {"reversed_range", {"[z-a]"}, "[z-a]"}),
    case_name {});

// The formats, read back by real parsers

// The rows of the core's own search, as a table of texts.
std::vector<texts> core_rows(const std::string &query, const std::string &category)
{
    // The expected side of the format tests: the core searches the sample lexicon directly, with
    // the query normalized as the program normalizes it.
    const lexicon::load_result loaded = lexicon::load_lexicon(examples);
    const lexicon::table_view view = lexicon::search_lexicon(
        loaded.tables->roots_df, loaded.tables->affixes_df, lexicon::normalize_query(query), category);
    // As in core_search, the header is the first row and each entry follows as a row of cell
    // texts.
    std::vector<texts> rows {view.columns};
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        texts row;
        for (std::size_t column = 0; column < view.columns.size(); ++column)
            row.emplace_back(lexicon::cell_text(view, i, column));
        rows.push_back(row);
    }
    return rows;
}

TEST(formats_test, json_is_read_by_python)
{
    const scratch_folder scratch;
    // Every entry of the sample, with the cells that the other file's columns leave missing.
    const fs::path json = scratch.file("all.json", search({"--format", "json", "."}).out);
    // json.tool exits with a nonzero status on text that is not JSON, so status 0 shows that the
    // output parses.
    const run_result tool = run({"python3", "-m", "json.tool", json.string()}, scratch.path);
    EXPECT_EQ(tool.status, 0) << tool.err;
    // Every row, every column in order, "" for a missing cell: as the core's rows.
    const run_result rows = run({"python3", "-c",
                                    "import json, sys\n"
                                    "for row in json.load(open(sys.argv[1])):\n"
                                    "    print('\\t'.join(k + '=' + v for k, v in row.items()))\n",
                                    json.string()},
        scratch.path);
    // Each line is a row's key=value pairs joined by tabs, in column order, with an empty value
    // for a missing cell. Python's dict keeps the objects' key order, so the comparison also
    // checks the column order.
    std::string expected;
    const std::vector<texts> core = core_rows(".", "All");
    // 51 rows are the header and the sample's 50 entries, the count also seen in
    // the_working_folder_comes_before_the_users_lexicon.
    ASSERT_EQ(core.size(), 51U);
    for (std::size_t r = 1; r < core.size(); ++r) {
        for (std::size_t c = 0; c < core[0].size(); ++c)
            expected += (c > 0 ? "\t" : "") + core[0][c] + "=" + core[r][c];
        expected += "\n";
    }
    EXPECT_EQ(rows.out, expected);
}

TEST(formats_test, csv_loads_back_with_the_programs_own_reader)
{
    for (const std::string category : {"all", "roots", "affixes"}) {
        const std::string out = search({"--format", "csv", "--category", category, "--forms", "."}).out;
        const lexicon::lexicon_table table = lexicon::parse_csv(out, "result.csv");
        // The command line takes categories in lower case and the core takes them capitalised, so
        // "roots" becomes "Roots".
        const std::string capitalised = category == "all" ? "All" : category == "roots" ? "Roots" : "Affixes";
        const std::vector<texts> core = core_rows(".", capitalised);
        // The columns and the row count are asserted before the cells, so a missing or extra
        // column stops the loop from reading past a row.
        ASSERT_EQ(table.columns, core[0]);
        ASSERT_EQ(table.row_count + 1, core.size());
        for (std::size_t r = 0; r < table.row_count; ++r)
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                EXPECT_EQ(lexicon::cell_text(table, r, c), core[r + 1][c]);
    }
}

TEST(formats_test, tsv_has_a_header_and_a_line_per_row)
{
    const run_result result = search({"--format", "tsv", "--category", "roots", "water"});
    EXPECT_EQ(result.status, 0);
    const std::vector<texts> core = core_rows("water", "Roots");
    std::string expected;
    for (const texts &row : core) {
        for (std::size_t c = 0; c < row.size(); ++c)
            expected += (c > 0 ? "\t" : "") + search_tool::tsv_field(row[c]);
        expected += "\n";
    }
    EXPECT_EQ(result.out, expected);
}

// Written to a file a piece at a time, a result of many entries is the text that the whole result
// makes at once, in every format: the pieces join with nothing lost or doubled at their seams.
TEST(formats_test, a_large_result_written_in_pieces_is_the_whole_text)
{
    const scratch_folder scratch;
    {
        // Each line has the same header fields, the same embedded tab, backslash and doubled
        // quotes, and for every third entry a line break inside the note, so each format's
        // escaping is exercised across the seams.
        std::ofstream roots(scratch.path / "roots.csv", std::ios::binary);
        roots << "Root,General Meaning,Notes\n";
        // 9,000 entries of about 250 bytes: more than two pieces of every format and of the text.
        for (int i = 0; i < 9000; ++i)
            roots << "-R" << i << "-,\"water " << i << ", " << std::string(150 + i % 97, 'a' + i % 26)
                  << "\",\"Note\tTAB \\ \"\"quoted\"\" " << i << (i % 3 == 0 ? "\nsecond line" : "")
                  << "\"\n";
        std::ofstream(scratch.path / "affixes_standard.csv", std::ios::binary)
            << "Affix,General Meaning\n-ţk,salt water\n";
    }
    lexicon::load_result loaded = lexicon::load_lexicon(scratch.path, false);
    ASSERT_TRUE(loaded.tables) << loaded.failure.message;
    // The expected texts are made in this process with the program's own functions, all at once,
    // from the same files that the program reads.
    search_tool::lexicon_in_use whole {std::move(*loaded.tables), {}};
    // The request that the arguments {"water"} give, so the lookup matches what the program does
    // for the same query.
    const search_tool::search_request request = *search_tool::parse_arguments(texts {"water"}).request;
    const search_tool::lookup query = search_tool::make_lookup(request);
    const search_tool::lookup_result looked_up = search_tool::run_lookup(whole, query, request.category);
    // 9,001 rows are the 9,000 roots, each with "water" in its meaning, and the one affix "salt
    // water".
    ASSERT_EQ(looked_up.found.rows.size(), 9001U);
    lexicon::span_finder no_finder;

    // Each case pairs the extra options with the text that the whole result makes in that format.
    // For text, no finder and no width give the uncoloured, unwrapped layout that a file receives.
    const struct
    {
        texts options;
        std::string whole_text;
    } cases[] = {
        {{}, search_tool::lay_out_entries(looked_up.found, looked_up.searched, no_finder, query.form, {})},
        {{"--format", "json"}, search_tool::json_text(looked_up.found)},
        {{"--format", "tsv"}, search_tool::tsv_text(looked_up.found)},
        {{"--format", "csv"}, search_tool::csv_text(looked_up.found)},
    };

    for (const auto &[options, whole_text] : cases) {
        // More than twice the piece size means each format is written in at least three pieces, so
        // there are at least two seams inside one output.
        ASSERT_GT(whole_text.size(), 2 * search_tool::output_piece_bytes);
        texts arguments = options;
        arguments.push_back("water");
        const run_result result = search(arguments, scratch.path);
        EXPECT_EQ(result.status, 0) << result.err;
        // EXPECT_TRUE with sizes keeps a failure's message short instead of printing two texts of
        // megabytes.
        EXPECT_TRUE(result.out == whole_text) << testing::PrintToString(options) << ": " << result.out.size()
                                              << " bytes written, " << whole_text.size() << " made whole";
    }
}

TEST(formats_test, ignore_marks_on_real_forms_from_the_command_line)
{
    // With --ignore-marks the marked query "kšt" and the plain "kst" both count 2 roots. Without
    // it "kst" counts only 1, so marks are ignored on both sides of the comparison.
    const run_result marked = search({"--category", "roots", "--count", "--ignore-marks", "kšt"});
    const run_result plain = search({"--category", "roots", "--count", "--ignore-marks", "kst"});
    EXPECT_EQ(marked.out, "2\n");
    EXPECT_EQ(plain.out, "2\n");
    EXPECT_EQ(search({"--category", "roots", "--count", "kst"}).out, "1\n");
}

// On a terminal

struct layout_case
{
    // Names the generated test.
    const char *name;
    texts arguments;
    int columns;
    // Applied after TERM=xterm, so a case can add NO_COLOR or override TERM.
    environment changes;
    std::string out;
};

class terminal_layout_test : public ::testing::TestWithParam<layout_case>
{
};

// Each case runs on a pseudo-terminal with its own width and 50 rows, enough that none of the
// expected texts would be paged.
TEST_P(terminal_layout_test, wraps_and_highlights_on_a_real_terminal)
{
    const run_result result = on_terminal(GetParam().arguments, GetParam().columns, 50, GetParam().changes);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().out);
}

// Escapes, so that the expected texts read as the terminal shows them.
#define B "\x1b[1m"
// Bold for the form, ended by 22. R and UNR are the reversed video that marks a match, ended by
// 27.
#define UNB "\x1b[22m"
#define R "\x1b[7m"
#define UNR "\x1b[27m"

// Widths count in terminal columns, not bytes. The emoji counts as two columns, a combining mark
// as none and stays with the letter before it, and continuation lines hang six spaces in. With
// --forms the match is reversed inside the bold form, and a blank line separates entries. NO_COLOR
// or --color never removes every escape.
INSTANTIATE_TEST_SUITE_P(cases, terminal_layout_test,
    ::testing::Values(
        // "i." matches the two code points that İ lowercases to; the highlight takes the one letter.
        layout_case {"dotted_capital_i_at_80", {"i.stanbul"}, 80, {},
            B "-KŠT-" UNB "\n"
              "  General Meaning: chair/stool/throne\n"
              "  Stem 1 Gloss: \U0001FA91 a chair on an " R "İstanbul" UNR " cafe\u0301 terrace\n"},
        // The emoji takes two columns, so " İstanbul" does not fit on the first line.
        layout_case {"dotted_capital_i_at_40", {"i.stanbul"}, 40, {},
            B "-KŠT-" UNB "\n"
              "  General Meaning: chair/stool/throne\n"
              "  Stem 1 Gloss: \U0001FA91 a chair on an\n"
              "      " R "İstanbul" UNR " cafe\u0301 terrace\n"},
        // The combining acute belongs to the "e" that the match ends on.
        layout_case {"combining_mark_at_40", {"cafe"}, 40, {},
            B "-KŠT-" UNB "\n"
              "  General Meaning: chair/stool/throne\n"
              "  Stem 1 Gloss: \U0001FA91 a chair on an\n"
              "      İstanbul " R "cafe\u0301" UNR " terrace\n"},
        layout_case {"emoji_at_80", {"--meanings", "\U0001FA91 a"}, 80, {},
            B "-KŠT-" UNB "\n"
              "  General Meaning: chair/stool/throne\n"
              "  Stem 1 Gloss: " R "\U0001FA91 a" UNR " chair on an İstanbul cafe\u0301 terrace\n"},
        layout_case {"hanging_indent_at_40", {"line"}, 40, {},
            B "-ẒV-" UNB "\n"
              "  General Meaning:\n"
              "      multiplication/division\n"
              "  Stem 1 Gloss: a long gloss that runs\n"
              "      on past the end of one " R "line" UNR ", and\n"
              "      of a second one too, as meanings\n"
              "      do\n"},
        layout_case {"hanging_indent_at_80", {"line"}, 80, {},
            B "-ẒV-" UNB "\n"
              "  General Meaning: multiplication/division\n"
              "  Stem 1 Gloss: a long gloss that runs on past the end of one " R "line" UNR ", and of a\n"
              "      second one too, as meanings do\n"},
        layout_case {"form_highlighted_in_bold", {"--forms", "ẓ"}, 80, {},
            B "-" R "Ẓ" UNR "V-" UNB "\n"
              "  General Meaning: multiplication/division\n"
              "  Stem 1 Gloss: a long gloss that runs on past the end of one line, and of a\n"
              "      second one too, as meanings do\n"
              "\n" B "-" R "ẓ" UNR "k" UNB "\n"
              "  General Meaning: valency\n"
              "  Affix Abbreviation: VAL\n"},
        layout_case {"no_color_set", {"i.stanbul"}, 40, {{"NO_COLOR", "1"}},
            "-KŠT-\n"
            "  General Meaning: chair/stool/throne\n"
            "  Stem 1 Gloss: \U0001FA91 a chair on an\n"
            "      İstanbul cafe\u0301 terrace\n"},
        layout_case {"color_never", {"--color", "never", "i.stanbul"}, 80, {},
            "-KŠT-\n"
            "  General Meaning: chair/stool/throne\n"
            "  Stem 1 Gloss: \U0001FA91 a chair on an İstanbul cafe\u0301 terrace\n"}),
    case_name {});

TEST(terminal_layout_test, no_escapes_and_no_wrapping_into_a_file_unless_asked)
{
    // Piped to a file, the long gloss stays on one line: without a terminal there is no width to
    // wrap to.
    const run_result piped = search({"--lexicon", layout_fixture, "line"});
    EXPECT_EQ(piped.out,
        "-ẒV-\n"
        "  General Meaning: multiplication/division\n"
        "  Stem 1 Gloss: a long gloss that runs on past the end of one line, and of a second one too, as "
        "meanings do\n");
    // --color always brings the highlights even into a file.
    const run_result always = search({"--lexicon", layout_fixture, "--color", "always", "valency"});
    // In "All" the fields come in the combined table's order: the roots' columns first.
    EXPECT_EQ(
        always.out, B "-ẓk" UNB "\n  General Meaning: " R "valency" UNR "\n  Affix Abbreviation: VAL\n");
}

// A read that fails is reported as it failed, never made again: a named pipe read again would wait for
// a writer that has gone, and report that nothing was written.
TEST(lexicon_error_test, a_fault_in_a_named_pipe_is_reported_once)
{
    const scratch_folder scratch;
    scratch.file("roots.csv", good_roots);
    const fs::path pipe = scratch.path / "affixes_standard.csv";
    // A named pipe as affixes_standard.csv. Opening it blocks until a writer opens the other end,
    // and once that writer is gone, a second read would find only end of file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // printf runs in the background, so it can open the pipe for writing while the program, exec'd
    // with "human" as its query, opens it for reading. The shell's $0 is the program. The text
    // written has a quote that is never closed.
    const run_result result = run(
        {"sh", "-c", "printf 'Affix,Meaning\\n\"-t,x\\n' >affixes_standard.csv & exec \"$0\" human", program},
        scratch.path);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
        "ithkuil-lookup-search: affixes_standard.csv:2: unterminated quoted field (opened on line 2)\n");
}

// Bytes a terminal obeys: C0 controls other than the line feed (and the tab, where allowed), DEL, the
// two-byte C1 controls and the three-byte bidi controls of U+200E to U+2069, and U+061C.
std::string obeyed_bytes(std::string_view out, bool tabs, bool bidi_allowed = false)
{
    // Each offending byte adds its offset in brackets, so "a\x07b" gives "[1]" and an empty result
    // means nothing was found.
    std::string found;
    for (std::size_t at = 0; at < out.size(); ++at) {
        const auto byte = static_cast<unsigned char>(out[at]);
        const std::string_view rest = out.substr(at);
        // In UTF-8, E2 80 AA to AE encode U+202A to U+202E, and E2 81 A6 to A9 encode U+2066 to
        // U+2069. The size checks keep a sequence cut off at the end of the text from being read
        // past.
        const bool bidi = rest.starts_with("\u061C") || rest.starts_with("\u200E")
            || rest.starts_with("\u200F")
            || (rest.starts_with("\xE2\x80") && rest.size() > 2 && static_cast<unsigned char>(rest[2]) >= 0xAA
                && static_cast<unsigned char>(rest[2]) <= 0xAE)
            || (rest.starts_with("\xE2\x81") && rest.size() > 2 && static_cast<unsigned char>(rest[2]) >= 0xA6
                && static_cast<unsigned char>(rest[2]) <= 0xA9);
        // The C1 controls U+0080 to U+009F are C2 followed by a byte below A0.
        const bool c1 = byte == 0xC2 && rest.size() > 1 && static_cast<unsigned char>(rest[1]) < 0xA0;
        // Only the lead byte of each bidi or C1 sequence is flagged, so every control adds one
        // offset.
        if ((byte < 0x20 && byte != '\n' && !(tabs && byte == '\t')) || byte == 0x7F || c1
            || (bidi && !bidi_allowed))
            found += "[" + std::to_string(at) + "]";
    }
    return found;
}

// A lexicon whose meanings would clear the screen, ring, write the clipboard (OSC 52), link (OSC 8),
// steer by C1 controls, or show a line reversed.
const std::string hostile_meaning =
    "clear\x1b[2J ring\x07 clip\x1b]52;c;aGk=\x07 link\x1b]8;;http://x\x1b\\"
    " c1\u009b31m del\x7f rlo\u202Ereversed\u202C isolate\u2067x\u2069 alm\u061C"
    " lrm\u200E cr\rover";

TEST(safe_output_test, no_format_writes_what_a_terminal_obeys)
{
    const scratch_folder scratch;
    scratch.file("roots.csv", "Root,Meaning\n-L-,\"" + hostile_meaning + "\"\n");
    scratch.file("affixes_standard.csv", "Affix,Meaning\n-t,this\n");
    for (const char *format : {"text", "tsv", "csv", "json"}) {
        // 200 columns keeps the meaning on one line, so no wrapping splits a control from its
        // escaped form.
        const run_result shown = on_terminal({"--format", format, "clear"}, 200, 50, {}, scratch.path);
        EXPECT_EQ(shown.status, 0) << format << shown.err;
        // The entry itself must be shown; escaping the controls must not drop the cell.
        EXPECT_NE(shown.out.find("clear"), std::string::npos) << format;
        std::string out = shown.out;
        // The text format's own highlights are the one escape sequence allowed.
        for (const std::string_view sgr : {"\x1b[1m", "\x1b[22m", "\x1b[7m", "\x1b[27m"})
            for (std::size_t at; (at = out.find(sgr)) != std::string::npos;)
                out.erase(at, sgr.size());
        // TSV's tabs are its field separators.
        EXPECT_EQ(obeyed_bytes(out, std::string_view(format) == "tsv"), "") << format << ": " << shown.out;
        // A bidi control is shown, not dropped.
        EXPECT_TRUE(out.find("202E") != std::string::npos || out.find("202e") != std::string::npos
            || out.find("\\xe2\\x80\\xae") != std::string::npos)
            << format << ": " << shown.out;
    }
    // To a pipe: CSV exact, JSON and TSV escaped but for the bidi controls, which their readers keep.
    const run_result csv = search({"--format", "csv", "clear"}, scratch.path);
    // To a pipe, CSV keeps each byte of the cell. The "All" header adds the Affix column, which a
    // root leaves empty, hence the trailing comma.
    EXPECT_EQ(csv.out, "Root,Meaning,Affix\n-L-,\"" + hostile_meaning + "\",\n");
    // Piped, TSV, JSON and text may keep tabs and bidi controls but no other control.
    for (const char *format : {"tsv", "json", "text"}) {
        const run_result piped = search({"--format", format, "clear"}, scratch.path);
        EXPECT_EQ(piped.status, 0) << format;
        EXPECT_EQ(obeyed_bytes(piped.out, true, true), "") << format << ": " << piped.out;
    }
}

TEST(safe_output_test, no_colour_on_a_terminal_without_escapes)
{
    // A TERM of "dumb" and no TERM at all are both treated as a terminal without escapes.
    for (const std::optional<std::string> &term :
        {std::optional<std::string>("dumb"), std::optional<std::string>()}) {
        // With the default choice of colour, nothing is highlighted, even on a pseudo-terminal.
        const run_result plain = on_terminal({"valency"}, 80, 50, {{"TERM", term}});
        EXPECT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(plain.out, "-ẓk\n  General Meaning: valency\n  Affix Abbreviation: VAL\n")
            << term.value_or("no TERM");
        // --color always overrides what the terminal can do.
        const run_result asked = on_terminal({"--color", "always", "valency"}, 80, 50, {{"TERM", term}});
        EXPECT_NE(asked.out.find(R "valency" UNR), std::string::npos) << term.value_or("no TERM");
    }
}

TEST(pager_test, pages_output_longer_than_the_screen_on_a_terminal_only)
{
    const scratch_folder scratch;
    const fs::path paged = scratch.path / "paged";
    const fs::path less = scratch.path / "less";
    // The pager records the LESS it was given in one file and the text it received in another.
    // Both paths are quoted for the shell in case they hold spaces.
    const environment pager {{"PAGER",
        "printf '%s' \"$LESS\" >" + shell_words({less.string()}) + "; cat >"
            + shell_words({paged.string()})}};
    // Five rows: the three lines of one entry fit, the seven of two do not.
    const run_result fits = on_terminal({"valency"}, 80, 5, pager);
    EXPECT_EQ(fits.status, 0);
    // Output that fits the screen goes straight to the terminal, and the pager is never started.
    EXPECT_FALSE(fs::exists(paged));
    EXPECT_NE(fits.out.find("valency"), std::string::npos);

    // The two entries found by --forms "ẓ" are longer than five rows, so they go to the pager and
    // nothing reaches the terminal.
    const run_result longer = on_terminal({"--forms", "ẓ"}, 80, 5, pager);
    EXPECT_EQ(longer.status, 0);
    EXPECT_EQ(longer.out, "");
    EXPECT_NE(read_file(paged).find("Affix Abbreviation: VAL"), std::string::npos);
    // With LESS unset, the program gives the pager FRX.
    EXPECT_EQ(read_file(less), "FRX");

    // LESS as the user set it stays.
    fs::remove(paged);
    // LESS is unset by run and then set again as a change, which is how a user's LESS reaches the
    // program.
    on_terminal({"--forms", "ẓ"}, 80, 5, {pager[0], {"LESS", "-i"}});
    EXPECT_EQ(read_file(less), "-i");

    // Not a terminal: never the pager.
    fs::remove(paged);
    // Piped output with the same long result: the pager file is not created, and the text arrives
    // on standard output.
    const run_result piped = search({"--lexicon", layout_fixture, "--forms", "ẓ"}, scratch.path, pager);
    EXPECT_FALSE(fs::exists(paged));
    EXPECT_NE(piped.out.find("Affix Abbreviation: VAL"), std::string::npos);

    // A pager that cannot be started leaves the text to the terminal.
    const run_result missing = on_terminal({"--forms", "ẓ"}, 80, 5, {{"PAGER", "no-such-pager-here"}});
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.out.find("Affix Abbreviation: VAL"), std::string::npos);
}

// The words of a text, in order, whatever the spaces and line ends between them.
texts words_of(const std::string &text)
{
    // Any run of spaces, tabs or line ends separates words, so wrapping the same text differently
    // gives the same list.
    std::istringstream in(text);
    texts words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST(help_test, is_wrapped_to_the_terminal_and_keeps_every_word)
{
    // Without a terminal, help is laid out for 80 columns.
    const run_result piped = search({"--help"});
    ASSERT_EQ(piped.status, 0);
    std::istringstream piped_lines(piped.out);
    // terminal_width counts columns as the terminal shows them, so a wide or combining character
    // does not push a line over.
    for (std::string line; std::getline(piped_lines, line);)
        EXPECT_LE(search_tool::terminal_width(line), 80U) << line;
    for (const int columns : {40, 60, 100, 132}) {
        // 500 rows keeps the pager out, so the whole help arrives on the terminal.
        const run_result shown = on_terminal({"--help"}, columns, 500);
        EXPECT_EQ(shown.status, 0);
        std::istringstream lines(shown.out);
        std::size_t longest = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(search_tool::terminal_width(line), std::size_t(columns)) << line;
            longest = std::max(longest, search_tool::terminal_width(line));
        }
        // Wrapped, not cut: the same words in the same order.
        EXPECT_EQ(words_of(shown.out), words_of(piped.out)) << columns;
        // Above 80 columns, at least one line must be longer than 80, so the layout follows the
        // terminal instead of staying at the piped width.
        if (columns > 80) {
            EXPECT_GT(longest, 80U) << "the paragraphs use the width they are given";
        }
    }
}

TEST(help_test, longer_than_the_screen_goes_through_the_pager)
{
    const scratch_folder scratch;
    const fs::path paged = scratch.path / "paged";
    const environment pager {{"PAGER", "cat >" + shell_words({paged.string()})}};
    // 100 rows hold the whole help at 80 columns, so it is printed directly and the pager file
    // never appears.
    const run_result tall = on_terminal({"--help"}, 80, 100, pager);
    EXPECT_EQ(tall.status, 0);
    EXPECT_FALSE(fs::exists(paged));
    EXPECT_NE(tall.out.find("--ignore-marks"), std::string::npos);

    // 10 rows are too few: all the help goes to the pager, and the terminal shows nothing.
    const run_result short_screen = on_terminal({"--help"}, 80, 10, pager);
    EXPECT_EQ(short_screen.status, 0);
    EXPECT_EQ(short_screen.out, "");
    // The paged text must have the same words in the same order as the piped help; only the line
    // breaks may differ.
    EXPECT_EQ(words_of(read_file(paged)), words_of(search({"--help"}).out));
}

} // namespace
