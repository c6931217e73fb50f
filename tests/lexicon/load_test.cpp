// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/load.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(load_lexicon, reads_both_files)
{
    const lexicon::load_result result = lexicon::load_lexicon(LOOKUP_TEST_DATA "/lexicon_pair");
    ASSERT_TRUE(result.tables) << result.failure.message;
    const lexicon::loaded_lexicon &tables = *result.tables;
    EXPECT_EQ(tables.roots_df.columns, (std::vector<std::string> {"Root", "Meaning", "Notes"}));
    EXPECT_EQ(tables.roots_df.row_count, 2u);
    EXPECT_EQ(lexicon::cell_text(tables.roots_df, 1, 1), "dark, not light");
    EXPECT_EQ(tables.affixes_df.columns, (std::vector<std::string> {"Affix", "Meaning", "Degree"}));
    EXPECT_EQ(tables.affixes_df.row_count, 1u);
    EXPECT_EQ(lexicon::cell_text(tables.affixes_df, 0, 0), "sk");
}

TEST(load_lexicon, reports_a_missing_affixes_file)
{
    const lexicon::load_result result = lexicon::load_lexicon(LOOKUP_TEST_DATA "/roots_only");
    EXPECT_FALSE(result.tables);
    EXPECT_TRUE(result.failure.missing_file);
    EXPECT_EQ(result.failure.message, "affixes_standard.csv: not found in the working folder");
}

const char *const good_roots = "Root,Meaning\nkl,light\n";
const char *const good_affixes = "Affix,Meaning\nsk,sky\n";

struct failure_case
{
    const char *name;
    std::function<void(const fs::path &)> make_folder;
    bool missing_file;
    std::string message;
};

void write_file(const fs::path &path, const std::string &contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

class load_failure_test : public testing::TestWithParam<failure_case>
{
protected:
    void SetUp() override
    {
        folder =
            fs::temp_directory_path() / ("load_test_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_P(load_failure_test, tells_missing_from_unreadable)
{
    const failure_case &c = GetParam();
    c.make_folder(folder);
    const lexicon::load_result result = lexicon::load_lexicon(folder);
    EXPECT_FALSE(result.tables);
    EXPECT_EQ(result.failure.missing_file, c.missing_file);
    EXPECT_EQ(result.failure.message, c.message);
}

const failure_case failure_cases[] = {
    {"empty_folder", [](const fs::path &) {}, true, "roots.csv: not found in the working folder"},
    // Were the affixes file opened first, its read failure would be reported instead.
    {"roots_missing_affixes_never_opened",
        [](const fs::path &f) {
            fs::create_directory(f / "affixes_standard.csv");
        },
        true, "roots.csv: not found in the working folder"},
    {"roots_a_dangling_link",
        [](const fs::path &f) {
            fs::create_symlink(f / "nowhere.csv", f / "roots.csv");
            write_file(f / "affixes_standard.csv", good_affixes);
        },
        true, "roots.csv: not found in the working folder"},
    {"affixes_missing",
        [](const fs::path &f) {
            write_file(f / "roots.csv", good_roots);
        },
        true, "affixes_standard.csv: not found in the working folder"},
    {"roots_a_folder",
        [](const fs::path &f) {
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
            write_file(f / "roots.csv", "Root\n\"kl\n");
            write_file(f / "affixes_standard.csv", good_affixes);
        },
        false, "roots.csv:2: unterminated quoted field (opened on line 2)"},
    // The roots are read first, so their fault is the one reported even when the affixes are missing.
    {"roots_invalid_affixes_missing",
        [](const fs::path &f) {
            write_file(f / "roots.csv", "Root\n\xC3(\n");
        },
        false, "roots.csv:2: invalid UTF-8 at byte 6"},
    {"affixes_empty",
        [](const fs::path &f) {
            write_file(f / "roots.csv", good_roots);
            write_file(f / "affixes_standard.csv", "");
        },
        false, "affixes_standard.csv: no header line (the file is empty)"},
};

INSTANTIATE_TEST_SUITE_P(folders, load_failure_test, testing::ValuesIn(failure_cases), case_name {});

TEST(load_lexicon, an_unreadable_file_is_not_missing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const fs::path folder =
        fs::temp_directory_path() / ("load_test_" + std::to_string(::getpid()) + "_unreadable");
    fs::remove_all(folder);
    fs::create_directories(folder);
    write_file(folder / "roots.csv", good_roots);
    fs::permissions(folder / "roots.csv", fs::perms::none);
    const lexicon::load_result result = lexicon::load_lexicon(folder);
    fs::remove_all(folder);
    EXPECT_FALSE(result.failure.missing_file);
    EXPECT_EQ(result.failure.message, "roots.csv: cannot read: Permission denied");
}

} // namespace
