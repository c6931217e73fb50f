// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "error_box/error_box.h"

namespace error_box {

namespace {

    // The end of lines, at most max_shown_bytes of it, cut at a character boundary.
    QString shown_text(const QByteArray &lines)
    {
        QByteArray shown = lines;
        if (shown.size() > max_shown_bytes) {
            shown = shown.right(max_shown_bytes);
            // Never start in the middle of a character.
            while (!shown.isEmpty() && (static_cast<unsigned char>(shown.front()) & 0xC0) == 0x80)
                shown.remove(0, 1);
            shown.prepend("…");
        }
        return QString::fromUtf8(shown).trimmed();
    }

} // namespace

std::unique_ptr<QMessageBox> make_error_box(const QByteArray &own_lines, const QByteArray &toolkit_lines)
{
    const QString own = shown_text(own_lines);
    const QString toolkit = shown_text(toolkit_lines);
    QString text = QStringLiteral("Ithkuil Lookup ended with an error.\n\n");
    if (!own.isEmpty())
        text += own;
    else if (toolkit.isEmpty())
        text += QStringLiteral("It wrote no message.");
    else
        text += QStringLiteral("It wrote no message of its own.");
    // The toolkit's warnings (a missing runtime folder, say) are seldom why the program failed: they
    // come after its own lines, and are named for what they are.
    if (!toolkit.isEmpty())
        text += QStringLiteral("\n\nMessages from the toolkit (Qt):\n") + toolkit;
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Critical, QStringLiteral("Ithkuil Lookup"), text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("launcher_error_box"));
    // Lexicon text can look like markup and must show as written. The informative text would be read
    // as rich text whatever the box's format, so everything goes in the main text.
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace error_box
