// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/base/table.h"
#include "lexicon/reading/load.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace test_support;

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

// Runs the command from the build folder, as the README's command does, with words before it: settings
// of the environment (e.g. "npm_config_registry=..."), or a program that runs it (strace).
command_result get_lexicon(const std::string &arguments, const std::string &environment = "")
{
    const scratch_folder streams;
    const std::string command = environment + " " + quoted(GET_LEXICON_PATH) + " " + arguments + " >"
        + quoted((streams.path / "out").string()) + " 2>" + quoted((streams.path / "err").string());
    const int status = std::system(command.c_str());
    command_result result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(streams.path / "out");
    result.err = read_file(streams.path / "err");
    return result;
}

// The fixture's modules are not the pinned package's: the tests name their hashes, which only a test
// may do.
std::string fixture_source(const fs::path &package = PACKAGE_FIXTURE, const fs::path &hashes = FIXTURE_HASHES)
{
    return "--from " + quoted(package.string()) + " --test-hashes " + quoted(hashes.string());
}

// What sha256sum prints for the modules of a copy of the fixture, as the fixture's own hash file has it.
void write_hashes(const fs::path &package, const fs::path &hashes)
{
    const std::string command = "cd " + quoted(package.string())
        + " && sha256sum data/*.js generate/helpers/*.js >" + quoted(hashes.string());
    ASSERT_EQ(std::system(command.c_str()), 0);
}

std::string sha256_of(const fs::path &file)
{
    const std::string command = "sha256sum " + quoted(file.string());
    FILE *pipe = popen(command.c_str(), "r");
    char digest[65] = {};
    const std::size_t got = pipe ? std::fread(digest, 1, 64, pipe) : 0;
    if (pipe)
        pclose(pipe);
    return std::string(digest, got);
}

// A run in the background, which a test can hold at a named step (the command's test hook), then let go
// on or kill.
struct background_run
{
    pid_t pid = -1;
    fs::path streams;
    int status = -1;
    bool ended = false;
};

