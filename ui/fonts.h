// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace ui {

// "Segoe UI" where it is installed; otherwise a family that has every letter the lexicon uses
// (č š ž ř ţ ḑ ļ ň ç ẓ, ’, ↔), so that none of them is drawn as a box.
QFont lookup_font(int point_size, bool bold = false);

} // namespace ui
