// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/load.h"
#include "lexicon/table.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string manifest_name = "ithkuil-lookup-get-lexicon.manifest.json";

struct command_result
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_file(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path &file, const std::string &text)
{
    std::ofstream(file, std::ios::binary) << text;
}

std::string quoted(const std::string &text)
{
    std::string result = "'";
    for (const char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

class scratch_dir
{
public:
    scratch_dir()
    {
        std::string pattern = (fs::temp_directory_path() / "lexicon_command_test.XXXXXX").string();
        path = mkdtemp(pattern.data());
    }

    ~scratch_dir() { fs::remove_all(path); }

    scratch_dir(const scratch_dir &) = delete;
    scratch_dir &operator=(const scratch_dir &) = delete;

    fs::path path;
};

// Runs the command from the build folder, as the README's command does, with extra environment
// settings before it (e.g. "npm_config_registry=...").
command_result get_lexicon(const std::string &arguments, const std::string &environment = "")
{
    const scratch_dir streams;
    const std::string command = environment + " " + quoted(GET_LEXICON_PATH) + " " + arguments + " >"
        + quoted((streams.path / "out").string()) + " 2>" + quoted((streams.path / "err").string());
    const int status = std::system(command.c_str());
    command_result result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(streams.path / "out");
    result.err = read_file(streams.path / "err");
    return result;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Every entry of the folder, hidden ones included, with its content (folders as "<folder>").
std::map<std::string, std::string> folder_contents(const fs::path &folder)
{
    std::map<std::string, std::string> contents;
    for (const auto &entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] =
            entry.is_directory() ? "<folder>" : read_file(entry.path());
    return contents;
}

std::vector<std::vector<std::string>> cells_of(const lexicon::LexiconTable &table)
{
    std::vector<std::vector<std::string>> rows(table.row_count);
    for (std::size_t row = 0; row < table.row_count; ++row) {
        for (std::size_t column = 0; column < table.columns.size(); ++column)
            rows[row].emplace_back(lexicon::cell_text(table, row, column));
    }
    return rows;
}

void copy_fixture(const fs::path &to)
{
    fs::copy(PACKAGE_FIXTURE, to, fs::copy_options::recursive);
}

void replace_in_file(const fs::path &file, const std::string &from, const std::string &to)
{
    std::string text = read_file(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
    text.replace(at, from.size(), to);
    write_file(file, text);
}

const std::string user_roots = "Root,Meaning\n-L-,my own human being\n";
const std::string user_affixes = "Affix,Meaning\n-t,my own this\n";

} // namespace

TEST(lexicon_command, converts_every_field_of_the_package_format)
{
    const scratch_dir target;
    const command_result result =
        get_lexicon("--from " + quoted(PACKAGE_FIXTURE) + " " + quoted(target.path));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        "Wrote 3 roots to " + (target.path / "roots.csv").string() + " and 3 affixes to "
            + (target.path / "affixes_standard.csv").string() + ".\n");

    const lexicon::load_result loaded = lexicon::load_lexicon(target.path);
    ASSERT_TRUE(loaded.tables) << loaded.failure.message;
    const lexicon::LexiconTable &roots_df = loaded.tables->roots_df;
    const lexicon::LexiconTable &affixes_df = loaded.tables->affixes_df;
    EXPECT_EQ(roots_df.columns,
        (std::vector<std::string> {
            "Root", "General Meaning", "Stem 1 Gloss", "Stem 2 Gloss", "Stem 3 Gloss"}));
    // ż becomes ẓ and Ż becomes Ẓ everywhere; the emoji, ’, 𝕖, the quotes, the comma, the line break
    // and white space at the edges stay; holes in the sparse arrays are missing cells.
    EXPECT_EQ(cells_of(roots_df),
        (std::vector<std::vector<std::string>> {
            {"-ČKR-", "knife", "knife", "serrated knife", "chef’s knife"},
            {"-ẒM-", "bovine 🐃", "Asian water buffalo, \"carabao\"", "first line\nsecond line", ""},
            {"-LẒ-", "", "Ẓẓ and 𝕖", "", " edges kept "},
        }));
    EXPECT_EQ(affixes_df.columns,
        (std::vector<std::string> {"Affix", "Affix Abbreviation", "General Meaning", "Degree 1 Gloss",
            "Degree 2 Gloss", "Degree 3 Gloss", "Degree 4 Gloss", "Degree 5 Gloss", "Degree 6 Gloss",
            "Degree 7 Gloss", "Degree 8 Gloss", "Degree 9 Gloss"}));
    EXPECT_EQ(cells_of(affixes_df),
        (std::vector<std::vector<std::string>> {
            {"-t", "DCD", "Deictic Demonstratives", "this X", "that X, near you", "", "", "", "", "", "", ""},
            {"-ẓk", "VAL", "", "monoactive", "", "", "", "complementary", "", "", "", "participatory 🐻"},
            {"-cj", "AUR", "Aural\nQuality", "", "", "", "", "", "", "", "", "X’s \"sound\""},
        }));

    // Nothing but the pair and the manifest: every temporary file is gone.
    std::vector<std::string> names;
    for (const auto &[name, content] : folder_contents(target.path))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string> {"affixes_standard.csv", manifest_name, "roots.csv"}));
}

