// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace search_tool {

/// Where the lexicon may be: the places the program looks, from the environment it runs in.
struct lexicon_places
{
    std::filesystem::path working_folder;
    std::optional<std::string> xdg_data_home; ///< $XDG_DATA_HOME where it is set
    std::optional<std::string> home; ///< $HOME where it is set
    std::filesystem::path sample_folder; ///< the installed sample lexicon
};

/// The folder the lexicon is read from, and every folder looked at, in order.
struct folder_choice
{
    std::optional<std::filesystem::path> folder;
    std::vector<std::filesystem::path> tried;
};

/// The given folder, or else the first of: the working folder, the user's lexicon folder (as
/// user_lexicon_folder gives it, where it gives one) and the sample folder that holds a roots.csv. None
/// when none does.
folder_choice choose_lexicon_folder(
    const std::optional<std::filesystem::path> &given, const lexicon_places &places);

/// The line that says no folder looked at holds a lexicon: "no lexicon found: no roots.csv in ., /d or
/// /s", the folders in choice.tried.
std::string no_lexicon_line(const folder_choice &choice);

/// The line for a folder whose load found a lexicon file missing: roots.csv is read first, so it is the
/// one named when both are ("no affixes_standard.csv in /d" where only that one is).
std::string missing_file_line(const std::filesystem::path &folder);

/// What is wrong with a folder the user named, in words that name it, or none when it is a folder that
/// can be looked into.
///
/// | folder                          | fault                                    |
/// |---------------------------------|------------------------------------------|
/// | no-such-folder                  | "the folder no-such-folder does not exist" |
/// | loop (a link to itself)         | "the folder loop is a loop of symbolic links" |
/// | roots.csv                       | "roots.csv is not a folder"              |
std::optional<std::string> given_folder_fault(const std::filesystem::path &folder);

/// The sample lexicon installed beside this program: found from the program's own place, so that an
/// install under any prefix finds its own.
std::filesystem::path installed_sample_folder();

/// The places of this process: its working folder, its environment and installed_sample_folder().
lexicon_places this_process_places();

} // namespace search_tool
