// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/load.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace test_support;

namespace {

namespace fs = std::filesystem;

// Loads the fixture folder that holds both CSV files and checks each table's header, row count and
// one cell, so the two files must land in their own tables.
TEST(load_lexicon, reads_both_files)
{
    // LOOKUP_TEST_DATA is a string literal joined here with the folder name at compile time.
    const lexicon::load_result result = lexicon::load_lexicon(LOOKUP_TEST_DATA "/lexicon_pair");
    // ASSERT ends the test before the dereference below if loading failed, and prints the loader's
    // own message.
    ASSERT_TRUE(result.tables) << result.failure.message;
    const lexicon::loaded_lexicon &tables = *result.tables;
    EXPECT_EQ(tables.roots_df.columns, (std::vector<std::string> {"Root", "Meaning", "Notes"}));
    EXPECT_EQ(tables.roots_df.row_count, 2u);
    // cell_text takes the row, then the column, both from zero: row 1, column 1 is the second
    // row's Meaning.
    EXPECT_EQ(lexicon::cell_text(tables.roots_df, 1, 1), "dark, not light");
    EXPECT_EQ(tables.affixes_df.columns, (std::vector<std::string> {"Affix", "Meaning", "Degree"}));
    EXPECT_EQ(tables.affixes_df.row_count, 1u);
    EXPECT_EQ(lexicon::cell_text(tables.affixes_df, 0, 0), "sk");
}

TEST(load_lexicon, reports_a_missing_affixes_file)
{
    // The roots_only fixture has roots.csv but no affixes_standard.csv, so the failure names the
    // affixes file and counts as missing, not unreadable.
    const lexicon::load_result result = lexicon::load_lexicon(LOOKUP_TEST_DATA "/roots_only");
    EXPECT_FALSE(result.tables);
    EXPECT_TRUE(result.failure.missing_file);
    EXPECT_EQ(result.failure.message, "affixes_standard.csv: not found in the working folder");
}

// The smallest valid inputs, a header and one row each, so that a case fails only through the one
// file it spoils.
const char *const good_roots = "Root,Meaning\nkl,light\n";
const char *const good_affixes = "Affix,Meaning\nsk,sky\n";

// A case is a name for its test instance, a function that fills an empty folder, and the expected
// missing_file flag and message.
struct failure_case
{
    const char *name;
    std::function<void(const fs::path &)> make_folder;
    bool missing_file;
    std::string message;
};

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before anything loads it. Binary mode keeps the bytes as written.
void write_file(const fs::path &path, const std::string &contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

class load_failure_test : public testing::TestWithParam<failure_case>
{
};

TEST_P(load_failure_test, tells_missing_from_unreadable)
{
    const failure_case &c = GetParam();
    // Each case gets a fresh scratch folder, so files left by one case never reach another.
    const test_support::scratch_folder scratch;
    const fs::path &folder = scratch.path;
    c.make_folder(folder);
    const lexicon::load_result result = lexicon::load_lexicon(folder);
    EXPECT_FALSE(result.tables);
    EXPECT_EQ(result.failure.missing_file, c.missing_file);
    EXPECT_EQ(result.failure.message, c.message);
}

const failure_case failure_cases[] = {
    {"empty_folder", [](const fs::path &) {}, true, "roots.csv: not found in the working folder"},
    {"roots_a_dangling_link",
        [](const fs::path &f) {
            // The link exists but points at nothing, and the expected result counts it as missing
            // like an absent file, not as unreadable.
            fs::create_symlink(f / "nowhere.csv", f / "roots.csv");
            write_file(f / "affixes_standard.csv", good_affixes);
        },
        true, "roots.csv: not found in the working folder"},
    {"roots_a_folder",
        [](const fs::path &f) {
            // A folder named roots.csv exists, so it is not missing; the message carries the
            // system's error text instead.
            fs::create_directory(f / "roots.csv");
            write_file(f / "affixes_standard.csv", good_affixes);
        },
        false, "roots.csv: cannot read: Is a directory"},
    {"affixes_a_folder",
        [](const fs::path &f) {
            write_file(f / "roots.csv", good_roots);
            fs::create_directory(f / "affixes_standard.csv");
        },
        false, "affixes_standard.csv: cannot read: Is a directory"},
    {"roots_unparseable",
        [](const fs::path &f) {
            // The second line opens a quote that the file never closes.
            write_file(f / "roots.csv", "Root\n\"kl\n");
            write_file(f / "affixes_standard.csv", good_affixes);
        },
        false, "roots.csv:2: unterminated quoted field (opened on line 2)"},
    // The roots are read first, so their fault is the one reported even when the affixes are missing.
    {"roots_invalid_affixes_missing",
        [](const fs::path &f) {
            // No affixes file is written at all. The message counts bytes from one: "Root\n" fills
            // five, so the stray lead byte is the sixth.
            write_file(f / "roots.csv", "Root\n\xC3(\n");
        },
        false, "roots.csv:2: invalid UTF-8 at byte 6"},
    {"affixes_empty",
        [](const fs::path &f) {
            write_file(f / "roots.csv", good_roots);
            // An empty affixes file is present, so it is not missing, yet it has no header to
            // read.
            write_file(f / "affixes_standard.csv", "");
        },
        false, "affixes_standard.csv: no header line (the file is empty)"},
};

// case_name is passed as gtest's name generator for the instances.
INSTANTIATE_TEST_SUITE_P(folders, load_failure_test, testing::ValuesIn(failure_cases), case_name {});

// roots.csv is read, and read without a fault, before affixes_standard.csv is opened at all: the kernel
// reports every open of the affixes file to a watch on it.
struct order_case
{
    const char *name;
    // Only roots.csv is set up here; the test itself writes a good affixes file beside it.
    std::function<void(const fs::path &)> make_roots;
    bool missing_file;
    std::string message;
};

class load_order_test : public testing::TestWithParam<order_case>
{
};

TEST_P(load_order_test, affixes_file_never_opened)
{
    const order_case &c = GetParam();
    const test_support::scratch_folder scratch;
    const fs::path &folder = scratch.path;
    c.make_roots(folder);
    const fs::path affixes = folder / "affixes_standard.csv";
    // The affixes file is valid, so any failure comes from roots.csv alone.
    write_file(affixes, good_affixes);
    // IN_NONBLOCK makes the read below return at once with an error when no event is queued,
    // instead of waiting.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is added after the file is written, so the open done by write_file is not
    // reported.
    ASSERT_GE(::inotify_add_watch(watch, affixes.c_str(), IN_OPEN), 0);
    const lexicon::load_result result = lexicon::load_lexicon(folder);
    // Aligned so the buffer can hold inotify_event records.
    alignas(inotify_event) char events[4096];
    // With no open reported, the nonblocking read fails and returns -1; one open makes it return a
    // positive byte count.
    const ssize_t got = ::read(watch, events, sizeof events);
    ::close(watch);
    EXPECT_FALSE(result.tables);
    EXPECT_EQ(result.failure.missing_file, c.missing_file);
    EXPECT_EQ(result.failure.message, c.message);
    EXPECT_LT(got, 0) << "affixes_standard.csv was opened";
}

const order_case order_cases[] = {
    {"roots_missing_affixes_never_opened", [](const fs::path &) {}, true,
        "roots.csv: not found in the working folder"},
    {"roots_a_folder",
        [](const fs::path &f) {
            fs::create_directory(f / "roots.csv");
        },
        false, "roots.csv: cannot read: Is a directory"},
    {"roots_unparseable",
        [](const fs::path &f) {
            write_file(f / "roots.csv", "Root\n\"kl\n");
        },
        false, "roots.csv:2: unterminated quoted field (opened on line 2)"},
    {"roots_invalid",
        [](const fs::path &f) {
            // "Root\n" and "k" fill six bytes, so the invalid byte is the seventh.
            write_file(f / "roots.csv", "Root\nk\xFF\n");
        },
        false, "roots.csv:2: invalid UTF-8 at byte 7"},
};

INSTANTIATE_TEST_SUITE_P(order, load_order_test, testing::ValuesIn(order_cases), case_name {});

// A named pipe with no writer blocks whoever opens it for reading in the usual way; beside a missing
// roots.csv it is never opened, so the load ends at once.
TEST(load_lexicon, roots_missing_affixes_a_pipe_never_opened)
{
    const test_support::scratch_folder scratch;
    const fs::path &folder = scratch.path;
    const fs::path pipe = folder / "affixes_standard.csv";
    // The pipe stands where the affixes file belongs, and roots.csv is absent.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The load runs on its own thread, so an open that blocks on the pipe stalls that thread and
    // not the test.
    auto load = std::async(std::launch::async, [&] {
        return lexicon::load_lexicon(folder);
    });
    // Waits at most 30 seconds; a load that never opens the pipe is ready long before.
    const bool ended = load.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) {
        // A writer that comes and goes lets a reader blocked in open() go on, so the test can end.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // Without a reader the nonblocking open fails, and then there is nothing to close.
        if (writer >= 0)
            ::close(writer);
    }
    // get() waits for the load thread, which by now has ended or been released by the writer.
    const lexicon::load_result result = load.get();
    EXPECT_TRUE(ended) << "the load waited on the pipe";
    EXPECT_TRUE(result.failure.missing_file);
    EXPECT_EQ(result.failure.message, "roots.csv: not found in the working folder");
}

TEST(load_lexicon, an_unreadable_file_is_not_missing)
{
    // The superuser bypasses permission bits, so the file would be read and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const test_support::scratch_folder scratch;
    write_file(scratch.path / "roots.csv", good_roots);
    // Clears every permission bit: the file exists but cannot be opened for reading.
    fs::permissions(scratch.path / "roots.csv", fs::perms::none);
    const lexicon::load_result result = lexicon::load_lexicon(scratch.path);
    EXPECT_FALSE(result.failure.missing_file);
    EXPECT_EQ(result.failure.message, "roots.csv: cannot read: Permission denied");
}

} // namespace
