// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QFile>
#include <QMessageBox>

// Shows what the launcher gives on standard input: the last lines that lookup_tool wrote to its error
// stream before it failed. Started from the menu, those lines would otherwise reach no one.
namespace {

// The launcher bounds the lines already; this bounds the box however it is started.
constexpr qint64 max_shown_bytes = 8 * 1024;

QString read_error_lines()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    QByteArray text = input.readAll();
    if (text.size() > max_shown_bytes)
        text = "…" + text.right(max_shown_bytes);
    return QString::fromUtf8(text).trimmed();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ithkuil_lookup.IthkuilLookup"));
    QCoreApplication::setApplicationName(QStringLiteral("ithkuil-lookup"));
    const QString lines = read_error_lines();

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
        QStringLiteral("Ithkuil Lookup ended with an error.\n\n")
            + (lines.isEmpty() ? QStringLiteral("It wrote no message.") : lines),
        QMessageBox::Ok);
    // Lexicon text can look like markup; it must be shown as written. (The informative text would be
    // read as rich text whatever the box's format, so everything goes in the main text.)
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 0;
}
