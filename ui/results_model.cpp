// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/results_model.h"

#include "lexicon/unicode_text.h"

#include <utility>

namespace ui {

QString text_start(std::string_view text, qsizetype limit)
{
    // Walks code points by their lead bytes; the reader has already checked that the text is UTF-8.
    std::size_t end = 0;
    qsizetype points = 0;
    while (end < text.size() && points < limit) {
        ++end;
        while (end < text.size() && lexicon::is_utf8_continuation(text[end]))
            ++end;
        ++points;
    }
    QString start = QString::fromUtf8(text.data(), static_cast<qsizetype>(end));
    if (end < text.size())
        start += QChar(0x2026);
    return start;
}

QString plain_tooltip(std::string_view text)
{
    // Qt reads a tooltip that looks like markup as markup, and wraps only rich text: so it gets rich text
    // always, the cell's text escaped, its line breaks kept.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">")
        + text_start(text, tooltip_prefix).toHtmlEscaped() + QStringLiteral("</p>");
}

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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto text = [&] {
        return lexicon::cell_text(
            view, static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
    };
    switch (role) {
    case Qt::DisplayRole:
        return text_start(text(), display_prefix);
    case Qt::ToolTipRole:
        return plain_tooltip(text());
    case Qt::AccessibleTextRole:
    case full_text_role: {
        const std::string_view whole = text();
        return QString::fromUtf8(whole.data(), static_cast<qsizetype>(whole.size()));
    }
    default:
        return {};
    }
}

QVariant results_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= column_names.size())
        return {};
    if (role == Qt::DisplayRole)
        return column_names[section];
    if (role == Qt::ToolTipRole) {
        const QByteArray name = column_names[section].toUtf8();
        return plain_tooltip({name.constData(), static_cast<std::size_t>(name.size())});
    }
    return {};
}

} // namespace ui
