// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "error_box/error_box.h"

namespace error_box {

std::unique_ptr<QMessageBox> make_error_box(const QByteArray &stream_tail)
{
    QByteArray shown = stream_tail;
    if (shown.size() > max_shown_bytes) {
        shown = shown.right(max_shown_bytes);
        // Never start in the middle of a character.
        while (!shown.isEmpty() && (static_cast<unsigned char>(shown.front()) & 0xC0) == 0x80)
            shown.remove(0, 1);
        shown.prepend("…");
    }
    const QString lines = QString::fromUtf8(shown).trimmed();
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Ithkuil Lookup"),
        QStringLiteral("Ithkuil Lookup ended with an error.\n\n")
            + (lines.isEmpty() ? QStringLiteral("It wrote no message.") : lines),
        QMessageBox::Ok);
    box->setObjectName(QStringLiteral("launcher_error_box"));
    // Lexicon text can look like markup and must show as written. The informative text would be read
    // as rich text whatever the box's format, so everything goes in the main text.
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace error_box
