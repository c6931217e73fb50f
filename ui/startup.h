// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/reading/load.h"

#include <filesystem>
#include <future>
#include <optional>

namespace ui {

/// Exit statuses of a start that fails. The launcher tells them apart: after a missing file the user
/// has seen the "Error" box already, after any other failure only the standard error stream knows.
inline constexpr int exit_lexicon_unreadable = 1;
inline constexpr int exit_lexicon_missing = 2;

struct start_result
{
    std::optional<lexicon::loaded_lexicon> tables; ///< set on success
    int exit_status = 0; ///< what the program should end with when tables is empty
};

// Starts reading the lexicon from folder on a thread of its own (or, where no thread can be had, when
// it is waited for), so that the toolkit can start and the window be built meanwhile. Nothing is shown
// or printed until finish_loading.
std::future<lexicon::load_result> start_loading(std::filesystem::path folder);

// Waits for the read and reports how it ended, before any window is shown. A missing lexicon file is
// shown in the "Error" box (no window behind it) and then named on the standard error stream; any
// other failure is one line on the standard error stream and no box. Needs a QApplication for the box.
start_result finish_loading(std::future<lexicon::load_result> &loading);

} // namespace ui
