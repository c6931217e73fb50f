// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexicon {

/// A file that cannot be read or parsed. what() is one line for the standard error stream, naming the
/// file, the line where there is one, and the fault: "roots.csv:17: unterminated quoted field (opened
/// on line 12)".
struct csv_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Throws csv_error "name: what".
[[noreturn]] void throw_csv_error(std::string_view name, const std::string &what);

/// Throws csv_error "name:line: what".
[[noreturn]] void throw_csv_error(std::string_view name, std::size_t line, const std::string &what);

} // namespace lexicon
