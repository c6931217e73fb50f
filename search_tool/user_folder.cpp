// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "search_tool/user_folder.h"

namespace search_tool {

std::optional<std::filesystem::path> user_lexicon_folder(
    const std::optional<std::string> &xdg_data_home, const std::optional<std::string> &home)
{
    // XDG_DATA_HOME wins only when it holds an absolute path. A relative value is passed over just
    // as an unset one is, and HOME is then tried under the same rule.
    if (xdg_data_home && std::filesystem::path(*xdg_data_home).is_absolute())
        return std::filesystem::path(*xdg_data_home) / "ithkuil-lookup";
    if (home && std::filesystem::path(*home).is_absolute())
        return std::filesystem::path(*home) / ".local/share/ithkuil-lookup";
    return std::nullopt;
}

} // namespace search_tool
