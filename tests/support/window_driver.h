// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/reading/load.h"
#include "ui/main_window.h"

#include <QSize>
#include <QString>
#include <QTableView>

#include <memory>

// The window tests drive the main window as a person would, through the controls found by their object
// names.
namespace test_support {

/// Opens window on loaded (at size, when one is given), waits until it is the active window, and sets
/// table to its results table, with a QAbstractItemModelTester on the model.
void open_main_window(std::unique_ptr<ui::main_window> &window, QTableView *&table,
    const lexicon::loaded_lexicon &loaded, QSize size = {});

/// Picks category in the chooser with the keyboard, as a closed read-only chooser allows: Home, then
/// Down to the choice.
void pick_category(QWidget *window, const QString &category);

/// Types query into the emptied search field (a click, Ctrl+A, Delete, then one key a character, its
/// text as a keyboard layout or input method gives it: keyClicks takes Latin-1 only), picks category and
/// clicks Search.
void type_and_search(QWidget *window, const QString &query, const QString &category);

} // namespace test_support
