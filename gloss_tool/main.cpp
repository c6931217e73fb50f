// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_tool/arguments.h"
#include "gloss_tool/input_lines.h"
#include "gloss_tool/line_batches.h"
#include "gloss_tool/word_output.h"
#include "lexicon/reading/load.h"
#include "lexicon/words/gloss.h"
#include "search_tool/help_text.h"
#include "search_tool/lexicon_folder.h"
#include "search_tool/output.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace gloss_tool;

namespace {

// Exit statuses, as the search program's.
constexpr int read_status = 0;
constexpr int unread_status = 1;
constexpr int error_status = 2;

int fail(const std::string &line, bool with_usage = false)
{
    std::cerr << program_name << ": " << line << '\n';
    if (with_usage)
        std::cerr << usage_line << '\n';
    return error_status;
}

int cannot_write()
{
    return fail(std::string("cannot write the output: ") + std::strerror(errno));
}

// Writes text, through the pager where it is longer than the terminal's screen.
bool write_paged(const std::string &text, const std::optional<search_tool::terminal_size> &terminal)
{
    std::optional<std::string> pager;
    if (terminal && search_tool::screen_rows(text, terminal->columns) >= terminal->rows)
        pager = search_tool::pager_command(std::getenv("PAGER"));
    return search_tool::write_output(text, pager);
}

int run(const std::vector<std::string> &arguments)
{
    const parsed_arguments parsed = parse_arguments(arguments);
    const std::optional<search_tool::terminal_size> terminal = search_tool::output_terminal();
    if (!parsed.print.empty())
        return write_paged(search_tool::wrap_help(parsed.print, terminal ? terminal->columns : 80), terminal)
            ? read_status
            : cannot_write();
    if (!parsed.request)
        return fail(parsed.error, parsed.usage);
    const gloss_request &request = *parsed.request;

    if (request.lexicon_folder)
        if (const std::optional<std::string> fault = search_tool::given_folder_fault(*request.lexicon_folder))
            return fail(*fault);
    const search_tool::folder_choice choice =
        search_tool::choose_lexicon_folder(request.lexicon_folder, search_tool::this_process_places());
    if (!choice.folder)
        return fail(search_tool::no_lexicon_line(choice));
    // The parser builds its tables on first use, meanwhile the lexicon loads.
    std::thread warm_up([] {
        lexicon::words::parsed_word word;
        lexicon::words::parse_word("malëuţřait", word);
    });
    // The glosser looks cells up by row and never searches them: nothing is lowercased.
    lexicon::load_result loaded = lexicon::load_lexicon(*choice.folder, false);
    warm_up.join();
    if (!loaded.tables) {
        if (loaded.failure.missing_file)
            return fail(search_tool::missing_file_line(*choice.folder));
        return fail(loaded.failure.message);
    }
    const lexicon::words::word_lexicon lexicon =
        lexicon::words::index_lexicon(loaded.tables->roots_df, loaded.tables->affixes_df);

    glosser g;
    g.lexicon = &lexicon;
    g.style.format = request.format;
    g.style.full = request.full;
    g.style.terminal = terminal.has_value();
    g.style.width = terminal && request.format == gloss_format::text ? terminal->columns : 0;
    g.style.escapes = request.format == gloss_format::text
        && search_tool::use_escapes(
            request.color, terminal.has_value(), std::getenv("NO_COLOR"), std::getenv("TERM"));

    std::string out;
    if (!request.texts.empty()) {
        for (const std::string &text : request.texts)
            gloss_text(g, text, out);
        if (!write_paged(out, terminal))
            return cannot_write();
        return g.some_unread ? unread_status : read_status;
    }
    // The standard input is answered as it arrives, a block read at a time (a line, where lines come
    // one by one through a pipe), and never held whole, nor paged.
    // A large block's lines are glossed on several threads, the words of each line apart from the
    // others' as they are.
    const std::size_t cores = std::thread::hardware_concurrency();
    glosser_team team;
    prepare_team(team, g, std::clamp<std::size_t>(cores, 1, 8) - 1);
    std::string lines;
    bool written = true;
    bool some_unread = false;
    const bool read = read_lines(
        STDIN_FILENO,
        [&](std::string_view line) {
            lines.append(line);
            lines += '\n';
        },
        [&] {
            some_unread = gloss_lines(team, lines, out) || some_unread;
            lines.clear();
            written = out.empty() || search_tool::write_output(out, std::nullopt);
            out.clear();
            return written;
        });
    if (!written)
        return cannot_write();
    if (!read)
        return fail(std::string("cannot read the standard input: ") + std::strerror(errno));
    return some_unread ? unread_status : read_status;
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception &error) {
        return fail(error.what());
    }
}
