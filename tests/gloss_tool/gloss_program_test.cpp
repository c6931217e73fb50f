// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/terminal_width.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace test_support;

// The real program, run as a reader or a script runs it: on arguments or on its standard input (a file,
// or a pipe written a line at a time), its output to files, to a pipe or to a pseudo-terminal.
namespace {

using texts = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string program = GLOSS_PROGRAM;
// The rows of the full lexicon that the words here use.
const std::string fixture = LOOKUP_SOURCE_DIR "/tests/data/words_lexicon";

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct run_result
{
    int status = -1;
    std::string out;
    std::string err;
};

// In the child: the environment of a user without a lexicon folder and without NO_COLOR or a pager.
void plain_environment(const fs::path &data)
{
    ::unsetenv("NO_COLOR");
    ::unsetenv("PAGER");
    ::unsetenv("LESS");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

using environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs command in folder with input as its standard input and the outputs in files, the environment
// plain_environment's, then changes.
run_result run(const texts &command, const std::string &input = {}, const fs::path &folder = fixture,
    const environment &changes = {})
{
    const scratch_folder outputs;
    const fs::path in = outputs.path / "in";
    const fs::path out = outputs.path / "out";
    const fs::path err = outputs.path / "err";
    const fs::path data = outputs.folder("data");
    std::ofstream(in, std::ios::binary) << input;
    const pid_t child = ::fork();
    if (child == 0) {
        plain_environment(data);
        for (const auto &[name, value] : changes) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        const int in_fd = ::open(in.c_str(), O_RDONLY);
        const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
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
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = read_file(out);
    result.err = read_file(err);
    return result;
}

// The program on the fixture lexicon.
run_result gloss(const texts &arguments, const std::string &input = {})
{
    texts command {program, "--lexicon", fixture};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command, input);
}

// A shell command line that gives each word to the shell as it is.
std::string shell_words(const texts &words)
{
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
run_result on_terminal(
    const texts &arguments, int columns = 80, int rows = 200, const environment &changes = {})
{
    texts command {program, "--lexicon", fixture};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string inner = "stty cols " + std::to_string(columns) + " rows " + std::to_string(rows)
        + "; exec " + shell_words(command);
    // A terminal that has escape sequences, whatever the one the tests run from.
    environment terminal_changes {{"TERM", "xterm"}};
    terminal_changes.insert(terminal_changes.end(), changes.begin(), changes.end());
    run_result result = run({"script", "-q", "-e", "-c", inner, "/dev/null"}, "", fixture, terminal_changes);
    for (std::size_t at; (at = result.out.find("\r\n")) != std::string::npos;)
        result.out.replace(at, 2, "\n");
    return result;
}

// Exit statuses and messages

struct status_case
{
    const char *name;
    texts arguments;
    std::string input; // the standard input
    int status;
    std::string out; // the whole standard output
    std::string err; // the whole standard error stream
};

class status_test : public ::testing::TestWithParam<status_case>
{
};

TEST_P(status_test, ends_with_the_search_programs_statuses)
{
    const run_result result = gloss(GetParam().arguments, GetParam().input);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
}

const std::string usage = "usage: ithkuil-lookup-gloss [OPTIONS] [TEXT...] (see --help)\n";

INSTANTIATE_TEST_SUITE_P(cases, status_test,
    ::testing::Values(
        status_case {"every_word_read", {"--format", "gloss", "lada", "alḑ"}, "", 0,
            "lada\tS1-“adult human”-PRX\nalḑ\t‘completely the opposite extreme, polar opposite of, to the "
            "utmost opposite/negative extreme, couldn’t be worse, totally backfired’₁\n",
            ""},
        // The word that cannot be read says why in its place; the words after it are still glossed.
        status_case {"a_word_not_read", {"--format", "gloss", "wezvwïmpa lada"}, "", 1,
            "wezvwïmpa\terror: ï is not a New Ithkuil letter\nlada\tS1-“adult human”-PRX\n", ""},
        status_case {"a_word_not_read_on_the_input", {}, "Wezvwïmpa.\n", 1,
            "Wezvwïmpa: ï is not a New Ithkuil letter\n", ""},
        status_case {"no_words", {"--format", "gloss", " ... "}, "", 0, "", ""},
        status_case {"empty_input", {"--format", "json"}, "", 0, "", ""},
        status_case {"unknown_option", {"--colour", "never", "lada"}, "", 2, "",
            "ithkuil-lookup-gloss: unknown option --colour\n" + usage},
        // Only long options exist: a word with one dash is a text, and so is every word after "--".
        status_case {"short_option", {"--format", "gloss", "-f", "--", "--full"}, "", 1,
            "f\terror: f is no bias (a word of consonants alone is a bias adjunct)\nfull\terror: a geminated "
            "Ca (ll) with no slot V affix before it\n",
            ""},
        status_case {"bad_format", {"--format", "xml", "lada"}, "", 2, "",
            "ithkuil-lookup-gloss: xml is not a format (text, gloss, json)\n" + usage},
        status_case {"bad_color", {"--color=sometimes", "lada"}, "", 2, "",
            "ithkuil-lookup-gloss: sometimes is not a color choice (auto, always, never)\n" + usage},
        status_case {"format_without_value", {"lada", "--format"}, "", 2, "",
            "ithkuil-lookup-gloss: --format needs a format (text, gloss, json)\n" + usage},
        status_case {"flag_with_value", {"--full=yes", "lada"}, "", 2, "",
            "ithkuil-lookup-gloss: --full takes no value\n" + usage},
        status_case {"lexicon_that_does_not_exist", {"--lexicon", "no-such-folder", "lada"}, "", 2, "",
            "ithkuil-lookup-gloss: the folder no-such-folder does not exist\n"},
        status_case {"version", {"--version"}, "", 0, "ithkuil-lookup-gloss " LOOKUP_VERSION "\n", ""}),
    case_name {});

TEST(statuses, an_error_is_status_2_with_one_line)
{
    const scratch_folder empty;
    // No roots.csv in the working folder, the user's folder or the build's (absent) sample.
    const run_result none = run({program, "lada"}, "", empty.path);
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(none.err.starts_with(
        "ithkuil-lookup-gloss: no lexicon found: no roots.csv in " + empty.path.string()))
        << none.err;
    EXPECT_EQ(lines_of(none.err).size(), 1u);

    fs::copy_file(fixture + "/roots.csv", empty.path / "roots.csv");
    const run_result half = run({program, "lada"}, "", empty.path);
    EXPECT_EQ(half.status, 2);
    EXPECT_EQ(half.err, "ithkuil-lookup-gloss: no affixes_standard.csv in " + empty.path.string() + "\n");

    const run_result help = gloss({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: ithkuil-lookup-gloss [OPTIONS] [TEXT...]\n")) << help.out;
}

TEST(statuses, the_lexicon_is_found_by_the_search_programs_rule)
{
    const scratch_folder scratch;
    const fs::path home = scratch.folder("home");
    const fs::path work = scratch.folder("work");
    fs::create_directories(home / ".local/share/ithkuil-lookup");
    for (const char *file : {"roots.csv", "affixes_standard.csv"})
        fs::copy_file(fixture + "/" + file, home / ".local/share/ithkuil-lookup" / file);
    const texts command {program, "--format", "gloss", "lada"};
    // An absolute XDG_DATA_HOME is the user's data folder; a relative one is ignored for HOME's.
    const run_result by_xdg = run(command, "", work, {{"XDG_DATA_HOME", (home / ".local/share").string()}});
    EXPECT_EQ(by_xdg.out, "lada\tS1-“adult human”-PRX\n") << by_xdg.err;
    const run_result by_home =
        run(command, "", work, {{"XDG_DATA_HOME", "relative/data"}, {"HOME", home.string()}});
    EXPECT_EQ(by_home.out, "lada\tS1-“adult human”-PRX\n") << by_home.err;
    const run_result neither =
        run(command, "", work, {{"XDG_DATA_HOME", "relative/data"}, {"HOME", std::nullopt}});
    EXPECT_EQ(neither.status, 2);
    EXPECT_TRUE(neither.err.starts_with("ithkuil-lookup-gloss: no lexicon found")) << neither.err;
}

// The formats

TEST(text_format, shows_each_slot_with_the_lexicon_entries_of_root_and_affixes)
{
    const run_result result = gloss({"malëuţřait", "alḑ"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
        "malëuţřait (formative)  S1-“linguistic utterance for communication”-‘A "
        "feedback-driven/self-sustaining/autopoietic system based on X’₂-‘this’₂");
    const auto line_with = [&](const std::string &part) {
        for (const std::string &line : lines)
            if (line.find(part) != std::string::npos)
                return line;
        return std::string("(no line with " + part + ")");
    };
    // The slot, the letters as written, the values, and the entry: form, meaning, the stem's gloss.
    EXPECT_TRUE(line_with("Cr (slot III)")
                    .ends_with("-M- (linguistic communication): linguistic utterance for communication"))
        << line_with("Cr (slot III)");
    EXPECT_NE(line_with(" ëuţř ").find("degree 5, type 2; -ţř (SYS): A feedback-driven"), std::string::npos)
        << line_with(" ëuţř ");
    EXPECT_NE(
        line_with(" ait ").find("degree 1, type 2; -t (Deictic Demonstratives): this"), std::string::npos)
        << line_with(" ait ");
    // A blank line between the words' blocks, and the affixual adjunct said to be one.
    const auto blank = std::find(lines.begin(), lines.end(), "");
    ASSERT_NE(blank, lines.end());
    EXPECT_TRUE((blank + 1)->starts_with("alḑ (affixual adjunct)  ‘completely the opposite extreme"))
        << *(blank + 1);
    EXPECT_NE(line_with("-lḑ (TVP)").find("degree 1, type 1"), std::string::npos);
}

TEST(gloss_format, cuts_a_sentence_at_punctuation_and_keeps_a_chain_and_a_carrier)
{
    const run_result brief = gloss({"--format", "gloss", "«Lada, kšala!» (halalo-lada) hla Tom."});
    EXPECT_EQ(brief.status, 0) << brief.out;
    EXPECT_EQ(lines_of(brief.out),
        (texts {"Lada\tS1-“adult human”-PRX", "kšala\tS1-“performing as a clown”",
            "halalo\tT1-S1-“adult human”-ERG", "lada\tS1-“adult human”-PRX", "hla\t[CAR]",
            "Tom\t(foreign text)"}));
    const run_result full = gloss({"--format", "gloss", "--full", "halalo-lada"});
    EXPECT_EQ(lines_of(full.out),
        (texts {
            "halalo\ttype_one-stem_one-“adult human”-ergative", "lada\tstem_one-“adult human”-proximal"}));
}

// The kinds of word and the keys the schema gives each, in its order.
const std::map<std::string, texts> schema_keys {
    {"formative",
        {"relation", "concatenation", "stem", "version", "root", "root_type", "root_degree", "function",
            "specification", "context", "affixes", "configuration", "affiliation", "extension", "perspective",
            "essence", "valence", "phase", "effect", "level", "aspect", "mood", "case_scope", "case",
            "illocution", "validation"}},
    {"referential",
        {"referents", "suppletive_type", "perspective", "essence", "case", "case2", "referents2",
            "perspective2", "specification", "affixes"}},
    {"affixual adjunct", {"affixes", "scope", "scope2", "concatenated_stem_only"}},
    {"modular adjunct", {"type", "vn1", "mood_or_case_scope", "vn2", "vn3", "scope"}},
    {"register adjunct", {"register", "position"}},
    {"parsing adjunct", {"stress"}},
    {"suppletive adjunct", {"type", "case"}},
    {"bias adjunct", {"bias"}},
    {"numeric adjunct", {"number"}},
};

TEST(json_format, writes_every_schema_key_for_every_kind_one_object_a_line)
{
    // A word of each kind, a chain, a carrier and its foreign text, and one that cannot be read.
    const std::string text = "lada lowes zaxtat ata ihna hai o’ hma Tom lf 1000 halalo-lada wezvwïmpa";
    const run_result result = gloss({"--format", "json", text});
    EXPECT_EQ(result.status, 1) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 14u) << result.out;
    std::map<std::string, int> kinds_seen;
    for (const std::string &line : lines) {
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(line);
        ASSERT_TRUE(json.contains("word")) << line;
        if (json.contains("error")) {
            EXPECT_EQ(json["word"], "wezvwïmpa");
            continue;
        }
        const std::string kind = json["kind"];
        ++kinds_seen[kind];
        if (kind == "foreign text") {
            EXPECT_EQ(json["word"], "Tom");
            EXPECT_FALSE(json.contains("slots"));
            continue;
        }
        texts keys;
        for (const auto &item : json["slots"].items())
            keys.push_back(item.key());
        ASSERT_TRUE(schema_keys.contains(kind)) << kind;
        EXPECT_EQ(keys, schema_keys.at(kind)) << line;
        EXPECT_TRUE(json["gloss"].is_string()) << line;
    }
    for (const auto &[kind, keys] : schema_keys)
        EXPECT_GT(kinds_seen[kind], 0) << "no " << kind << " among the words";
    EXPECT_EQ(kinds_seen["formative"], 3) << "lada and both formatives of the chain";

    // Python's reader takes the output as JSON lines.
    const scratch_folder scratch;
    const fs::path json = scratch.path / "words.json";
    std::ofstream(json, std::ios::binary) << result.out;
    const run_result tool =
        run({"python3", "-m", "json.tool", "--json-lines", json.string()}, "", scratch.path);
    EXPECT_EQ(tool.status, 0) << tool.err;
}

// The standard input

TEST(standard_input, answers_each_line_before_the_next_is_written)
{
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    const scratch_folder scratch;
    const fs::path data = scratch.folder("data");
    const pid_t child = ::fork();
    if (child == 0) {
        plain_environment(data);
        ::dup2(input[0], 0);
        ::dup2(output[1], 1);
        ::close(input[1]);
        ::close(output[0]);
        ::execl(program.c_str(), program.c_str(), "--lexicon", fixture.c_str(), "--format", "gloss", nullptr);
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    // What the program has written within the time, read as it comes.
    std::string got;
    const auto read_until = [&](const std::string &wanted) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd ready {output[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            char block[4096];
            const ssize_t n = ::read(output[0], block, sizeof block);
            if (n <= 0)
                break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got.find(wanted) != std::string::npos;
    };
    const auto write_text = [&](const std::string &text) {
        return ::write(input[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    };
    // A line in two pieces is one line, answered once it is whole.
    ASSERT_TRUE(write_text("La"));
    ASSERT_TRUE(write_text("da, alḑ.\n"));
    EXPECT_TRUE(read_until("alḑ\t")) << "the first line was not answered before the second was written: "
                                     << got;
    EXPECT_EQ(got.find("kšala"), std::string::npos);
    ASSERT_TRUE(write_text("kšala\r\n"));
    EXPECT_TRUE(read_until("kšala\t")) << got;
    ::close(input[1]);
    read_until("\n(end)");
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<std::string> lines = lines_of(got);
    ASSERT_EQ(lines.size(), 3u) << got;
    EXPECT_EQ(lines[0], "Lada\tS1-“adult human”-PRX");
    EXPECT_EQ(lines[2], "kšala\tS1-“performing as a clown”");
}

TEST(standard_input, reads_a_line_longer_than_it_holds_in_parts_cut_at_white_space)
{
    // 1.5 MB on one line: held at most a megabyte at a time, every word still glossed once.
    std::string line;
    constexpr std::size_t count = 300'000;
    for (std::size_t i = 0; i < count; ++i)
        line += i % 2 == 0 ? "lada " : "alḑ ";
    const run_result result = gloss({"--format", "gloss"}, line + "\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(lines[i].starts_with(i % 2 == 0 ? "lada\t" : "alḑ\t")) << i << ": " << lines[i];
}

TEST(standard_input, glosses_a_large_input_as_its_lines_one_by_one_in_order)
{
    // Large enough for the lines to be glossed on several threads: the same lines, the same order.
    const texts samples {"lada", "wezvwïmpa", "Lada, kšala.", "halalo-lada", "hla Tom", "lowes ihna hai",
        "o’", "alḑ malëuţřait", "lalla"};
    for (const char *format : {"gloss", "json"}) {
        std::string input;
        std::string expected;
        for (std::size_t round = 0; round < 2000; ++round)
            for (const std::string &text : samples) {
                input += text + "\n";
                if (round == 0)
                    expected += gloss({"--format", format, text}).out;
            }
        std::string repeated;
        for (std::size_t round = 0; round < 2000; ++round)
            repeated += expected;
        const run_result result = gloss({"--format", format}, input);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.out == repeated)
            << format << ": the output differs from the lines glossed one by one";
    }
}

// The terminal

TEST(terminal, gets_no_control_character_of_the_input_raw)
{
    // An escape that would clear the screen, a bell, a C1 control (CSI), ill-formed UTF-8.
    const std::string hostile = "lada\x1b[2J\x07 ka\xC2\x9B"
                                "31m \xFF"
                                "lada";
    for (const texts &format :
        {texts {"--format", "text"}, texts {"--format", "gloss"}, texts {"--format", "json"}}) {
        texts arguments = format;
        arguments.push_back(hostile);
        const run_result result = on_terminal(arguments);
        EXPECT_EQ(result.status, 1) << format[1];
        // Only the program's own bold (text) reaches the terminal as an escape sequence.
        std::string rest = result.out;
        for (const std::string sequence : {"\x1b[1m", "\x1b[22m"})
            for (std::size_t at; (at = rest.find(sequence)) != std::string::npos;)
                rest.erase(at, sequence.size());
        EXPECT_EQ(rest.find('\x1b'), std::string::npos) << format[1] << ": " << result.out;
        EXPECT_EQ(rest.find('\x07'), std::string::npos) << format[1];
        EXPECT_EQ(rest.find("\xC2\x9B"), std::string::npos) << format[1];
        EXPECT_EQ(rest.find('\xFF'), std::string::npos) << format[1];
    }
    // To a file, JSON keeps the text, escaped as JSON escapes it.
    const run_result file = gloss({"--format", "json", "lada\x1b"});
    EXPECT_NE(file.out.find(R"("word":"lada\u001b")"), std::string::npos) << file.out;
}

TEST(terminal, shows_the_word_and_the_roots_meaning_in_bold_wrapped_to_its_width)
{
    const run_result result = on_terminal({"malëuţřait"}, 60);
    ASSERT_EQ(result.status, 0) << result.out;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("\x1b[1mmalëuţřait\x1b[22m (formative)")) << lines[0];
    EXPECT_NE(result.out.find("\x1b[1mlinguistic utterance for communication\x1b[22m"), std::string::npos)
        << result.out;
    const run_result plain = on_terminal({"--color", "never", "malëuţřait"}, 60);
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    for (const std::string &line : lines_of(plain.out))
        EXPECT_LE(search_tool::terminal_width(line), 60u) << line;
    // The heading's gloss is longer than 60 columns: it goes on under a hanging indent.
    const std::vector<std::string> plain_lines = lines_of(plain.out);
    ASSERT_GE(plain_lines.size(), 2u);
    EXPECT_TRUE(plain_lines[1].starts_with("      ")) << plain_lines[1];
}

TEST(terminal, pages_output_longer_than_the_screen)
{
    // The pager marks each line it shows; output that fits the screen is written directly.
    const environment pager {{"PAGER", "sed 's/^/|/'"}};
    const run_result long_output = on_terminal({"--color", "never", "lada", "alḑ"}, 80, 6, pager);
    EXPECT_EQ(long_output.status, 0);
    for (const std::string &line : lines_of(long_output.out))
        EXPECT_TRUE(line.starts_with("|")) << line;
    const run_result short_output = on_terminal({"--format", "gloss", "lada"}, 80, 6, pager);
    EXPECT_EQ(short_output.out, "lada\tS1-“adult human”-PRX\n");
}

} // namespace