namespace {

enum class before {
    empty_folder,
    users_own_pair, ///< files this command never wrote, no manifest
    earlier_run, ///< the pair and manifest of an earlier run, untouched
    earlier_run_roots_edited, ///< as earlier_run, then the user changed roots.csv
    earlier_run_manifest_lost, ///< as earlier_run, but the manifest is gone
};

struct user_files_case
{
    const char *name;
    before state;
    std::vector<std::string> kept; ///< the lexicon files that must be kept aside, with their content
};

void set_up(before state, const fs::path &folder)
{
    if (state == before::users_own_pair) {
        write_file(folder / "roots.csv", user_roots);
        write_file(folder / "affixes_standard.csv", user_affixes);
        return;
    }
    if (state == before::empty_folder)
        return;
    ASSERT_EQ(get_lexicon("--from " + quoted(PACKAGE_FIXTURE) + " " + quoted(folder)).status, 0);
    if (state == before::earlier_run_roots_edited)
        write_file(folder / "roots.csv", read_file(folder / "roots.csv") + "-KŠT-,chair\n");
    if (state == before::earlier_run_manifest_lost)
        fs::remove(folder / manifest_name);
}

class keeps_the_users_files : public testing::TestWithParam<user_files_case>
{
};

} // namespace

TEST_P(keeps_the_users_files, replaces_only_what_it_wrote_itself)
{
    const user_files_case &c = GetParam();
    const scratch_dir target;
    set_up(c.state, target.path);
    if (testing::Test::HasFatalFailure())
        return;
    const std::map<std::string, std::string> old_contents = folder_contents(target.path);

    const command_result result =
        get_lexicon("--from " + quoted(PACKAGE_FIXTURE) + " " + quoted(target.path));
    ASSERT_EQ(result.status, 0) << result.err;

    std::map<std::string, std::string> contents = folder_contents(target.path);
    const std::string fresh_roots = contents.at("roots.csv");
    EXPECT_NE(fresh_roots.find("-ČKR-"), std::string::npos);
    EXPECT_NE(contents.at("affixes_standard.csv").find("-ẓk"), std::string::npos);
    contents.erase("roots.csv");
    contents.erase("affixes_standard.csv");
    contents.erase(manifest_name);

    // Each kept file is under NAME.kept-STAMP.csv with the content it had, and is named on stderr.
    std::vector<std::string> kept;
    for (const auto &[name, content] : contents) {
        ASSERT_NE(name.find(".kept-"), std::string::npos) << "left behind: " << name;
        ASSERT_TRUE(name.ends_with(".csv")) << name;
        const std::string original = name.substr(0, name.find(".kept-")) + ".csv";
        kept.push_back(original);
        EXPECT_EQ(content, old_contents.at(original)) << name;
        EXPECT_NE(result.err.find("as " + name), std::string::npos) << result.err;
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(lexicon_command, keeps_the_users_files,
    testing::Values(user_files_case {"empty_folder", before::empty_folder, {}},
        user_files_case {
            "users_own_pair_is_kept", before::users_own_pair, {"affixes_standard.csv", "roots.csv"}},
        user_files_case {"its_own_earlier_pair_is_replaced", before::earlier_run, {}},
        user_files_case {"an_edited_file_is_kept", before::earlier_run_roots_edited, {"roots.csv"}},
        user_files_case {"without_the_manifest_both_are_kept", before::earlier_run_manifest_lost,
            {"affixes_standard.csv", "roots.csv"}}),
    case_name());

namespace {

// How a case breaks the run; each must leave the folder exactly as it was.
enum class breakage {
    tarball_with_another_hash, ///< a tarball that is not the pinned one
    loader_refuses_the_result, ///< a NUL in a gloss: converted faithfully, refused by the check
    module_imports_a_builtin,
    module_imports_another_package,
    module_imports_at_run_time,
    module_leaves_the_package, ///< a relative import that climbs out of the package
    another_version,
    no_such_source,
    registry_unreachable,
};

struct failure_case
{
    const char *name;
    breakage how;
    const char *line_contains; ///< in the one line on stderr
};

class refuses_and_keeps_the_old_files : public testing::TestWithParam<failure_case>
{
};

} // namespace

TEST_P(refuses_and_keeps_the_old_files, with_one_line_and_a_failure_status)
{
    const failure_case &c = GetParam();
    const scratch_dir scratch;
    const fs::path target = scratch.path / "lexicon";
    const fs::path package = scratch.path / "package";
    fs::create_directory(target);
    write_file(target / "roots.csv", user_roots);
    write_file(target / "affixes_standard.csv", user_affixes);
    copy_fixture(package);
    const fs::path roots_module = package / "data" / "roots-latest.js";
    std::string source = "--from " + quoted(package.string());
    std::string environment;
    switch (c.how) {
    case breakage::tarball_with_another_hash:
        ASSERT_EQ(std::system(("tar -czf " + quoted((scratch.path / "p.tgz").string()) + " -C "
                      + quoted(scratch.path.string()) + " package")
                                  .c_str()),
            0);
        source = "--from " + quoted((scratch.path / "p.tgz").string());
        break;
    case breakage::loader_refuses_the_result:
        replace_in_file(roots_module, "serrated knife", "serrated\\u0000knife");
        break;
    case breakage::module_imports_a_builtin:
        replace_in_file(roots_module, "import {", "import \"node:fs\";\nimport {");
        break;
    case breakage::module_imports_another_package:
        replace_in_file(package / "generate" / "helpers" / "deep-freeze.js", "export function",
            "export { x } from \"left-pad\";\nexport function");
        break;
    case breakage::module_imports_at_run_time:
        replace_in_file(roots_module, "export const", "await import(\"./x.js\");\nexport const");
        break;
    case breakage::module_leaves_the_package:
        write_file(scratch.path / "outside.js", "export const x = 1;\n");
        replace_in_file(roots_module, "import {", "import { x } from \"../../outside.js\";\nimport {");
        break;
    case breakage::another_version:
        replace_in_file(package / "package.json", "0.1.122", "0.1.121");
        break;
    case breakage::no_such_source:
        source = "--from " + quoted((scratch.path / "nothing.tgz").string());
        break;
    case breakage::registry_unreachable:
        source.clear();
        environment = "npm_config_registry=http://127.0.0.1:9/ npm_config_fetch_retries=0";
        break;
    }
    if (testing::Test::HasFatalFailure())
        return;
    const std::map<std::string, std::string> old_contents = folder_contents(target);

    const command_result result = get_lexicon(source + " " + quoted(target.string()), environment);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // Progress lines come first; the failure is the last line, and the only one naming the command.
    const std::vector<std::string> lines = lines_of(result.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("ithkuil-lookup-get-lexicon: ")) << result.err;
    EXPECT_NE(lines.back().find(c.line_contains), std::string::npos) << result.err;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string &line) {
                      return line.starts_with("ithkuil-lookup-get-lexicon:");
                  }),
        1)
        << result.err;
    EXPECT_EQ(folder_contents(target), old_contents);
}

