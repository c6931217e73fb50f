// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/headings.h"

#include "ui/results_model.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextLayout>

namespace ui {

namespace {

    QString heading_text(const QHeaderView &headings, int section)
    {
        return headings.model()->headerData(section, Qt::Horizontal).toString();
    }

} // namespace

QStringList wrap_heading(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    if (width <= 0)
        return lines;
    QString rest = text;
    while (lines.size() + 1 < heading_lines && metrics.horizontalAdvance(rest) > width) {
        // The longest start that fits and ends before a space; a first word too long for a line is cut.
        qsizetype space = rest.lastIndexOf(QLatin1Char(' '));
        while (space > 0 && metrics.horizontalAdvance(rest.left(space)) > width)
            space = rest.lastIndexOf(QLatin1Char(' '), space - 1);
        if (space <= 0)
            break;
        lines.push_back(rest.left(space));
        rest = rest.mid(space + 1);
    }
    lines.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
    return lines;
}

bool heading_is_cut(const QString &text, const QFontMetrics &metrics, int width)
{
    const QStringList lines = wrap_heading(text, metrics, width);
    return lines.isEmpty() || lines.join(QLatin1Char(' ')) != text;
}

void heading_style::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *heading = qstyleoption_cast<const QStyleOptionHeader *>(option);
    if (element == CE_HeaderSection && heading) {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The searched mark: a bar along the heading's foot, which leaves its text and font as they are.
        const auto *headings = qobject_cast<const QHeaderView *>(widget);
        if (headings && headings->model()
            && headings->model()->headerData(heading->section, Qt::Horizontal, searched_role).toBool()) {
            const QRect section = heading->rect;
            painter->fillRect(QRect(section.left(), section.bottom() + 1 - searched_mark_height,
                                  section.width(), searched_mark_height),
                heading->palette.color(QPalette::Highlight));
        }
        return;
    }
    if (element != CE_HeaderLabel || !heading) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QPair<QString, int> key(heading->text, heading->rect.width());
    auto known = wrapped.find(key);
    if (known == wrapped.end()) {
        if (wrapped.size() > 4096) // a table of thousands of columns; the next ones start afresh
            wrapped.clear();
        known = wrapped.insert(key, wrap_heading(heading->text, heading->fontMetrics, heading->rect.width()));
    }
    const QStringList lines = *known;
    if (lines.size() < 2) {
        QStyleOptionHeader one_line = *heading;
        one_line.text = lines.value(0);
        QProxyStyle::drawControl(element, &one_line, painter, widget);
        return;
    }
    painter->save();
    painter->setPen(heading->palette.color(QPalette::ButtonText));
    painter->drawText(heading->rect, static_cast<int>(heading->textAlignment), lines.join(QLatin1Char('\n')));
    painter->restore();
}

int heading_label_width(const QHeaderView &headings, int section)
{
    const int margin = headings.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &headings);
    return headings.sectionSize(section) - 2 * margin;
}

void fit_heading_height(QHeaderView &headings)
{
    const QFontMetrics metrics = headings.fontMetrics();
    bool wraps = false;
    for (int section = 0; section < headings.count() && !wraps; ++section) {
        // A label with no room shows nothing, and costs nothing to pass over: with thousands of columns
        // only those that the screen has room for are measured.
        const int width = heading_label_width(headings, section);
        if (width <= 0)
            continue;
        wraps = metrics.horizontalAdvance(heading_text(headings, section)) > width
            && wrap_heading(heading_text(headings, section), metrics, width).size() > 1;
    }
    // The table lays its headings out at least this high; 0 leaves them at their one-line size.
    headings.setMinimumHeight(wraps ? headings.sizeHint().height() + metrics.lineSpacing() : 0);
}

} // namespace ui
