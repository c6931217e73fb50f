// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "main_window.h"
#include "startup.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    // First, since the start-up "Error" box needs it; it takes only the toolkit's own arguments.
    QApplication app(argc, argv);
    const std::optional<lexicon::lexicon_tables> tables = ui::load_at_start(".");
    if (!tables)
        return 1;
    ui::main_window root(*tables);
    root.show();
    return app.exec();
}
