// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "search_tool/output.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gloss_tool {

inline constexpr const char *program_name = "ithkuil-lookup-gloss";
inline constexpr const char *usage_line = "usage: ithkuil-lookup-gloss [OPTIONS] [TEXT...] (see --help)";

enum class gloss_format { text, gloss, json };

/// One run, as the command line gives it.
struct gloss_request
{
    std::vector<std::string> texts; ///< each argument a text of its own; none: the standard input
    std::optional<std::filesystem::path> lexicon_folder;
    gloss_format format = gloss_format::text;
    bool full = false;
    search_tool::color_choice color = search_tool::color_choice::automatic;
};

/// What the command line asks for: a run, a text to print (--help, --version), or an error.
struct parsed_arguments
{
    std::optional<gloss_request> request;
    std::string print; ///< for --help and --version, what goes to the standard output
    std::string error; ///< one line without the program's name; usage says whether the usage line follows
    bool usage = false;
};

/// Reads the arguments after the program's name. Only long options exist, a value after the option or
/// after "=": every other word is a text, and so is every word after "--" (a word that begins with one
/// "-" is a text too, though no New Ithkuil word does).
///
/// | arguments                         | texts                | other                    |
/// |-----------------------------------|----------------------|--------------------------|
/// | malëuţřait "Lada, kšala."         | 2 texts              |                          |
/// | --format=json alḑ                 | "alḑ"                | format json              |
/// | (none)                            | none: standard input |                          |
/// | -- --full                         | "--full"             |                          |
/// | --format xml                      |                      | error, with usage        |
/// | --lexicon                         |                      | error: needs a folder    |
parsed_arguments parse_arguments(std::span<const std::string> arguments);

} // namespace gloss_tool