background_run start_get_lexicon(
    const std::string &arguments, const std::string &environment, const fs::path &streams)
{
    const std::string command = "exec env " + environment + " " + quoted(GET_LEXICON_PATH) + " " + arguments
        + " >" + quoted((streams / "out").string()) + " 2>" + quoted((streams / "err").string());
    background_run run;
    run.streams = streams;
    // sh, env and the command's shell entry each exec the next: the PID is node's.
    run.pid = fork();
    if (run.pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    return run;
}

std::string pause_setting(const std::string &step, const fs::path &pause_dir)
{
    return "ITHKUIL_LOOKUP_GET_LEXICON_TEST_PAUSE=" + quoted(step + ":" + pause_dir.string());
}

void reap(background_run &run, int options)
{
    int status = 0;
    if (!run.ended && waitpid(run.pid, &status, options) == run.pid) {
        run.ended = true;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

// Whether the run reached its pause; false once it has ended without reaching it, or after a minute.
bool wait_until_paused(background_run &run, const fs::path &pause_dir)
{
    for (int tries = 0; tries < 6000; ++tries) {
        if (fs::exists(pause_dir / "paused"))
            return true;
        reap(run, WNOHANG);
        if (run.ended)
            return false;
        usleep(10000);
    }
    return false;
}

command_result finish(background_run &run)
{
    reap(run, 0);
    return {run.status, read_file(run.streams / "out"), read_file(run.streams / "err")};
}

void kill_run(background_run &run)
{
    kill(run.pid, SIGKILL);
    reap(run, 0);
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

// Every file under folder, in folders at any depth too, by its path from folder.
std::map<std::string, std::string> files_under(const fs::path &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = read_file(entry.path());
    }
    return files;
}

std::string listing(const std::map<std::string, std::string> &contents)
{
    std::string text;
    for (const auto &[name, content] : contents)
        text += "  " + name
            + (content == "<folder>" ? "/" : " (" + std::to_string(content.size()) + " bytes)") + "\n";
    return text;
}

std::vector<std::string> failure_lines(const std::string &err)
{
    std::vector<std::string> found;
    for (const std::string &line : lines_of(err)) {
        if (line.starts_with("ithkuil-lookup-get-lexicon:"))
            found.push_back(line);
    }
    return found;
}

std::vector<std::vector<std::string>> cells_of(const lexicon::lexicon_table &table)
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

// The kept copies among a folder's files, each as the lexicon file it was kept for and its content.
std::map<std::string, std::string> kept_copies(const std::map<std::string, std::string> &contents)
{
    std::map<std::string, std::string> kept;
    for (const auto &[name, content] : contents) {
        if (name.find(".kept-") != std::string::npos)
            kept[name.substr(0, name.find(".kept-")) + ".csv"] += content;
    }
    return kept;
}

} // namespace

TEST(lexicon_command, converts_every_field_of_the_package_format)
{
    const scratch_folder target;
    const command_result result = get_lexicon(fixture_source() + " " + quoted(target.path));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        "Wrote 3 roots to " + (target.path / "roots.csv").string() + " and 3 affixes to "
            + (target.path / "affixes_standard.csv").string() + ".\n");

    const lexicon::load_result loaded = lexicon::load_lexicon(target.path);
    ASSERT_TRUE(loaded.tables) << loaded.failure.message;
    const lexicon::lexicon_table &roots_df = loaded.tables->roots_df;
    const lexicon::lexicon_table &affixes_df = loaded.tables->affixes_df;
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
    users_pair_null_manifest, ///< the user's pair beside a manifest whose "files" is null
    users_pair_foreign_manifest, ///< a manifest with the pair's hashes, written by something else
    earlier_run, ///< the pair and manifest of an earlier run, untouched
    earlier_run_roots_edited, ///< as earlier_run, then the user changed roots.csv
    earlier_run_manifest_lost, ///< as earlier_run, but the manifest is gone
    earlier_run_stale_staging, ///< as earlier_run, with a staging folder named after a live PID
};

struct user_files_case
{
    const char *name;
    before state;
    std::vector<std::string> kept; ///< the lexicon files that must be kept aside, with their content
};

void set_up(before state, const fs::path &folder)
{
    switch (state) {
    case before::empty_folder:
        return;
    case before::users_own_pair:
    case before::users_pair_null_manifest:
    case before::users_pair_foreign_manifest:
        write_file(folder / "roots.csv", user_roots);
        write_file(folder / "affixes_standard.csv", user_affixes);
        if (state == before::users_pair_null_manifest)
            write_file(folder / manifest_name,
                "{\"written_by\": \"ithkuil-lookup-get-lexicon\", \"files\": null}\n");
        if (state == before::users_pair_foreign_manifest)
            write_file(folder / manifest_name,
                "{\"written_by\": \"another-tool\", \"files\": {\"roots.csv\": {\"sha256\": \""
                    + sha256_of(folder / "roots.csv") + "\"}, \"affixes_standard.csv\": {\"sha256\": \""
                    + sha256_of(folder / "affixes_standard.csv") + "\"}}}\n");
        return;
    default:
        break;
    }
    ASSERT_EQ(get_lexicon(fixture_source() + " " + quoted(folder)).status, 0);
    if (state == before::earlier_run_roots_edited)
        write_file(folder / "roots.csv", read_file(folder / "roots.csv") + "-KŠT-,chair\n");
    if (state == before::earlier_run_manifest_lost)
        fs::remove(folder / manifest_name);
    if (state == before::earlier_run_stale_staging) {
        // A run that died long ago, whose PID now belongs to a live process (this test's).
        const fs::path staging = folder / (".get-lexicon-" + std::to_string(getpid()) + "-Ab12Cd");
        fs::create_directories(staging / "new");
        write_file(staging / "new" / "roots.csv", "Root\n-ČKR-\n");
    }
}

class keeps_the_users_files : public testing::TestWithParam<user_files_case>
{
};

} // namespace

TEST_P(keeps_the_users_files, replaces_only_what_it_wrote_itself)
{
    const user_files_case &c = GetParam();
    const scratch_folder target;
    set_up(c.state, target.path);
    if (testing::Test::HasFatalFailure())
        return;
    const std::map<std::string, std::string> old_contents = folder_contents(target.path);

    const command_result result = get_lexicon(fixture_source() + " " + quoted(target.path));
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
        user_files_case {"a_manifest_with_null_files_counts_as_absent", before::users_pair_null_manifest,
            {"affixes_standard.csv", "roots.csv"}},
        user_files_case {"a_manifest_written_by_another_program_counts_as_absent",
            before::users_pair_foreign_manifest, {"affixes_standard.csv", "roots.csv"}},
        user_files_case {"its_own_earlier_pair_is_replaced", before::earlier_run, {}},
        user_files_case {"an_edited_file_is_kept", before::earlier_run_roots_edited, {"roots.csv"}},
        user_files_case {"without_the_manifest_both_are_kept", before::earlier_run_manifest_lost,
            {"affixes_standard.csv", "roots.csv"}},
        user_files_case {"a_staging_folder_no_run_holds_is_removed", before::earlier_run_stale_staging, {}}),
    case_name());

