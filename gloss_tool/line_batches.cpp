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

    // Glosses the batch's pieces that no other member has taken, each into its own output.
    void take_pieces(glosser_team &team, glosser &member)
    {
        for (std::size_t i; (i = team.next_piece.fetch_add(1)) < team.pieces.size();) {
            team.outputs[i].clear();
            gloss_each(member, team.pieces[i], team.outputs[i]);
        }
    }

    // A helper's thread: a share of each batch, until the team ends.
    void help(glosser_team &team, glosser &member, std::stop_token stop)
    {
        std::uint64_t done = 0;
        for (;;) {
            {
                std::unique_lock lock(team.mutex);
                if (!team.batch_ready.wait(lock, stop, [&] {
                        return team.batch != done;
                    }))
                    return;
                done = team.batch;
            }
            take_pieces(team, member);
            const std::lock_guard lock(team.mutex);
            if (--team.helpers_busy == 0)
                team.batch_done.notify_one();
        }
    }

} // namespace

void prepare_team(glosser_team &team, const glosser &g, std::size_t helpers)
{
    team.members.assign(helpers + 1, g);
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
    team.next_piece = 0;
    if (team.helpers.empty())
        for (std::size_t i = 1; i < parts; ++i)
            team.helpers.emplace_back([&team, i](std::stop_token stop) {
                help(team, team.members[i], stop);
            });
    {
        const std::lock_guard lock(team.mutex);
        team.helpers_busy = team.helpers.size();
        ++team.batch;
    }
    team.batch_ready.notify_all();
    take_pieces(team, first);
    {
        std::unique_lock lock(team.mutex);
        team.batch_done.wait(lock, [&team] {
            return team.helpers_busy == 0;
        });
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out += team.outputs[i];
    bool some_unread = false;
    for (const glosser &member : team.members)
        some_unread = some_unread || member.some_unread;
    return some_unread;
}

} // namespace gloss_tool
