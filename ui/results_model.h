// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/table.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <string_view>

namespace ui {

// The whole text of a cell. Qt::DisplayRole gives only its start (display_prefix), so that a cell of
// megabytes costs about as much to draw as a short one; the details window, the accessible text and
// copying read this role instead.
inline constexpr int full_text_role = Qt::UserRole + 1;

// How much of a cell the table draws: wider than any column on any screen, in code points.
inline constexpr qsizetype display_prefix = 500;

// How much of a text a tooltip shows, in code points.
inline constexpr qsizetype tooltip_prefix = 1000;

// At most `limit` code points of a UTF-8 text, ended by "…" when cut.
QString text_start(std::string_view text, qsizetype limit);

// A tooltip that shows `text` as it is, never read as markup, wrapped, and cut to tooltip_prefix.
QString plain_tooltip(std::string_view text);

// What the results table shows: the columns of the last result and its rows. Rows are indices into the
// loaded tables, which never change during the run, so a result of any size costs one index a row and
// cell texts are made only for the cells on screen.
class results_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Each is one model reset.
    void show_rows(lexicon::table_view result);
    void clear_rows();

    const QStringList &headings() const { return column_names; }

    const lexicon::table_view &result() const { return view; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    lexicon::table_view view;
    QStringList column_names;
};

} // namespace ui
