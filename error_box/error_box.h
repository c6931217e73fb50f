// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QMessageBox>

#include <memory>

namespace error_box {

/// The most of the error stream a box shows: its end, where the reason for failing is.
inline constexpr qsizetype max_shown_bytes = 8 * 1024;

/// The box for a program that ended with a failure, showing stream_tail (the last lines of its error
/// stream, UTF-8) as plain text.
std::unique_ptr<QMessageBox> make_error_box(const QByteArray &stream_tail);

} // namespace error_box
