// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_tool/arguments.h"

#include <string_view>
#include <utility>

namespace gloss_tool {

namespace {

    using search_tool::color_choice;

    // Option values are matched whole and with case, so "JSON" or "Text" is not a format.
    const std::vector<std::pair<std::string_view, gloss_format>> formats {
        {"text", gloss_format::text}, {"gloss", gloss_format::gloss}, {"json", gloss_format::json}};
    const std::vector<std::pair<std::string_view, color_choice>> colors {
        {"auto", color_choice::automatic}, {"always", color_choice::always}, {"never", color_choice::never}};

    // One line a paragraph: the program wraps it to the terminal it is shown on.
    constexpr const char *help_text =
        "usage: ithkuil-lookup-gloss [OPTIONS] [TEXT...]\n"
        "\n"
        "Splits New Ithkuil words and sentences into their slots and glosses them, with the meanings of "
        "their roots and affixes from the lexicon files roots.csv and affixes_standard.csv.\n"
        "\n"
        "Options:\n"
        "  --format text|gloss|json   Describe each word slot by slot (text), write WORD<TAB>GLOSS a "
        "line (gloss), or one JSON object a word (json); text unless given\n"
        "  --full                     Full glosses in place of the short ones\n"
        "  --lexicon DIR              Read roots.csv and affixes_standard.csv from DIR\n"
        "  --color auto|always|never  Bold words and root meanings on a terminal, always or never (auto)\n"
        "  --help                     Print this help and exit\n"
        "  --version                  Print the version and exit\n"
        "\n"
        "Each TEXT is a text of its own: a word, or a sentence in quotes, cut into words at white space "
        "and punctuation. Without a TEXT the standard input is read, each line a text, glossed as it "
        "arrives. Every word after \"--\" is a text.\n"
        "\n"
        "Without --lexicon the files are read from the working folder if it holds roots.csv, else from "
        "$XDG_DATA_HOME/ithkuil-lookup (where XDG_DATA_HOME is an absolute path, else "
        "~/.local/share/ithkuil-lookup) if that does, else from the installed sample lexicon.\n"
        "\n"
        "Exit status: 0 when every word was read, 1 when some word could not be (its line says why), 2 on "
        "an error.\n";

    // Searches the pairs in order and returns a pointer to the matching value inside the table, or
    // nullptr when no name matches; the tables live for the whole program, so the pointer stays
    // good.
    template <typename value>
    const value *chosen(const std::vector<std::pair<std::string_view, value>> &choices, std::string_view name)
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
        if (option == "--format")
            return "a format (text, gloss, json)";
        // Any other option gets the color text; only "--lexicon", "--format" and "--color" ever
        // reach here.
        return "a color choice (auto, always, never)";
    }

    // A usage error carries no request and no print text, and its usage flag asks the caller to
    // follow the line with the usage line.
    parsed_arguments usage_error(std::string line)
    {
        parsed_arguments parsed;
        parsed.error = std::move(line);
        parsed.usage = true;
        return parsed;
    }

} // namespace

parsed_arguments parse_arguments(std::span<const std::string> arguments)
{
    gloss_request request;
    bool options_ended = false;
    // Options may come anywhere among the texts; a later option of the same name overwrites the
    // earlier value, so "--format json --format gloss" ends with gloss.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &word = arguments[i];
        // A word that starts with a single "-", or is only "-", goes to the texts like any other
        // word.
        if (options_ended || !word.starts_with("--")) {
            request.texts.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        // The split is at the first "=": "--format=json" gives the name "--format" and the value
        // "json", and "--full=1" is refused because the name alone is checked.
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const bool takes_value = name == "--lexicon" || name == "--format" || name == "--color";
        if (!takes_value) {
            if (name != "--full" && name != "--help" && name != "--version")
                return usage_error("unknown option " + name);
            if (equals != std::string::npos)
                return usage_error(name + " takes no value");
            if (name == "--full") {
                request.full = true;
                continue;
            }
            // The first "--help" or "--version" ends the reading at once: "--help --bogus" prints
            // the help, but "--bogus --help" is an error because the bad option comes first.
            parsed_arguments parsed;
            parsed.print = name == "--help" ? std::string(help_text)
                                            : std::string(program_name) + " " + LOOKUP_VERSION + "\n";
            return parsed;
        }
        std::string value;
        // After "=" the value may be empty; without "=" the next argument is taken whole, even
        // when it starts with "--", so "--lexicon --full" names the folder "--full".
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return usage_error(name + " needs " + what_it_needs(name));
        }
        if (name == "--lexicon") {
            // An empty value reaches this check only through "--lexicon=" or an empty next
            // argument.
            if (value.empty())
                return usage_error("--lexicon needs a folder");
            request.lexicon_folder = value;
        } else if (name == "--format") {
            // An empty or unknown value fails here: "--format xml" gives "xml is not a format
            // (text, gloss, json)".
            const gloss_format *format = chosen(formats, value);
            if (!format)
                return usage_error(value + " is not " + what_it_needs(name));
            request.format = *format;
        } else {
            const color_choice *color = chosen(colors, value);
            if (!color)
                return usage_error(value + " is not " + what_it_needs(name));
            request.color = *color;
        }
    }
    // With no texts, the request's texts list stays empty, which the caller reads as a request to
    // read the standard input.
    parsed_arguments parsed;
    parsed.request = std::move(request);
    return parsed;
}

} // namespace gloss_tool
