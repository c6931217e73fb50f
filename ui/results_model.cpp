// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/results_model.h"

#include "lexicon/base/unicode_text.h"
#include "lexicon/search/search.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace ui {

namespace {

    // At most `limit` code points of a UTF-8 text, ended by "…" when cut.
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

    // A tooltip that shows `text` as it is, never read as markup, wrapped, and cut to tooltip_prefix; from
    // a little before byte `around` when that is given, after a "…".
    QString plain_tooltip(std::string_view text, std::size_t around = 0)
    {
        QString lead;
        if (around > 0) {
            std::size_t from = std::min(around, text.size());
            for (qsizetype back = 0; back < tooltip_context && from > 0; ++back) {
                --from;
                while (from > 0 && lexicon::is_utf8_continuation(text[from]))
                    --from;
            }
            if (from > 0)
                lead = QChar(0x2026);
            text.remove_prefix(from);
        }
        // Qt reads a tooltip that looks like markup as markup, and wraps only rich text: so it gets rich text
        // always, the cell's text escaped, its line breaks kept.
        return QStringLiteral("<p style=\"white-space:pre-wrap\">")
            + (lead + text_start(text, tooltip_prefix)).toHtmlEscaped() + QStringLiteral("</p>");
    }

    // A cell longer than this is matched once per result when it is painted, not at every paint: past
    // the cut, the search for a match further on may read all of it.
    constexpr std::size_t long_cell_bytes = 64 * 1024;

    // How many matched parts the accessible description names, each cut to a few words.
    constexpr std::size_t described_matches = 5;
    constexpr qsizetype described_length = 40;

    // How much of the query a heading's tooltip quotes, in code points.
    constexpr qsizetype quoted_query = 60;

} // namespace

search_marks marks_for(const lexicon::search_result &result, const std::string &query)
{
    search_marks marks {query, result.as_form, {}};
    for (const std::size_t column : result.searched)
        marks.searched.push_back(result.found.columns[column]);
    return marks;
}

void results_model::show_rows(lexicon::table_view result, search_marks marks)
{
    beginResetModel();
    view = std::move(result);
    column_names.clear();
    column_names.reserve(static_cast<qsizetype>(view.columns.size()));
    for (const std::string &name : view.columns)
        column_names.push_back(QString::fromStdString(name));
    current_marks = std::move(marks);
    mark_columns();
    endResetModel();
}

void results_model::clear_rows()
{
    beginResetModel();
    // The columns stay: a table that has shown a result keeps its headings until the next one.
    view.rows.clear();
    current_marks = {};
    mark_columns();
    endResetModel();
}

void results_model::show_marks(search_marks marks)
{
    current_marks = std::move(marks);
    mark_columns();
    if (!column_names.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(column_names.size()) - 1);
}

void results_model::mark_columns()
{
    finder.reset();
    long_cells.clear();
    searched.assign(static_cast<std::size_t>(column_names.size()), 0);
    if (current_marks.query.empty())
        return;
    // By name: after a search with no rows the headings shown are an earlier result's. A set, since a
    // table may have a hundred thousand columns, all searched.
    const std::unordered_set<std::string_view> names(
        current_marks.searched.begin(), current_marks.searched.end());
    for (std::size_t column = 0; column < searched.size(); ++column) {
        const std::string name = column < view.columns.size()
            ? view.columns[column]
            : column_names[static_cast<qsizetype>(column)].toStdString();
        searched[column] = names.contains(name);
    }
}

bool results_model::is_searched(int column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < searched.size() && searched[column];
}

std::string_view results_model::cell_text(int row, int column) const
{
    return lexicon::cell_text(view, static_cast<std::size_t>(row), static_cast<std::size_t>(column));
}

std::string_view results_model::compared_text(int row, int column) const
{
    return lexicon::lowercased_text(view, static_cast<std::size_t>(row), static_cast<std::size_t>(column));
}

lexicon::found_spans results_model::cell_matches(int row, int column, std::size_t limit) const
{
    if (!is_searched(column) || row < 0 || static_cast<std::size_t>(row) >= view.rows.size())
        return {};
    const std::string_view original = cell_text(row, column);
    const std::string_view compared = compared_text(row, column);
    const bool long_cell = compared.size() > long_cell_bytes;
    const std::uint64_t key = static_cast<std::uint64_t>(row) << 32 | static_cast<std::uint32_t>(column);
    if (long_cell) {
        const auto known = long_cells.find(key);
        if (known != long_cells.end() && known->second.first == limit)
            return known->second.second;
    }
    if (!finder) {
        try {
            finder = lexicon::make_span_finder(current_marks.query);
        } catch (const lexicon::search_error &) {
            // The search compiled this very query; were it to fail now, the cells go unmarked.
            return {};
        }
    }
    lexicon::found_spans found =
        lexicon::match_spans(*finder, original, compared, lexicon::compared_form::lowercase, limit);
    if (long_cell)
        long_cells.insert_or_assign(key, std::make_pair(limit, found));
    return found;
}

QString results_model::cell_tooltip_around(int row, int column, std::size_t around) const
{
    return plain_tooltip(cell_text(row, column), around);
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
    case Qt::AccessibleDescriptionRole: {
        // What a screen reader can add to the cell's text: the parts that the query matched.
        if (!is_searched(index.column()))
            return {};
        const std::string_view whole = text();
        const lexicon::found_spans found = cell_matches(index.row(), index.column());
        QStringList parts;
        for (std::size_t i = 0; i < std::min(found.spans.size(), described_matches); ++i) {
            const lexicon::text_span &span = found.spans[i];
            parts.push_back(text_start(whole.substr(span.begin, span.end - span.begin), described_length));
        }
        if (parts.isEmpty())
            return {};
        return QStringLiteral("matched: ") + parts.join(QStringLiteral(", "));
    }
    case Qt::AccessibleTextRole:
    case full_text_role: {
        const std::string_view whole = text();
        return QString::fromUtf8(whole.data(), static_cast<qsizetype>(whole.size()));
    }
    default:
        return {};
    }
}

void results_model::multiData(const QModelIndex &index, QModelRoleDataSpan role_data) const
{
    // The delegate asks for seven roles of every cell it paints, where the model has only the text: the
    // others are answered here, without a call and a check of the index each.
    for (QModelRoleData &wanted : role_data) {
        switch (wanted.role()) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
        case Qt::AccessibleTextRole:
        case full_text_role:
            wanted.setData(data(index, wanted.role()));
            break;
        default:
            wanted.clearData();
        }
    }
}

QVariant results_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= column_names.size())
        return {};
    if (role == Qt::DisplayRole)
        return column_names[section];
    if (role == searched_role)
        return is_searched(section);
    if (role == Qt::ToolTipRole) {
        // The whole name, and how the last search read its query here.
        QString tip = column_names[section];
        if (!current_marks.query.empty()) {
            const QString query = QStringLiteral("\u201C") + text_start(current_marks.query, quoted_query)
                + QStringLiteral("\u201D");
            const QString reading =
                current_marks.as_form ? QStringLiteral("a form") : QStringLiteral("a meaning");
            tip += QLatin1Char('\n')
                + (is_searched(section)
                        ? QStringLiteral("Searched for %1 as %2").arg(query, reading)
                        : QStringLiteral("Not searched: %1 is read as %2").arg(query, reading));
        }
        const QByteArray text = tip.toUtf8();
        return plain_tooltip({text.constData(), static_cast<std::size_t>(text.size())});
    }
    return {};
}

} // namespace ui
