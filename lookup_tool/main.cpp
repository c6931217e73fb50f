// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/main_window.h"
#include "ui/startup.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    // First, since the start-up "Error" box needs it; it takes only the toolkit's own arguments.
    QApplication app(argc, argv);
    // So the desktop matches every window, the start-up box's included, to the menu entry and its icon:
    // Wayland by the entry's id, X11 by the window class, which is the application name and the entry's
    // StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ithkuil_lookup.IthkuilLookup"));
    QCoreApplication::setApplicationName(QStringLiteral("ithkuil-lookup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LOOKUP_VERSION));
    const std::optional<lexicon::loaded_lexicon> tables = ui::load_at_start(".");
    if (!tables)
        return 1;
    ui::main_window root(*tables);
    root.show();
    return app.exec();
}