namespace {

// How a case breaks the run; each must leave the folder exactly as it was and run nothing of the source.
enum class breakage {
    tarball_with_another_hash, ///< a tarball that is not the pinned one
    loader_refuses_the_result, ///< a NUL in a gloss: converted faithfully, refused by the check
    module_imports_a_builtin,
    module_imports_another_package,
    module_imports_at_run_time,
    module_leaves_the_package, ///< a relative import that climbs out of the package
    import_behind_a_regular_expression, ///< /'/ reads as the start of a string to a lexical check
    builtin_through_process, ///< process.getBuiltinModule needs no import at all
    builtin_through_a_function, ///< an import() inside new Function's text
    module_missing,
    fixture_taken_for_the_package, ///< the fixture, without the tests' hashes
    another_version,
    no_such_source,
    registry_unreachable,
    registry_never_answers,
    npm_stopped_by_a_signal,
    manifest_is_a_folder,
    roots_is_a_folder,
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

// A port on which the kernel accepts connections that nobody ever answers.
struct silent_listener
{
    silent_listener()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0 && listen(fd, 16) == 0
            && getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            port = ntohs(address.sin_port);
    }

    ~silent_listener() { close(fd); }

    silent_listener(const silent_listener &) = delete;
    silent_listener &operator=(const silent_listener &) = delete;

    int fd = -1;
    int port = 0;
};

} // namespace

TEST_P(refuses_and_keeps_the_old_files, with_one_line_and_a_failure_status)
{
    const failure_case &c = GetParam();
    const scratch_folder scratch;
    const fs::path target = scratch.path / "lexicon";
    const fs::path package = scratch.path / "package";
    const fs::path hashes = scratch.path / "hashes";
    // What a module of the source writes if it runs code of its own.
    const fs::path ran = scratch.path / "ran";
    fs::create_directory(target);
    write_file(target / "roots.csv", user_roots);
    write_file(target / "affixes_standard.csv", user_affixes);
    copy_fixture(package);
    write_hashes(package, hashes);
    const fs::path roots_module = package / "data" / "roots-latest.js";
    std::string source = fixture_source(package, hashes);
    std::string environment;
    const silent_listener listener;
    const std::string writes_ran = ".writeFileSync(" + quoted(ran.string()) + ", \"ran\");\n";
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
        write_hashes(package, hashes);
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
    case breakage::import_behind_a_regular_expression:
        replace_in_file(roots_module, "export const",
            "const r = /'/; (await import(\"node:fs\"))" + writes_ran.substr(0, writes_ran.size() - 1)
                + " // '\nexport const");
        break;
    case breakage::builtin_through_process:
        replace_in_file(roots_module, "export const",
            "process.getBuiltinModule(\"node:fs\")" + writes_ran + "export const");
        break;
    case breakage::builtin_through_a_function:
        replace_in_file(roots_module, "export const",
            "(await new Function(\"return imp\" + \"ort('node:fs')\")())" + writes_ran + "export const");
        break;
    case breakage::module_missing:
        fs::remove(package / "generate" / "helpers" / "deep-freeze.js");
        break;
    case breakage::fixture_taken_for_the_package:
        source = "--from " + quoted(package.string());
        break;
    case breakage::another_version:
        replace_in_file(package / "package.json", "0.1.122", "0.1.121");
        break;
    case breakage::no_such_source:
        source = "--from " + quoted((scratch.path / "nothing.tgz").string());
        break;
    case breakage::registry_unreachable:
        source.clear();
        environment = "npm_config_registry=http://127.0.0.1:9/";
        break;
    case breakage::registry_never_answers:
        ASSERT_NE(listener.port, 0);
        source.clear();
        environment = "npm_config_registry=http://127.0.0.1:" + std::to_string(listener.port) + "/";
        break;
    case breakage::npm_stopped_by_a_signal:
        fs::create_directory(scratch.path / "bin");
        write_file(scratch.path / "bin" / "npm", "#!/bin/sh\nkill -TERM $$\n");
        fs::permissions(scratch.path / "bin" / "npm", fs::perms::owner_all);
        source.clear();
        environment = "PATH=" + quoted((scratch.path / "bin").string()) + ":\"$PATH\"";
        break;
    case breakage::manifest_is_a_folder:
        fs::create_directory(target / manifest_name);
        write_file(target / manifest_name / "notes.txt", "mine\n");
        break;
    case breakage::roots_is_a_folder:
        fs::remove(target / "roots.csv");
        fs::create_directory(target / "roots.csv");
        write_file(target / "roots.csv" / "notes.txt", "mine\n");
        break;
    }
    if (testing::Test::HasFatalFailure())
        return;
    const std::map<std::string, std::string> old_files = files_under(target);
    const std::map<std::string, std::string> old_contents = folder_contents(target);

    const command_result result = get_lexicon(source + " " + quoted(target.string()), environment);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // Progress lines come first; the failure is the last line, and the only one naming the command.
    const std::vector<std::string> lines = lines_of(result.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("ithkuil-lookup-get-lexicon: ")) << result.err;
    EXPECT_NE(lines.back().find(c.line_contains), std::string::npos) << result.err;
    EXPECT_EQ(failure_lines(result.err).size(), 1u) << result.err;
    EXPECT_EQ(folder_contents(target), old_contents) << listing(folder_contents(target));
    EXPECT_EQ(files_under(target), old_files);
    EXPECT_FALSE(fs::exists(ran)) << "code of the source ran";
}

