// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/lexicon_folder.h"

#include "lexicon/reading/load.h"
#include "search_tool/user_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

namespace search_tool {

namespace {

    // A dangling link or a folder that cannot be read counts as holding no file, as for the launcher.
    bool holds_roots(const std::filesystem::path &folder)
    {
        // The error_code overload of exists returns false rather than throwing on a dangling link
        // or an unreadable folder, so the search simply goes on to the next candidate.
        std::error_code error;
        return std::filesystem::exists(folder / lexicon::roots_file_name, error);
    }

    std::optional<std::string> environment(const char *name)
    {
        // getenv gives null for an unset variable, which becomes none; a variable set to the empty
        // text is kept as an empty string.
        if (const char *value = std::getenv(name))
            return std::string(value);
        return std::nullopt;
    }

} // namespace

folder_choice choose_lexicon_folder(
    const std::optional<std::filesystem::path> &given, const lexicon_places &places)
{
    folder_choice choice;
    // A folder the user named is taken without looking for roots.csv in it, and tried then holds
    // only that folder.
    if (given) {
        choice.tried.push_back(*given);
        choice.folder = *given;
        return choice;
    }
    std::vector<std::filesystem::path> candidates {places.working_folder};
    // The user folder joins the candidates only where user_lexicon_folder gives one, so two or
    // three folders are tried, always in this order.
    if (const std::optional<std::filesystem::path> user =
            user_lexicon_folder(places.xdg_data_home, places.home))
        candidates.push_back(*user);
    candidates.push_back(places.sample_folder);
    for (const std::filesystem::path &candidate : candidates) {
        choice.tried.push_back(candidate);
        if (holds_roots(candidate)) {
            choice.folder = candidate;
            return choice;
        }
    }
    // No candidate held roots.csv: folder stays empty, and tried lists every candidate in order
    // for no_lexicon_line.
    return choice;
}

std::string no_lexicon_line(const folder_choice &choice)
{
    std::string line = "no lexicon found: no " + std::string(lexicon::roots_file_name) + " in ";
    for (std::size_t i = 0; i < choice.tried.size(); ++i) {
        // Three folders ".", "/d", "/s" give "., /d or /s"; two give "a or b"; one is named alone.
        if (i > 0)
            line += i + 1 == choice.tried.size() ? " or " : ", ";
        line += choice.tried[i].string();
    }
    return line;
}

std::string missing_file_line(const std::filesystem::path &folder)
{
    std::error_code error;
    // Where roots.csv is present, the missing file must be the affixes file; otherwise roots.csv
    // is named, even when both are missing.
    const char *file = std::filesystem::exists(folder / lexicon::roots_file_name, error)
        ? lexicon::affixes_file_name
        : lexicon::roots_file_name;
    return "no " + std::string(file) + " in " + folder.string();
}

std::optional<std::string> given_folder_fault(const std::filesystem::path &folder)
{
    // stat(2) itself, for the errno that tells a loop from a missing folder.
    struct stat status
    {
    };

    // stat follows symbolic links, so a link to a folder counts as a folder and a loop of links
    // fails with ELOOP.
    if (::stat(folder.c_str(), &status) != 0) {
        // errno is copied at once, before the string building below can change it.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return "the folder " + folder.string() + " does not exist";
        if (error == ELOOP)
            return "the folder " + folder.string() + " is a loop of symbolic links";
        return "cannot open the folder " + folder.string() + ": " + std::strerror(error);
    }
    if (!S_ISDIR(status.st_mode))
        return folder.string() + " is not a folder";
    return std::nullopt;
}

std::filesystem::path installed_sample_folder()
{
    std::error_code error;
    // On Linux, /proc/self/exe links to the running program's file; where it cannot be read, an
    // empty path is returned.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // lexically_normal folds the "." and ".." parts of the joined path without touching the file
    // system.
    return (program.parent_path() / LOOKUP_BIN_TO_SAMPLE).lexically_normal();
}

lexicon_places this_process_places()
{
    lexicon_places places;
    std::error_code error;
    places.working_folder = std::filesystem::current_path(error);
    // Where the working folder cannot be found, "." is used, so the search still looks there and
    // the messages name it.
    if (error)
        places.working_folder = ".";
    places.xdg_data_home = environment("XDG_DATA_HOME");
    places.home = environment("HOME");
    places.sample_folder = installed_sample_folder();
    return places;
}

} // namespace search_tool
