// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/startup.h"

#include "lexicon/search/search.h"
#include "ui/message_boxes.h"

#include <exception>
#include <iostream>
#include <utility>

namespace ui {

std::future<lexicon::load_result> start_loading(std::filesystem::path folder)
{
    // The lambda owns its own copy of folder, so the caller's path need not outlive the read.
    return std::async(std::launch::async | std::launch::deferred, [folder = std::move(folder)] {
        // Only the columns a search compares are lowercased: the others would be copies never read.
        return lexicon::load_lexicon(folder, true, lexicon::may_be_searched);
    });
}

start_result finish_loading(std::future<lexicon::load_result> &loading)
{
    lexicon::load_result loaded;
    try {
        // get() rethrows anything the load threw and leaves the future invalid, so each future can
        // be finished only once.
        loaded = loading.get();
    } catch (const std::exception &error) {
        std::cerr << error.what() << std::endl;
        return {std::nullopt, exit_lexicon_unreadable};
    }
    // Set tables mean success, and the failure fields are not read.
    if (loaded.tables)
        return {std::move(loaded.tables), 0};
    if (loaded.failure.missing_file) {
        show_message(nullptr, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("roots.csv or affixes_standard.csv not found in this folder."));
    }
    std::cerr << loaded.failure.message << std::endl;
    // Example: a missing roots.csv gives status 2 after the box; any other failed read gives 1
    // with no box.
    return {std::nullopt, loaded.failure.missing_file ? exit_lexicon_missing : exit_lexicon_unreadable};
}

} // namespace ui