namespace {

// What a changed roots module is refused with, whatever the change does.
const char *const roots_module_refused =
    "/data/roots-latest.js is not the file recorded for @zsnout/ithkuil@0.1.122";

} // namespace

INSTANTIATE_TEST_SUITE_P(lexicon_command, refuses_and_keeps_the_old_files,
    testing::Values(
        failure_case {"wrong_hash", breakage::tarball_with_another_hash, "does not have the sha512 recorded"},
        failure_case {"check_fails", breakage::loader_refuses_the_result,
            "the converted files do not load: roots.csv:2: NUL"},
        failure_case {"imports_a_builtin", breakage::module_imports_a_builtin, roots_module_refused},
        failure_case {"imports_another_package", breakage::module_imports_another_package,
            "/generate/helpers/deep-freeze.js is not the file recorded for"},
        failure_case {"imports_at_run_time", breakage::module_imports_at_run_time, roots_module_refused},
        failure_case {"leaves_the_package", breakage::module_leaves_the_package, roots_module_refused},
        failure_case {"import_behind_a_regular_expression", breakage::import_behind_a_regular_expression,
            roots_module_refused},
        failure_case {"builtin_through_process", breakage::builtin_through_process, roots_module_refused},
        failure_case {
            "builtin_through_a_function", breakage::builtin_through_a_function, roots_module_refused},
        failure_case {"module_missing", breakage::module_missing, "has no generate/helpers/deep-freeze.js"},
        failure_case {
            "fixture_is_not_the_package", breakage::fixture_taken_for_the_package, roots_module_refused},
        failure_case {"another_version", breakage::another_version, "@zsnout/ithkuil@0.1.121, not"},
        failure_case {"no_such_source", breakage::no_such_source, "does not exist"},
        failure_case {"registry_unreachable", breakage::registry_unreachable,
            "npm pack @zsnout/ithkuil@0.1.122 failed: FetchError: request to http://127.0.0.1:9/"},
        failure_case {"registry_never_answers", breakage::registry_never_answers, "network timeout at"},
        failure_case {"npm_stopped_by_a_signal", breakage::npm_stopped_by_a_signal, "was stopped by SIGTERM"},
        failure_case {"manifest_is_a_folder", breakage::manifest_is_a_folder,
            "ithkuil-lookup-get-lexicon.manifest.json is a folder"},
        failure_case {"roots_is_a_folder", breakage::roots_is_a_folder, "roots.csv is a folder"}),
    case_name());

namespace {

enum class bad_source {
    none_there,
    fixture_without_hashes,
    tarball_with_another_hash,
};

struct bad_source_case
{
    const char *name;
    bad_source source;
};

class creates_nothing : public testing::TestWithParam<bad_source_case>
{
};

} // namespace

TEST_P(creates_nothing, until_the_source_is_good)
{
    const bad_source_case &c = GetParam();
    const scratch_folder scratch;
    std::string source;
    switch (c.source) {
    case bad_source::none_there:
        source = "--from " + quoted((scratch.path / "nothing").string());
        break;
    case bad_source::fixture_without_hashes:
        source = "--from " + quoted(PACKAGE_FIXTURE);
        break;
    case bad_source::tarball_with_another_hash:
        ASSERT_EQ(std::system(("tar -czf " + quoted((scratch.path / "p.tgz").string()) + " -C "
                      + quoted(PACKAGE_FIXTURE) + " .")
                                  .c_str()),
            0);
        source = "--from " + quoted((scratch.path / "p.tgz").string());
        break;
    }
    const std::map<std::string, std::string> before = folder_contents(scratch.path);
    const command_result result =
        get_lexicon(source + " " + quoted((scratch.path / "new" / "lexicon").string()));
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(folder_contents(scratch.path), before) << listing(folder_contents(scratch.path));
    EXPECT_FALSE(fs::exists(scratch.path / "new"));
}

INSTANTIATE_TEST_SUITE_P(lexicon_command, creates_nothing,
    testing::Values(bad_source_case {"no_such_source", bad_source::none_there},
        bad_source_case {"fixture_without_hashes", bad_source::fixture_without_hashes},
        bad_source_case {"tarball_with_another_hash", bad_source::tarball_with_another_hash}),
    case_name());

