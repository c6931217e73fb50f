// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/loaded_lexicon.h"
#include "search_tool/help_text.h"
#include "search_tool/output.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace search_tool {

inline constexpr const char *program_name = "ithkuil-lookup-search";
inline constexpr const char *usage_line = "usage: ithkuil-lookup-search [OPTIONS] QUERY... (see --help)";

enum class output_format { text, tsv, csv, json };

/// Which columns are searched: by the look of the query, as the window decides, or as the user says.
enum class direction { by_look, forms, meanings };

/// One run's search, as the command line gives it.
struct search_request
{
    std::string query; ///< the query words joined with one space, as typed (not yet normalised)
    lexicon::lexicon_category category = lexicon::lexicon_category::all;
    direction way = direction::by_look;
    bool ignore_marks = false;
    std::optional<std::filesystem::path> lexicon_folder;
    output_format format = output_format::text;
    bool count = false;
    color_choice color = color_choice::automatic;
};

/// What the command line asks for: a search, a text to print (--help, --version), or an error.
struct parsed_arguments
{
    std::optional<search_request> request;
    std::string print; ///< for --help and --version, what goes to the standard output
    std::string error; ///< one line without the program's name; usage says whether the usage line follows
    bool usage = false;
};

/// Reads the arguments after the program's name. Only long options exist, since every short one would be
/// an affix's form: a word that begins with a single "-" is a query word, and so is every word after
/// "--". Query words are kept byte for byte, brackets and commas too. An option's value may begin with
/// "-" too (--lexicon -dir).
///
/// | arguments                          | query         | other                  |
/// |------------------------------------|---------------|------------------------|
/// | water buffalo                      | "water buffalo" |                      |
/// | --category affixes -ẓk             | "-ẓk"         | category affixes       |
/// | -l                                 | "-l"          |                        |
/// | -- --forms                         | "--forms"     |                        |
/// | [a,b] [+head]                      | "[a,b] [+head]" |                      |
/// | --forms --meanings x               |               | error: both            |
/// | --colour x                         |               | error, with usage      |
parsed_arguments parse_arguments(std::span<const std::string> arguments);

} // namespace search_tool
