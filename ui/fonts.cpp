// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QStringList>

namespace ui {

QFont lookup_font(int point_size, bool bold)
{
    QFont font;
    // Qt tries the families in order; the setup script installs DejaVu Sans, and Noto Sans covers the same
    // letters on systems that ship it instead.
    font.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")});
    font.setPointSize(point_size);
    font.setBold(bold);
    return font;
}

} // namespace ui
