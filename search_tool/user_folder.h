// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace search_tool {

/// The user's lexicon folder, by the rule that the launcher and the lexicon command follow too (the XDG
/// rule: a relative XDG_DATA_HOME is ignored), or none where the environment gives no absolute path.
/// Takes the two variables' values, none where one is unset.
///
/// | XDG_DATA_HOME | HOME      | folder                               |
/// |---------------|-----------|--------------------------------------|
/// | /data         | any       | /data/ithkuil-lookup                 |
/// | unset, "", x  | /home/me  | /home/me/.local/share/ithkuil-lookup |
/// | unset, "", x  | unset, me | none                                 |
std::optional<std::filesystem::path> user_lexicon_folder(
    const std::optional<std::string> &xdg_data_home, const std::optional<std::string> &home);

} // namespace search_tool
