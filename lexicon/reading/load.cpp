// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/load.h"

#include "lexicon/reading/csv_reader.h"

#include <cstdint>
#include <future>
#include <limits>
#include <system_error>

namespace lexicon {

namespace {

    // status() follows symlinks, so a dangling link is missing too. A folder that cannot be searched
    // (EACCES) is not "not found": the read that follows reports it.
    bool is_missing(const std::filesystem::path &path)
    {
        std::error_code error;
        return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
    }

    // Reads one lexicon file into table, or fills failure and returns false.
    bool read_lexicon_file(const std::filesystem::path &folder, const char *file_name, lexicon_table &table,
        load_failure &failure, bool lowercase, const column_choice &lowercased, const read_hooks &hooks = {})
    {
        const std::filesystem::path path = folder / file_name;
        if (!is_missing(path)) {
            try {
                table = read_csv_file(path, file_name, hooks, lowercase, lowercased);
                return true;
            } catch (const csv_error &error) {
                // The file may have gone between the check and the open; that is still a missing file.
                if (!is_missing(path)) {
                    failure = {false, error.what()};
                    return false;
                }
            }
        }
        failure = {true, std::string(file_name) + ": not found in the working folder"};
        return false;
    }

} // namespace

load_result load_lexicon(const std::filesystem::path &folder, bool lowercase, const column_choice &lowercased)
{
    load_result result;
    loaded_lexicon tables;
    // The affixes file is opened only once the roots have been read and found sound, so that a missing
    // or broken roots.csv is reported without touching it (a named pipe there would hold the load up).
    // It is then read while the roots' columns are lowercased.
    load_failure affixes_failure;
    std::future<bool> affixes_read;
    read_hooks roots_hooks;
    roots_hooks.text_read = [&] {
        affixes_read = std::async(std::launch::async | std::launch::deferred, [&] {
            return read_lexicon_file(
                folder, affixes_file_name, tables.affixes_df, affixes_failure, lowercase, lowercased);
        });
    };
    const bool roots_read = read_lexicon_file(
        folder, roots_file_name, tables.roots_df, result.failure, lowercase, lowercased, roots_hooks);
    const bool affixes_were_read = affixes_read.valid() && affixes_read.get();
    if (!roots_read)
        return result;
    if (!affixes_were_read) {
        result.failure = std::move(affixes_failure);
        return result;
    }
    // The combined table numbers its rows across both files in 32 bits.
    if (tables.roots_df.row_count + tables.affixes_df.row_count > std::numeric_limits<std::uint32_t>::max()) {
        result.failure = {false,
            std::string(affixes_file_name) + ": too many records (with " + roots_file_name
                + "'s, more than 4294967295)"};
        return result;
    }
    result.tables = std::move(tables);
    return result;
}

} // namespace lexicon
