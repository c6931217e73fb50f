// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/results_model.h"

#include <utility>

namespace ui {

void results_model::show_rows(lexicon::table_view result)
{
    beginResetModel();
    view = std::move(result);
    column_names.clear();
    column_names.reserve(static_cast<qsizetype>(view.columns.size()));
    for (const std::string &name : view.columns)
        column_names.push_back(QString::fromStdString(name));
    endResetModel();
}

void results_model::clear_rows()
{
    beginResetModel();
    // The columns stay: a table that has shown a result keeps its headings until the next one.
    view.rows.clear();
    endResetModel();
}

int results_model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(view.rows.size());
}

int results_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(column_names.size());
}

QVariant results_model::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::string_view text = lexicon::cell_text(
        view, static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant results_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || orientation != Qt::Horizontal || section < 0
        || section >= column_names.size())
        return {};
    return column_names[section];
}

} // namespace ui
