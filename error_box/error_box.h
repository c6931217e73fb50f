// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QMessageBox>

#include <memory>

namespace error_box {

/// The most of each part of the error stream a box shows: its end, where the reason for failing is.
inline constexpr qsizetype max_shown_bytes = 8 * 1024;

/// The box for a program that ended with a failure, as plain text: its own last lines (own_lines,
/// UTF-8) first, then the toolkit's (toolkit_lines), apart under a heading of their own. After
/// "Ithkuil Lookup ended with an error." and a blank line, the box says:
///
/// | own_lines | toolkit_lines | text                                                                    |
/// |-----------|---------------|-------------------------------------------------------------------------|
/// | "a: x"    | ""            | "a: x"                                                                  |
/// | "a: x"    | "b: y"        | "a: x", blank line, "Messages from the toolkit (Qt):", "b: y"           |
/// | ""        | "b: y"        | "It wrote no message of its own.", blank line, the same heading, "b: y" |
/// | ""        | ""            | "It wrote no message."                                                  |
std::unique_ptr<QMessageBox> make_error_box(
    const QByteArray &own_lines, const QByteArray &toolkit_lines = {});

} // namespace error_box
