// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "gloss_tool/word_output.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gloss_tool {

/// The glossers of a run that reads many lines at once: the first glosses alone, the others (copies of
/// its settings, each with buffers of its own) help it with a large batch, each on a thread that waits
/// for the next batch once it has done its share of one, and ends with the team.
struct glosser_team
{
    std::vector<glosser> members; ///< at least one
    std::vector<std::string_view> pieces; ///< a batch's runs of lines, each glossed by one member
    std::vector<std::string> outputs; ///< each piece's output, until they are put together in order
    std::atomic<std::size_t> next_piece {0};
    std::mutex mutex;
    std::condition_variable_any batch_ready;
    std::condition_variable_any batch_done;
    std::uint64_t batch = 0; ///< counts the batches handed to the helpers
    std::size_t helpers_busy = 0;
    std::vector<std::jthread> helpers; ///< last, so that they end before what they use goes
};

/// Makes team a team of one glosser, g, and up to helpers more like it, their threads started on the
/// first large batch.
void prepare_team(glosser_team &team, const glosser &g, std::size_t helpers);

/// Glosses lines (texts each ended by a line feed) into out, in order, as gloss_text does them one by
/// one. A batch of at least parallel_batch bytes, in the gloss and json formats, whose words are glossed
/// apart from each other, is cut at line ends into pieces of a few kilobytes that the members, each on a
/// thread of its own, take in turn. Returns whether some word of the run so far could not be read. (The text
/// format's blank lines between blocks depend on the words before: it is always glossed in order.)
///
/// | lines                        | out                                           |
/// |------------------------------|-----------------------------------------------|
/// | "lada\nalḑ\n", gloss         | "lada\tS1-…\nalḑ\t…\n"                          |
/// | 200 KB of lines, json        | the same objects, in the same order, as alone |
bool gloss_lines(glosser_team &team, std::string_view lines, std::string &out);

inline constexpr std::size_t parallel_batch = 32 * 1024;

} // namespace gloss_tool
