// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "error_box/error_box.h"

#include <QApplication>
#include <QFile>

// Shows what the launcher gives: on standard input, the last lines that lookup_tool itself wrote to its
// error stream before it failed; in the file named by the one argument, if any, the last lines the
// toolkit wrote there. Started from the menu, those lines would otherwise reach no one.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(LOOKUP_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral("ithkuil-lookup"));
    QFile input;
    QByteArray own_lines;
    if (input.open(stdin, QIODevice::ReadOnly))
        own_lines = input.readAll();
    QByteArray toolkit_lines;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        QFile toolkit_file(arguments[1]);
        if (toolkit_file.open(QIODevice::ReadOnly))
            toolkit_lines = toolkit_file.readAll();
    }
    error_box::make_error_box(own_lines, toolkit_lines)->exec();
    return 0;
}
