// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_tool/line_batches.h"

#include <thread>

namespace gloss_tool {

namespace {

    // Glosses each line of lines in turn.
    void gloss_each(glosser &g, std::string_view lines, std::string &out)
    {
        while (!lines.empty()) {
            const std::size_t end = lines.find('\n');
            const std::size_t length = end == std::string_view::npos ? lines.size() : end;
            gloss_text(g, lines.substr(0, length), out);
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        }
    }

} // namespace

glosser_team make_team(const glosser &g, std::size_t helpers)
{
    glosser_team team;
    team.members.push_back(g);
    for (std::size_t i = 0; i < helpers; ++i)
        team.members.push_back(g);
    team.outputs.resize(team.members.size());
    return team;
}

bool gloss_lines(glosser_team &team, std::string_view lines, std::string &out)
{
    glosser &first = team.members.front();
    const std::size_t parts = team.members.size();
    if (parts == 1 || lines.size() < parallel_batch || first.style.format == gloss_format::text) {
        gloss_each(first, lines, out);
        return first.some_unread;
    }
    // Parts of about the same size, each ending at a line's end.
    std::vector<std::string_view> pieces;
    std::string_view rest = lines;
    for (std::size_t i = 0; i < parts && !rest.empty(); ++i) {
        std::size_t end = rest.size();
        if (i + 1 < parts) {
            const std::size_t cut = rest.find('\n', std::min(rest.size(), lines.size() / parts));
            end = cut == std::string_view::npos ? rest.size() : cut + 1;
        }
        pieces.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        team.outputs[i].clear();
        threads.emplace_back([&team, &pieces, i] {
            gloss_each(team.members[i], pieces[i], team.outputs[i]);
        });
    }
    gloss_each(first, pieces[0], out);
    bool some_unread = first.some_unread;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        threads[i - 1].join();
        out += team.outputs[i];
        some_unread = some_unread || team.members[i].some_unread;
    }
    return some_unread;
}

} // namespace gloss_tool
