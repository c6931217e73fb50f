// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>

class QScrollArea;

namespace ui {

// "Entry Details": every field of one result row under its column name. It keeps its own copies of the
// texts, so later searches leave it alone; it is a top-level window owned by the main window and closes
// with it.
class details_window : public QWidget
{
    Q_OBJECT

public:
    // Pairs names with texts up to the shorter of the two lists.
    details_window(QWidget *owner, const QStringList &names, const QStringList &texts);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *fields;
    QScrollArea *scroll = nullptr; ///< only when the fields need more height than the screen has
};

} // namespace ui