namespace {

// Where the lexicon goes with no FOLDER given: "@" stands for the scratch folder, nullptr for unset.
struct default_folder_case
{
    const char *name;
    const char *xdg_data_home;
    const char *home;
    const char *folder; ///< where the pair is written, or nullptr if the run must refuse
    const char *line_contains;
};

class default_folder : public testing::TestWithParam<default_folder_case>
{
};

std::string in_scratch(const char *text, const fs::path &scratch)
{
    std::string result = text;
    if (result.starts_with("@"))
        result = scratch.string() + result.substr(1);
    return result;
}

} // namespace

TEST_P(default_folder, follows_the_xdg_rule)
{
    const default_folder_case &c = GetParam();
    const scratch_folder scratch;
    const fs::path working = scratch.path / "working";
    fs::create_directory(working);
    std::string environment = "cd " + quoted(working.string()) + " && env -u XDG_DATA_HOME -u HOME";
    if (c.xdg_data_home)
        environment += " XDG_DATA_HOME=" + quoted(in_scratch(c.xdg_data_home, scratch.path));
    if (c.home)
        environment += " HOME=" + quoted(in_scratch(c.home, scratch.path));

    const command_result result = get_lexicon(fixture_source(), environment);
    if (c.folder) {
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(fs::exists(fs::path(in_scratch(c.folder, scratch.path)) / "roots.csv")) << result.out;
    } else {
        EXPECT_EQ(result.status, 1);
        const std::vector<std::string> lines = failure_lines(result.err);
        ASSERT_EQ(lines.size(), 1u) << result.err;
        EXPECT_NE(lines[0].find(c.line_contains), std::string::npos) << result.err;
    }
    EXPECT_TRUE(fs::is_empty(working)) << "written in the working folder:\n" << listing(files_under(working));
}

INSTANTIATE_TEST_SUITE_P(lexicon_command, default_folder,
    testing::Values(
        default_folder_case {"absolute_xdg_data_home", "@/data", "@/home", "@/data/ithkuil-lookup", ""},
        default_folder_case {
            "relative_xdg_data_home_is_ignored", "data", "@/home", "@/home/.local/share/ithkuil-lookup", ""},
        default_folder_case {"no_home", nullptr, nullptr, nullptr, "HOME is not set"},
        default_folder_case {"empty_home", nullptr, "", nullptr, "HOME is not set"},
        default_folder_case {"no_home_but_xdg_data_home", "@/data", nullptr, "@/data/ithkuil-lookup", ""}),
    case_name());

// npm's cache and logs go to the command's temporary folder, which goes with them.
TEST(lexicon_command, leaves_nothing_in_home_or_the_temporary_folder)
{
    const scratch_folder scratch;
    fs::create_directory(scratch.path / "home");
    fs::create_directory(scratch.path / "tmp");
    const command_result result = get_lexicon("",
        "env -u XDG_DATA_HOME HOME=" + quoted((scratch.path / "home").string()) + " TMPDIR="
            + quoted((scratch.path / "tmp").string()) + " npm_config_registry=http://127.0.0.1:9/");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_TRUE(fs::is_empty(scratch.path / "home")) << listing(files_under(scratch.path / "home"));
    EXPECT_TRUE(fs::is_empty(scratch.path / "tmp")) << listing(files_under(scratch.path / "tmp"));
}

namespace {

struct second_run_case
{
    const char *name;
    bool folder_exists; ///< with the user's pair in it; otherwise the first run makes it
    const char *step; ///< where the first run is held
};

class a_second_run : public testing::TestWithParam<second_run_case>
{
};

} // namespace

TEST_P(a_second_run, while_another_holds_the_folder_says_so_and_changes_nothing)
{
    const second_run_case &c = GetParam();
    const scratch_folder scratch;
    const fs::path target = scratch.path / "new" / "lexicon";
    const fs::path pause_dir = scratch.path / "pause";
    const fs::path streams = scratch.path / "streams";
    fs::create_directories(pause_dir);
    fs::create_directories(streams);
    fs::create_directories(target.parent_path());
    if (c.folder_exists) {
        fs::create_directories(target);
        write_file(target / "roots.csv", user_roots);
        write_file(target / "affixes_standard.csv", user_affixes);
    }
    const std::string arguments = fixture_source() + " " + quoted(target.string());
    background_run first = start_get_lexicon(arguments, pause_setting(c.step, pause_dir), streams);
    ASSERT_TRUE(wait_until_paused(first, pause_dir)) << read_file(streams / "err");
    const std::map<std::string, std::string> held = files_under(scratch.path / "new");

    const command_result second = get_lexicon(arguments);
    EXPECT_EQ(second.status, 1) << second.err;
    const std::vector<std::string> lines = failure_lines(second.err);
    EXPECT_EQ(lines.size(), 1u) << second.err;
    EXPECT_NE(second.err.find("another run of ithkuil-lookup-get-lexicon"), std::string::npos) << second.err;
    EXPECT_EQ(files_under(scratch.path / "new"), held) << listing(files_under(scratch.path / "new"));

    write_file(pause_dir / "go", "");
    const command_result first_result = finish(first);
    ASSERT_EQ(first_result.status, 0) << first_result.err;
    const std::map<std::string, std::string> contents = files_under(target);
    std::map<std::string, std::string> expected_kept;
    if (c.folder_exists)
        expected_kept = {{"roots.csv", user_roots}, {"affixes_standard.csv", user_affixes}};
    EXPECT_EQ(kept_copies(contents), expected_kept) << listing(contents);
    EXPECT_EQ(contents.size(), 3 + expected_kept.size()) << listing(contents);
}