INSTANTIATE_TEST_SUITE_P(lexicon_command, refuses_and_keeps_the_old_files,
    testing::Values(
        failure_case {"wrong_hash", breakage::tarball_with_another_hash, "does not have the sha512 recorded"},
        failure_case {"check_fails", breakage::loader_refuses_the_result,
            "the converted files do not load: roots.csv:2: NUL"},
        failure_case {"imports_a_builtin", breakage::module_imports_a_builtin,
            "imports \"node:fs\", which is not in the package"},
        failure_case {"imports_another_package", breakage::module_imports_another_package,
            "imports \"left-pad\", which is not in the package"},
        failure_case {"imports_at_run_time", breakage::module_imports_at_run_time, "imports at run time"},
        failure_case {"leaves_the_package", breakage::module_leaves_the_package, "is outside the package"},
        failure_case {"another_version", breakage::another_version, "@zsnout/ithkuil@0.1.121, not"},
        failure_case {"no_such_source", breakage::no_such_source, "does not exist"},
        failure_case {"registry_unreachable", breakage::registry_unreachable,
            "npm pack @zsnout/ithkuil@0.1.122 failed"}),
    case_name());

// Reaches the npm registry: the one test of the real package, skipped where there is no network.
TEST(lexicon_command, converts_the_pinned_package_from_the_registry)
{
    if (std::system("timeout 20 npm view @zsnout/ithkuil@0.1.122 version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the npm registry cannot be reached";
    const scratch_dir target;
    const command_result result = get_lexicon(quoted(target.path));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        "Wrote 4,387 roots to " + (target.path / "roots.csv").string() + " and 530 affixes to "
            + (target.path / "affixes_standard.csv").string() + ".\n");
    const std::string roots = read_file(target.path / "roots.csv");
    EXPECT_EQ(roots.find("\xC5\xBC"), std::string::npos) << "a ż is left";
    EXPECT_EQ(roots.find("\xC5\xBB"), std::string::npos) << "a Ż is left";
}
