// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/table.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace ui {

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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    lexicon::table_view view;
    QStringList column_names;
};

} // namespace ui
