// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/main_window.h"
#include "ui/startup.h"

#include <QApplication>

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
    const ui::start_result started = ui::load_at_start(".");
    if (!started.tables)
        return started.exit_status;
    ui::main_window root(*started.tables);
    root.show();
    return app.exec();
}
