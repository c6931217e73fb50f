// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QStringList>

namespace ui {

QFont lookup_font(int point_size, bool bold)
{
    QFont font;
    // Qt takes each character from the first family that has it. The setup script installs DejaVu Sans
    // (the letters, arrows, sub- and superscripts, double-struck letters) and Debian's Noto fonts: Noto
    // Sans where DejaVu is missing, Symbols2 and Music for the signs DejaVu lacks, and Color Emoji.
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
        QStringLiteral("Noto Sans Symbols2"), QStringLiteral("Noto Music"),
        QStringLiteral("Noto Color Emoji")});
    font.setPointSize(point_size);
    font.setBold(bold);
    return font;
}

} // namespace ui
