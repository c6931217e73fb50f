// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/arguments.h"

#include "search_tool/terminal_width.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace search_tool {

namespace {

    // In the order the messages list them.
    const std::vector<std::pair<std::string, lexicon::lexicon_category>> categories {
        {"all", lexicon::lexicon_category::all}, {"roots", lexicon::lexicon_category::roots},
        {"affixes", lexicon::lexicon_category::affixes}};
    const std::vector<std::pair<std::string, output_format>> formats {{"text", output_format::text},
        {"tsv", output_format::tsv}, {"csv", output_format::csv}, {"json", output_format::json}};
    const std::vector<std::pair<std::string, color_choice>> colors {
        {"auto", color_choice::automatic}, {"always", color_choice::always}, {"never", color_choice::never}};

    // One line a paragraph: wrap_help breaks them at the width of the terminal they are shown on.
    constexpr const char *description = "Looks up Ithkuil roots and affixes, and the English meanings they "
                                        "carry, in the lexicon files roots.csv and affixes_standard.csv.";

    constexpr const char *footer =
        "The query is a regular expression, matched anywhere in a cell after both are lowercased. A query "
        "with a special letter (č š ž ř ...) or of at most three characters is read as an Ithkuil form and "
        "searched in the root and affix columns; any other query in the meaning columns, unless --forms "
        "or --meanings says otherwise. Words that begin with a single \"-\" (-ẓk, -l) are query words, "
        "and so is every word after \"--\"; every query word is searched as it was typed.\n"
        "\n"
        "Without --lexicon the files are read from the working folder if it holds roots.csv, else from "
        "$XDG_DATA_HOME/ithkuil-lookup (~/.local/share/ithkuil-lookup) if that does, else from the "
        "installed sample lexicon.\n"
        "\n"
        "Exit status: 0 when an entry was found, 1 when none was, 2 on an error.";

    // The query words are sorted out here and never given to CLI11, which reads a word that begins with
    // "-" as an option and one written "[...]" as a list ("[a,b]" would become "a b"). A query word is
    // any word that does not begin with "--", and every word after "--". Long options keep their values,
    // joined with "=", so that a value that begins with "-" stays a value.
    struct sorted_words
    {
        std::vector<std::string> options;
        std::vector<std::string> query;
        std::string unknown; ///< the first long option CLI11 does not know
        std::string without_value; ///< the first option that needs a value and is given none
    };

    sorted_words sort_words(const CLI::App &app, const std::set<const CLI::Option *> &valued,
        std::span<const std::string> arguments)
    {
        sorted_words sorted;
        bool options_ended = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string &word = arguments[i];
            if (options_ended || !word.starts_with("--")) {
                sorted.query.push_back(word);
                continue;
            }
            if (word == "--") {
                options_ended = true;
                continue;
            }
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option *option = app.get_option_no_throw(name);
            if (!option) {
                if (sorted.unknown.empty())
                    sorted.unknown = name;
                continue;
            }
            if (valued.contains(option)) {
                // The value: after "=", or the next word. None, or an empty one ("--lexicon=", "--lexicon
                // ''"), is no value.
                const bool joined = name.size() < word.size();
                const bool has_next = !joined && i + 1 < arguments.size();
                const std::string value = joined ? word.substr(name.size() + 1)
                    : has_next                   ? arguments[i + 1]
                                                 : "";
                if (has_next)
                    ++i;
                if (value.empty()) {
                    if (sorted.without_value.empty())
                        sorted.without_value = name;
                    continue;
                }
                sorted.options.push_back(name + "=" + value);
                continue;
            }
            sorted.options.push_back(word);
        }
        return sorted;
    }

    std::string joined(const std::vector<std::string> &words)
    {
        std::string query;
        for (const std::string &word : words) {
            if (!query.empty())
                query += ' ';
            query += word;
        }
        return query;
    }

    // "all, roots, affixes"
    std::string names_of(const auto &choices)
    {
        std::string names;
        for (const auto &[name, value] : choices)
            names += (names.empty() ? "" : ", ") + name;
        return names;
    }

    // The value that name stands for among choices, or none.
    template <typename value>
    const value *chosen(const std::vector<std::pair<std::string, value>> &choices, const std::string &name)
    {
        for (const auto &[choice, meaning] : choices)
            if (choice == name)
                return &meaning;
        return nullptr;
    }

    // The value each option needs, as its messages name it.
    std::string what_it_needs(const std::string &option)
    {
        if (option == "--lexicon")
            return "a folder";
        if (option == "--category")
            return "a category (" + names_of(categories) + ")";
        if (option == "--format")
            return "a format (" + names_of(formats) + ")";
        return "a color choice (" + names_of(colors) + ")";
    }

} // namespace