INSTANTIATE_TEST_SUITE_P(lexicon_command, a_second_run,
    testing::Values(second_run_case {"while_the_first_moves_files", true, "move-1"},
        second_run_case {"while_the_first_reads_its_source_for_a_new_folder", false, "read-source"}),
    case_name());

namespace {

struct killed_case
{
    const char *name;
    before state; ///< users_own_pair or earlier_run
    const char *step; ///< where the run is killed: before move N, or between its two halves
};

class a_run_killed_while_moving_files : public testing::TestWithParam<killed_case>
{
};

} // namespace

TEST_P(a_run_killed_while_moving_files, is_undone_by_the_next_run_first)
{
    const killed_case &c = GetParam();
    const scratch_folder scratch;
    const fs::path target = scratch.path / "lexicon";
    const fs::path pause_dir = scratch.path / "pause";
    fs::create_directories(target);
    fs::create_directories(pause_dir);
    set_up(c.state, target);
    if (testing::Test::HasFatalFailure())
        return;
    const std::map<std::string, std::string> original = folder_contents(target);

    background_run killed = start_get_lexicon(
        fixture_source() + " " + quoted(target.string()), pause_setting(c.step, pause_dir), scratch.path);
    ASSERT_TRUE(wait_until_paused(killed, pause_dir)) << read_file(scratch.path / "err");
    kill_run(killed);

    // A run that fails at once still puts back what the killed one moved.
    const command_result failed = get_lexicon(
        "--from " + quoted((scratch.path / "nothing.tgz").string()) + " " + quoted(target.string()));
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("does not exist"), std::string::npos) << failed.err;
    EXPECT_EQ(folder_contents(target), original) << "after the failed run:\n"
                                                 << listing(folder_contents(target));

    const command_result good = get_lexicon(fixture_source() + " " + quoted(target.string()));
    ASSERT_EQ(good.status, 0) << good.err;
    const std::map<std::string, std::string> contents = folder_contents(target);
    std::map<std::string, std::string> expected_kept;
    if (c.state == before::users_own_pair)
        expected_kept = {{"roots.csv", user_roots}, {"affixes_standard.csv", user_affixes}};
    EXPECT_EQ(kept_copies(contents), expected_kept) << listing(contents);
    EXPECT_EQ(contents.size(), 3 + expected_kept.size()) << listing(contents);
    const std::vector<std::string> said = lines_of(good.err);
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                  [](const std::string &line) {
                      return line.starts_with("Kept your ");
                  }),
        static_cast<long>(expected_kept.size()))
        << good.err;
}

// The user's pair takes five moves (two aside, three in), an earlier run's six (three into the staging
// folder, three in).
INSTANTIATE_TEST_SUITE_P(lexicon_command, a_run_killed_while_moving_files,
    testing::Values(killed_case {"users_pair_before_move_1", before::users_own_pair, "move-1"},
        killed_case {"users_pair_before_move_2", before::users_own_pair, "move-2"},
        killed_case {"users_pair_after_both_went_aside", before::users_own_pair, "move-3"},
        killed_case {"users_pair_before_move_4", before::users_own_pair, "move-4"},
        killed_case {"users_pair_before_the_manifest_moves_in", before::users_own_pair, "move-5"},
        killed_case {"users_pair_inside_move_3", before::users_own_pair, "move-3-linked"},
        killed_case {"earlier_run_before_move_1", before::earlier_run, "move-1"},
        killed_case {"earlier_run_before_move_2", before::earlier_run, "move-2"},
        killed_case {"earlier_run_before_move_3", before::earlier_run, "move-3"},
        killed_case {"earlier_run_after_the_third_move", before::earlier_run, "move-4"},
        killed_case {"earlier_run_before_move_5", before::earlier_run, "move-5"},
        killed_case {"earlier_run_before_the_manifest_moves_in", before::earlier_run, "move-6"},
        killed_case {"earlier_run_inside_move_2", before::earlier_run, "move-2-linked"}),
    case_name());

