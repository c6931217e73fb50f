// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace ui {

// A modal box with one button, owned by parent (none for the start-up box, which shows before any
// window exists). Returns when the user has closed it.
void show_message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

} // namespace ui
