// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "error_box/error_box.h"

#include <QApplication>
#include <QFile>

// Shows what the launcher gives on standard input: the last lines that lookup_tool wrote to its error
// stream before it failed. Started from the menu, those lines would otherwise reach no one.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ithkuil_lookup.IthkuilLookup"));
    QCoreApplication::setApplicationName(QStringLiteral("ithkuil-lookup"));
    QFile input;
    QByteArray tail;
    if (input.open(stdin, QIODevice::ReadOnly))
        tail = input.readAll();
    error_box::make_error_box(tail)->exec();
    return 0;
}