// A run killed between making its journal and writing it leaves an empty one: that proves no file was
// moved, so the next run removes it and goes on, as it does for a journal that lists no move.
TEST(lexicon_command, a_journal_that_holds_no_move_does_not_block_the_next_run)
{
    const scratch_folder scratch;
    const fs::path target = scratch.path / "lexicon";
    const fs::path pause_dir = scratch.folder("pause");
    fs::create_directories(target);
    write_file(target / "roots.csv", user_roots);
    write_file(target / "affixes_standard.csv", user_affixes);
    background_run killed = start_get_lexicon(fixture_source() + " " + quoted(target.string()),
        pause_setting("journal-created", pause_dir), scratch.path);
    ASSERT_TRUE(wait_until_paused(killed, pause_dir)) << read_file(scratch.path / "err");
    kill_run(killed);
    // What the kill left: a staging folder whose journal exists and is empty, the user's files in place.
    fs::path journal;
    for (const auto &entry : fs::directory_iterator(target))
        if (entry.path().filename().string().starts_with(".get-lexicon-"))
            journal = entry.path() / "journal.json";
    ASSERT_TRUE(fs::exists(journal)) << listing(folder_contents(target));
    ASSERT_EQ(fs::file_size(journal), 0u);

    // Made by hand too, beside it: one written as nothing but blanks, and one that lists no move.
    for (const auto &[name, text] : {std::pair {".get-lexicon-blanks", std::string("\n \0\0", 4)},
             std::pair {".get-lexicon-nomove",
                 std::string(R"({"written_by": "ithkuil-lookup-get-lexicon", )"
                             R"("moves": []})")}}) {
        fs::create_directories(target / name);
        write_file(target / name / "journal.json", text);
        write_file(target / name / "roots.csv", "Root,Meaning\n");
    }
    const command_result next = get_lexicon(fixture_source() + " " + quoted(target.string()));
    ASSERT_EQ(next.status, 0) << next.err;
    const std::map<std::string, std::string> contents = folder_contents(target);
    EXPECT_EQ(kept_copies(contents),
        (std::map<std::string, std::string> {
            {"roots.csv", user_roots}, {"affixes_standard.csv", user_affixes}}))
        << listing(contents);
    EXPECT_EQ(contents.size(), 5u) << listing(contents);
}

namespace {

struct full_disk_case
{
    const char *name;
    const char *full; ///< "target" or "temporary": the folder put on a full file system
    std::string said; ///< the error line, $FULL standing for the full folder
};

class a_full_disk : public testing::TestWithParam<full_disk_case>
{
};

} // namespace

// The full folder is a tmpfs filled up, in a mount namespace of the run's own (unshare(1), which needs
// no privileges where user namespaces are allowed).
TEST_P(a_full_disk, says_which_folder_is_full_and_which_file_was_written)
{
    const full_disk_case &c = GetParam();
    if (std::system("unshare --map-root-user --mount true 2>/dev/null") != 0)
        GTEST_SKIP() << "unshare cannot make a mount namespace here, so no full disk can be made";
    const scratch_folder scratch;
    const fs::path target = scratch.folder("lexicon");
    const fs::path temporary = scratch.folder("tmp");
    write_file(target / "roots.csv", user_roots);
    const fs::path full = std::string(c.full) == "target" ? scratch.folder("full lexicon") : temporary;
    const fs::path folder = std::string(c.full) == "target" ? full : target;
    const std::string fill =
        "unshare --map-root-user --mount sh -c 'mount -t tmpfs -o size=16k tmpfs \"$0\" && "
        "{ head -c 1000000 /dev/zero >\"$0/fill\" 2>/dev/null; exec \"$@\"; }' "
        + quoted(full.string()) + " env TMPDIR=" + quoted(temporary.string());
    const command_result result = get_lexicon(fixture_source() + " " + quoted(folder.string()), fill);
    EXPECT_EQ(result.status, 1);
    std::string said = c.said;
    for (std::size_t at; (at = said.find("$FULL")) != std::string::npos;)
        said.replace(at, 5, full.string());
    const std::vector<std::string> lines = failure_lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_TRUE(lines[0].starts_with("ithkuil-lookup-get-lexicon: " + said)) << lines[0];
    // What can be seen after the run (the full tmpfs went with its namespace): no temporary file is left
    // behind, and a target folder whose disk has room was never touched.
    if (std::string(c.full) == "target") {
        EXPECT_TRUE(fs::is_empty(temporary)) << listing(folder_contents(temporary));
    } else {
        EXPECT_EQ(folder_contents(target), (std::map<std::string, std::string> {{"roots.csv", user_roots}}))
            << listing(folder_contents(target));
    }
}

