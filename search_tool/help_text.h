// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace search_tool {

/// The help text with each line longer than width columns broken at its spaces, its continuations
/// indented to where its description starts (or its text, where it has no description column).
///
/// | line (width 20)                      | wrapped                                 |
/// |--------------------------------------|-----------------------------------------|
/// | "  --forms   Search the forms only"  | "  --forms   Search\n            the forms\n..." |
/// | "Looks up roots and their meanings"  | "Looks up roots and\ntheir meanings"    |
std::string wrap_help(std::string_view help, std::size_t width);

} // namespace search_tool
