// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_tool/line_batches.h"

#include <algorithm>
#include <atomic>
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
    // Pieces of about piece_bytes, each ending at a line's end, taken in turn by whichever member is
    // free, so that a member that the system holds back leaves its share to the others.
    constexpr std::size_t piece_bytes = 4096;
    std::vector<std::string_view> &pieces = team.pieces;
    pieces.clear();
    for (std::string_view rest = lines; !rest.empty();) {
        const std::size_t cut = rest.find('\n', std::min(rest.size(), piece_bytes));
        const std::size_t end = cut == std::string_view::npos ? rest.size() : cut + 1;
        pieces.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    if (team.outputs.size() < pieces.size())
        team.outputs.resize(pieces.size());
    std::atomic<std::size_t> next {0};
    const auto work = [&](glosser &member) {
        for (std::size_t i; (i = next.fetch_add(1)) < pieces.size();) {
            team.outputs[i].clear();
            gloss_each(member, pieces[i], team.outputs[i]);
        }
    };
    std::vector<std::thread> threads;
    const std::size_t helpers = std::min(parts, pieces.size()) - 1;
    for (std::size_t i = 1; i <= helpers; ++i)
        threads.emplace_back([&work, &team, i] {
            work(team.members[i]);
        });
    work(first);
    for (std::thread &thread : threads)
        thread.join();
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out += team.outputs[i];
    bool some_unread = false;
    for (const glosser &member : team.members)
        some_unread = some_unread || member.some_unread;
    return some_unread;
}

} // namespace gloss_tool
