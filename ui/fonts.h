// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace ui {

// "Segoe UI" where it is installed; otherwise families that together have every character the lexicon
// uses (č š ž ř ţ ḑ ļ ň ç ẓ, ’, ↔ ⬌, 𝕖, sub- and superscripts, music signs, emoji), so that none of them
// is drawn as a box.
QFont lookup_font(int point_size, bool bold = false);

} // namespace ui
