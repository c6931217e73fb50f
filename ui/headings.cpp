// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/headings.h"

#include "ui/results_model.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

    QString heading_text(const QHeaderView &headings, int section)
    {
        return headings.model()->headerData(section, Qt::Horizontal).toString();
    }

} // namespace

QStringList wrap_heading(
    const QString &text, const QFontMetrics &metrics, int width, const QStringList &neighbours)
{
    QStringList lines;
    if (width <= 0)
        return lines;
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    // Whole words, as many to a line as fit; a word too wide for a line has one of its own.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<std::pair<qsizetype, qsizetype>> spans; // each line's first word and its end
    for (qsizetype word = 0; word < words.size(); ++word) {
        if (!spans.empty()) {
            const auto &[first, end] = spans.back();
            const QString joined = QStringList(words.mid(first, end - first + 1)).join(QLatin1Char(' '));
            if (metrics.horizontalAdvance(joined) <= width) {
                ++spans.back().second;
                continue;
            }
        }
        spans.emplace_back(word, word + 1);
    }
    const auto line_of = [&](qsizetype first, qsizetype end) {
        return words.mid(first, end - first).join(QLatin1Char(' '));
    };
    if (static_cast<int>(spans.size()) <= heading_lines) {
        for (const auto &[first, end] : spans)
            lines.push_back(line_of(first, end));
    } else {
        // Too many lines: the first and the last stay, and between them the words that set this heading
        // apart from the ones beside it.
        QStringList shared;
        for (const QString &neighbour : neighbours)
            shared += neighbour.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList middle;
        const QString ellipsis(QChar(0x2026));
        for (qsizetype word = spans.front().second; word < spans.back().first; ++word) {
            if (!shared.contains(words[word]))
                middle.push_back(words[word]);
            else if (middle.isEmpty() || middle.back() != ellipsis)
                middle.push_back(ellipsis);
        }
        lines = {line_of(spans.front().first, spans.front().second), middle.join(QLatin1Char(' ')),
            line_of(spans.back().first, spans.back().second)};
    }
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines;
}

bool heading_is_cut(
    const QString &text, const QFontMetrics &metrics, int width, const QStringList &neighbours)
{
    const QStringList lines = wrap_heading(text, metrics, width, neighbours);
    return lines.isEmpty() || lines.join(QLatin1Char(' ')) != text;
}

QStringList neighbour_headings(const QHeaderView &headings, int section)
{
    QStringList found;
    for (const int beside : {section - 1, section + 1}) {
        if (beside >= 0 && beside < headings.count())
            found.push_back(heading_text(headings, beside));
    }
    return found;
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
            const int inset = section.width() > 4 * searched_mark_inset ? searched_mark_inset : 0;
            painter->fillRect(QRect(section.left() + inset, section.bottom() + 1 - searched_mark_height,
                                  section.width() - 2 * inset, searched_mark_height),
                heading->palette.color(QPalette::Highlight));
        }
        return;
    }
    if (element != CE_HeaderLabel || !heading) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto *headings = qobject_cast<const QHeaderView *>(widget);
    const QStringList neighbours =
        headings && headings->model() ? neighbour_headings(*headings, heading->section) : QStringList();
    const QPair<QString, int> key(
        (QStringList {heading->text} + neighbours).join(QChar(0x1F)), heading->rect.width());
    auto known = wrapped.find(key);
    if (known == wrapped.end()) {
        if (wrapped.size() > 4096) // a table of thousands of columns; the next ones start afresh
            wrapped.clear();
        known = wrapped.insert(
            key, wrap_heading(heading->text, heading->fontMetrics, heading->rect.width(), neighbours));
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
    qsizetype lines = 1;
    for (int section = 0; section < headings.count() && lines < heading_lines; ++section) {
        // A label with no room shows nothing, and costs nothing to pass over: with thousands of columns
        // only those that the screen has room for are measured.
        const int width = heading_label_width(headings, section);
        if (width <= 0 || metrics.horizontalAdvance(heading_text(headings, section)) <= width)
            continue;
        lines = std::max(lines,
            wrap_heading(
                heading_text(headings, section), metrics, width, neighbour_headings(headings, section))
                .size());
    }
    // The table lays its headings out at least this high; 0 leaves them at their one-line size.
    headings.setMinimumHeight(
        lines > 1 ? headings.sizeHint().height() + static_cast<int>(lines - 1) * metrics.lineSpacing() : 0);
}

} // namespace ui