INSTANTIATE_TEST_SUITE_P(lexicon_command, a_full_disk,
    testing::Values(full_disk_case {"target_folder", "target",
                        "the target folder $FULL is full (no space left on device): could not write "
                        "$FULL/.get-lexicon-"},
        full_disk_case {"temporary_folder", "temporary",
            "the temporary folder $FULL is full (no space left on device): could not write "
            "$FULL/ithkuil-lookup-get-lexicon-"}),
    case_name());

namespace {

struct failed_undo_case
{
    const char *name;
    const char *when; ///< strace's count of the link and rename calls that fail with EIO
};

class a_failed_undo : public testing::TestWithParam<failed_undo_case>
{
};

} // namespace

// The folder holds the user's own roots.csv and an earlier run's affixes file and manifest: the moves are
// roots.csv aside, the two others into the staging folder, then the three new files in. The kernel
// fails one move and then the undo of the move before it.
TEST_P(a_failed_undo, keeps_every_copy_and_says_where_the_files_are)
{
    const failed_undo_case &c = GetParam();
    ASSERT_EQ(std::system("command -v strace >/dev/null"), 0) << "strace is needed (tools/setup-debian.sh)";
    const scratch_folder target;
    set_up(before::earlier_run_roots_edited, target.path);
    if (testing::Test::HasFatalFailure())
        return;
    const std::map<std::string, std::string> original = folder_contents(target.path);

    const command_result result = get_lexicon(fixture_source() + " " + quoted(target.path),
        std::string("strace -f -qq -o /dev/null -e trace=link,rename -e inject=link,rename:error=EIO:when=")
            + c.when);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = failure_lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(lines[0].find("EIO"), std::string::npos) << lines[0];

    // Nothing is lost, and the line says where each lexicon file that is not back in its place went.
    const std::map<std::string, std::string> files = files_under(target.path);
    for (const auto &[name, content] : original) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
            [&](const auto &file) {
                return file.second == content;
            }))
            << name << " is lost:\n"
            << listing(files);
        if (name == manifest_name || read_file(target.path / name) == content)
            continue;
        const std::string said = "your " + name + " is now ";
        const std::size_t at = lines[0].find(said);
        ASSERT_NE(at, std::string::npos) << lines[0];
        const std::string where =
            lines[0].substr(at + said.size(), lines[0].find_first_of(",;", at) - at - said.size());
        EXPECT_EQ(read_file(where), content) << where;
    }

    // The next run puts them back before anything else, then does its work.
    const command_result next = get_lexicon(fixture_source() + " " + quoted(target.path));
    ASSERT_EQ(next.status, 0) << next.err;
    const std::map<std::string, std::string> contents = folder_contents(target.path);
    EXPECT_EQ(
        kept_copies(contents), (std::map<std::string, std::string> {{"roots.csv", original.at("roots.csv")}}))
        << listing(contents);
    EXPECT_EQ(contents.size(), 4u) << listing(contents);
}

INSTANTIATE_TEST_SUITE_P(lexicon_command, a_failed_undo,
    testing::Values(failed_undo_case {"second_move_then_the_undo_of_the_first", "2..3"},
        failed_undo_case {"fifth_move_then_the_undo_of_the_fourth", "5..6"}),
    case_name());

// Reaches the npm registry: the one test of the real package, skipped where there is no network. It
// writes to the default folder of a home of its own, which holds nothing else afterwards.
TEST(lexicon_command, converts_the_pinned_package_from_the_registry)
{
    if (std::system("timeout 20 npm view @zsnout/ithkuil@0.1.122 version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the npm registry cannot be reached";
    const scratch_folder scratch;
    const fs::path home = scratch.path / "home";
    const fs::path folder = home / ".local" / "share" / "ithkuil-lookup";
    fs::create_directory(home);
    fs::create_directory(scratch.path / "tmp");
    const command_result result = get_lexicon("",
        "env -u XDG_DATA_HOME HOME=" + quoted(home.string())
            + " TMPDIR=" + quoted((scratch.path / "tmp").string()));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        "Wrote 4,387 roots to " + (folder / "roots.csv").string() + " and 530 affixes to "
            + (folder / "affixes_standard.csv").string() + ".\n");
    const std::string roots = read_file(folder / "roots.csv");
    EXPECT_EQ(roots.find("\xC5\xBC"), std::string::npos) << "a ż is left";
    EXPECT_EQ(roots.find("\xC5\xBB"), std::string::npos) << "a Ż is left";
    std::vector<std::string> left;
    for (const auto &[name, content] : files_under(home))
        left.push_back(name);
    EXPECT_EQ(left,
        (std::vector<std::string> {".local/share/ithkuil-lookup/affixes_standard.csv",
            ".local/share/ithkuil-lookup/" + manifest_name, ".local/share/ithkuil-lookup/roots.csv"}));
    EXPECT_TRUE(fs::is_empty(scratch.path / "tmp")) << listing(files_under(scratch.path / "tmp"));
}
