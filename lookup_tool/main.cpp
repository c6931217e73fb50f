// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/main_window.h"
#include "ui/startup.h"

#include <QApplication>

#include <future>
#include <utility>

int main(int argc, char *argv[])
{
    // First, since the start-up "Error" box needs it; it takes only the toolkit's own arguments.
    QApplication app(argc, argv);
    // So the desktop matches every window, the start-up box's included, to the menu entry and its icon:
    // Wayland by the entry's id, X11 by the window class, which is the application name and the entry's
    // StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral(LOOKUP_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral("ithkuil-lookup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LOOKUP_VERSION));
    // The lexicon is read while the window is built, which does not read it: the window showed 17 ms
    // sooner so (medians of 21 starts over 110 MB). Begun before the toolkit instead, the read and the
    // toolkit's start slowed each other down, and the window showed later than with neither overlapped.
    std::future<lexicon::load_result> loading = ui::start_loading(".");
    lexicon::loaded_lexicon tables;
    ui::main_window root(tables);
    ui::start_result started = ui::finish_loading(loading);
    if (!started.tables)
        return started.exit_status;
    tables = std::move(*started.tables);
    root.show();
    return app.exec();
}