parsed_arguments parse_arguments(std::span<const std::string> arguments)
{
    CLI::App app(description, program_name);
    app.set_help_flag("--help", "Print this help and exit");
    app.set_version_flag("--version", std::string(LOOKUP_VERSION), "Print the version and exit");
    app.footer(footer);
    app.get_formatter()->column_width(30);

    std::string category = "all";
    std::string format = "text";
    std::string color = "auto";
    std::string folder;
    bool forms = false;
    bool meanings = false;
    bool ignore_marks = false;
    bool count = false;
    std::set<const CLI::Option *> valued; // the options that take a value
    valued.insert(
        app.add_option("--category", category, "Search all entries, or the roots or the affixes only (all)")
            ->type_name("all|roots|affixes"));
    app.add_flag("--forms", forms, "Search the root and affix columns, whatever the query looks like");
    app.add_flag("--meanings", meanings, "Search the meaning columns, whatever the query looks like");
    app.add_flag("--ignore-marks", ignore_marks,
        "Match letters with or without their marks, on both sides (kst finds -KŠT- and -KST-)");
    valued.insert(app.add_option("--lexicon", folder, "Read roots.csv and affixes_standard.csv from DIR")
                      ->type_name("DIR"));
    valued.insert(
        app.add_option("--format", format, "Write entries for a terminal, or as TSV, CSV or JSON (text)")
            ->type_name("text|tsv|csv|json"));
    // Listed for the help only: the query words are taken before CLI11 reads the options.
    std::vector<std::string> query_for_help;
    app.add_option("QUERY", query_for_help, "The words of the query, joined with one space")->type_name("");
    app.add_flag("--count", count, "Write only the number of entries found");
    valued.insert(app.add_option("--color", color, "Highlight on a terminal, always or never (auto)")
                      ->type_name("auto|always|never"));

    parsed_arguments parsed;
    sorted_words words = sort_words(app, valued, arguments);
    if (!words.unknown.empty()) {
        parsed.error = "unknown option " + words.unknown;
        parsed.usage = true;
        return parsed;
    }
    if (!words.without_value.empty()) {
        parsed.error = words.without_value + " needs " + what_it_needs(words.without_value);
        parsed.usage = true;
        return parsed;
    }
    // CLI11 takes the words last first.
    std::reverse(words.options.begin(), words.options.end());
    try {
        app.parse(words.options);
    } catch (const CLI::CallForHelp &) {
        parsed.print = app.help();
        return parsed;
    } catch (const CLI::CallForVersion &) {
        parsed.print = std::string(program_name) + " " + LOOKUP_VERSION + "\n";
        return parsed;
    } catch (const CLI::ParseError &error) {
        parsed.error = error.what();
        parsed.usage = true;
        return parsed;
    }
    // The values are checked before the query, since a value may have taken the word meant as the query
    // (--category water).
    const lexicon::lexicon_category *category_name = chosen(categories, category);
    const output_format *format_value = chosen(formats, format);
    const color_choice *color_value = chosen(colors, color);
    if (!category_name || !format_value || !color_value) {
        const std::string &option = !category_name ? "--category" : !format_value ? "--format" : "--color";
        const std::string &value = !category_name ? category : !format_value ? format : color;
        const std::string needs = what_it_needs(option);
        parsed.error = value + " is not " + needs;
        parsed.usage = true;
        return parsed;
    }
    if (forms && meanings) {
        parsed.error = "--forms and --meanings exclude each other";
        parsed.usage = true;
        return parsed;
    }
    if (words.query.empty()) {
        parsed.error = "no query given";
        parsed.usage = true;
        return parsed;
    }

    search_request request;
    request.query = joined(words.query);
    request.category = *category_name;
    request.way = forms ? direction::forms : meanings ? direction::meanings : direction::by_look;
    request.ignore_marks = ignore_marks;
    if (app.count("--lexicon") > 0)
        request.lexicon_folder = folder;
    request.format = *format_value;
    request.count = count;
    request.color = *color_value;
    parsed.request = std::move(request);
    return parsed;
}

} // namespace search_tool
