// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace search_tool {

/// Terminal columns a code point takes, from ICU's Unicode data rather than the C library's wcwidth,
/// which predates most emoji.
///
/// | code point                          | columns |
/// |-------------------------------------|---------|
/// | "a", "ẓ", "’"                       | 1       |
/// | U+0301 (combining), U+200D, U+FE0F  | 0       |
/// | "中", U+1F426 (emoji), U+FF21       | 2       |
int terminal_columns(char32_t c);

/// The columns of a UTF-8 text, the sum of its code points' terminal_columns.
std::size_t terminal_width(std::string_view text);

} // namespace search_tool
