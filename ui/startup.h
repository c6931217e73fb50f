// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/load.h"

#include <filesystem>
#include <optional>

namespace ui {

// Start-up loading from folder, before any window exists. A missing lexicon file is shown in the
// "Error" box (no window behind it) and then named on the standard error stream; any other failure is
// one line on the standard error stream and no box. Either way the result is empty and the program
// should end with status 1. Needs a QApplication for the box.
std::optional<lexicon::loaded_lexicon> load_at_start(const std::filesystem::path &folder);

} // namespace ui
