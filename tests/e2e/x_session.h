// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A private Xvfb display for the end-to-end tests: the programs under test open real X windows on it,
// which the tests find and close with xdotool as a user would.
struct x_session
{
    QProcess xvfb;
    QTemporaryDir runtime_dir;
    QProcessEnvironment environment; ///< for the programs under test: DISPLAY, the xcb platform
};

/// Starts the server; fails the current test when it cannot.
void start_x_session(x_session &session);

void stop_x_session(x_session &session);

/// The visible windows whose title matches title_pattern (a regular expression).
QStringList x_windows(const x_session &session, const QString &title_pattern);

/// Waits up to 30 s for such a window into found; fails the current test at once if process ends.
void wait_for_window(
    const x_session &session, const QString &title_pattern, QProcess &process, QStringList &found);

/// Gives the window the focus and presses Return in it, as a user closing a box would.
void press_return(const x_session &session, const QString &window);

/// Gives the window the focus and presses keys in it, one after another (xdotool's key names: "Tab",
/// "parenleft", "space").
void press_keys(const x_session &session, const QString &window, const QStringList &keys);

/// The text of a message box, as a user who selects it all and copies it gets it: a click into the text,
/// select all, copy, then what the clipboard holds (empty when nothing could be copied).
QString copy_box_text(const x_session &session, const QString &window);
