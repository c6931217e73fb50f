// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_window/gloss_window.h"
#include "ui/startup.h"

#include <QApplication>

#include <future>
#include <utility>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The desktop matches the windows to the gloss entry and its icon, as the lookup window's are.
    QGuiApplication::setDesktopFileName(QStringLiteral(GLOSS_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral("ithkuil-lookup-gloss-window"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LOOKUP_VERSION));
    // Read while the window is built, as the lookup window's start does.
    std::future<lexicon::load_result> loading = ui::start_loading(".");
    gloss_window::gloss_window window;
    ui::start_result started = ui::finish_loading(loading);
    if (!started.tables)
        return started.exit_status;
    const lexicon::loaded_lexicon tables = std::move(*started.tables);
    window.set_lexicon(tables);
    window.show();
    return app.exec();
}
