// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/cell_painting.h"

#include "ui/results_model.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

    // A cell's first line laid out once: what is measured, highlighted and drawn.
    struct laid_out_line
    {
        QString line; ///< the first line of the text
        QTextLayout layout;
        QTextLine text_line;
        shown_text shown;
        qreal ellipsis_x = 0; ///< where "…" starts, when the text is cut
    };

    // How many characters of a line are laid out first, for a width of `average` characters: text of
    // narrow letters may need more, which a second layout then takes.
    qsizetype first_take(int text_width, qreal average)
    {
        return static_cast<qsizetype>(1.5 * text_width / std::max<qreal>(average, 1)) + 8;
    }

    void lay_out(laid_out_line &laid, const QString &text, const QFont &font, int text_width,
        qreal ellipsis_width, qreal average)
    {
        // The delegate has turned line breaks into line separators by the time the text is drawn.
        qsizetype line_end = text.indexOf(QLatin1Char('\n'));
        const qsizetype separator = text.indexOf(QChar::LineSeparator);
        if (separator >= 0 && (line_end < 0 || separator < line_end))
            line_end = separator;
        const QString line = line_end < 0 ? text : text.left(line_end);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        laid.layout.setFont(font);
        laid.layout.setTextOption(option);
        laid.layout.setCacheEnabled(true);
        // Shaping is most of a cell's cost, and a cut gloss can be hundreds of characters: a start a little
        // longer than the width can hold is laid out, and a longer one only when that start fits.
        qsizetype take = std::min(line.size(), first_take(text_width, average));
        for (;;) {
            if (take < line.size() && line[take - 1].isHighSurrogate())
                ++take;
            laid.line = take == line.size() ? line : line.left(take);
            laid.layout.setText(laid.line);
            laid.layout.beginLayout();
            laid.text_line = laid.layout.createLine();
            laid.layout.endLayout();
            if (take == line.size() || laid.text_line.naturalTextWidth() > text_width)
                break;
            take = std::min(line.size(), 2 * take);
        }
        const bool more_lines = line_end >= 0 || laid.line.size() < line.size();
        if (!more_lines && laid.text_line.naturalTextWidth() <= text_width) {
            laid.shown = {laid.line.size(), false};
            return;
        }
        // As the style elides: every character that ends before the room left for "…" shows, and none
        // shows when there is not even room for "…".
        const qreal room = text_width - ellipsis_width;
        qsizetype length = 0;
        if (room >= 0) {
            length = laid.text_line.naturalTextWidth() <= room
                ? laid.line.size()
                : laid.text_line.xToCursor(room, QTextLine::CursorOnCharacter);
            while (length > 0 && laid.text_line.cursorToX(static_cast<int>(length)) > room)
                --length;
        }
        laid.shown = {length, room >= 0};
        laid.ellipsis_x = laid.text_line.cursorToX(static_cast<int>(length));
    }

    // UTF-16 units of the first `bytes` bytes of a UTF-8 text.
    qsizetype utf16_units(std::string_view text, std::size_t bytes)
    {
        qsizetype units = 0;
        const std::size_t end = std::min(bytes, text.size());
        for (std::size_t at = 0; at < end; ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if ((byte & 0xC0) != 0x80)
                units += byte >= 0xF0 ? 2 : 1;
        }
        return units;
    }

} // namespace

std::size_t utf8_prefix_bytes(std::string_view text, qsizetype units)
{
    std::size_t at = 0;
    while (at < text.size() && units > 0) {
        const auto byte = static_cast<unsigned char>(text[at]);
        units -= byte >= 0xF0 ? 2 : 1;
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

namespace {

    // Two pixels under a matched part of a selected row, whose background is the highlight already.
    constexpr qreal selected_mark_height = 2;

} // namespace

shown_text fit_cell_text(const QString &text, const QFont &font, int text_width)
{
    laid_out_line laid;
    const QFontMetricsF metrics(font);
    lay_out(
        laid, text, font, text_width, metrics.horizontalAdvance(QChar(0x2026)), metrics.averageCharWidth());
    return laid.shown;
}

int cell_text_width(const QWidget *view, int cell_width)
{
    const QStyle *style = view ? view->style() : QApplication::style();
    return cell_width - 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

QColor match_colour(const QPalette &palette, bool selected_row)
{
    if (selected_row)
        return palette.color(QPalette::HighlightedText);
    const QColor base = palette.color(QPalette::Base);
    const QColor mark = palette.color(QPalette::Highlight);
    // A little less than half the way to the highlight: the mark stands out, the text on it stays dark on
    // light and light on dark.
    constexpr float share = 0.4F;
    return QColor::fromRgbF(base.redF() + (mark.redF() - base.redF()) * share,
        base.greenF() + (mark.greenF() - base.greenF()) * share,
        base.blueF() + (mark.blueF() - base.blueF()) * share);
}

namespace {

    double relative_luminance(const QColor &colour)
    {
        const auto linear = [](float channel) {
            return channel <= 0.04045F ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
            + 0.0722 * linear(colour.blueF());
    }

    constexpr double readable_contrast = 4.5;

} // namespace

double contrast_ratio(const QColor &a, const QColor &b)
{
    const double first = relative_luminance(a) + 0.05;
    const double second = relative_luminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}

QColor text_colour_on(const QColor &text, const QColor &background)
{
    if (contrast_ratio(text, background) >= readable_contrast)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast_ratio(black, background) >= contrast_ratio(white, background) ? black : white;
}

cell_delegate::cell_delegate(const results_model &shown_model, QObject *parent)
    : QStyledItemDelegate(parent)
    , model(shown_model)
{
}

void cell_delegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    // The style draws the background, the selection and the focus; the text is drawn here. Without the
    // focus, the background alone is what the style's item draws, at a fraction of its cost.
    opt.text.clear();
    painter->save();
    painter->setClipRect(opt.rect);
    if (opt.state & QStyle::State_HasFocus)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    else if (opt.state & (QStyle::State_Selected | QStyle::State_MouseOver)
        || opt.backgroundBrush.style() != Qt::NoBrush || opt.features & QStyleOptionViewItem::Alternate)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    // else the view's own background shows, which is all the style would draw.
    draw_text(painter, opt, style, text, index);
    painter->restore();
}

void cell_delegate::draw_text(QPainter *painter, const QStyleOptionViewItem &opt, const QStyle *style,
    const QString &text, const QModelIndex &index) const
{
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const QRect text_rect = opt.rect.adjusted(margin, 0, -margin, 0);
    if (text.isEmpty() || text_rect.width() <= 0)
        return;
    const ellipsis_glyph &ellipsis = ellipsis_for(opt.font);
    laid_out_line laid;
    lay_out(laid, text, opt.font, text_rect.width(), ellipsis.width, ellipsis.average);
    if (laid.shown.length == 0 && !laid.shown.cut)
        return;

    const bool selected = opt.state & QStyle::State_Selected;
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    QPalette palette = opt.palette;
    palette.setCurrentColorGroup(group);

    const qreal line_height = laid.text_line.height();
    const QPointF origin(
        text_rect.left(), text_rect.top() + std::floor((text_rect.height() - line_height) / 2));

    // The matched parts, behind the text; only the searched columns' cells, and only what shows.
    if (model.is_searched(index.column())) {
        const std::string_view whole = model.cell_text(index.row(), index.column());
        const std::size_t limit =
            laid.shown.cut ? utf8_prefix_bytes(whole, laid.shown.length) : std::string_view::npos;
        const lexicon::found_spans found = model.cell_matches(index.row(), index.column(), limit);
        const QColor colour = match_colour(palette, selected);
        const auto mark = [&](qreal left, qreal right) {
            if (right <= left)
                return;
            if (selected)
                painter->fillRect(QRectF(origin.x() + left, origin.y() + line_height - selected_mark_height,
                                      right - left, selected_mark_height),
                    colour);
            else
                painter->fillRect(QRectF(origin.x() + left, origin.y(), right - left, line_height), colour);
        };
        for (const lexicon::text_span &span : found.spans) {
            const qsizetype begin = std::min(utf16_units(whole, span.begin), laid.shown.length);
            const qsizetype end = std::min(utf16_units(whole, span.end), laid.shown.length);
            mark(laid.text_line.cursorToX(static_cast<int>(begin)),
                laid.text_line.cursorToX(static_cast<int>(end)));
        }
        if (laid.shown.cut && found.next)
            mark(laid.ellipsis_x, laid.ellipsis_x + ellipsis.width);
    }

    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    if (!laid.shown.cut) {
        laid.text_line.draw(painter, origin);
        return;
    }
    for (const QGlyphRun &run : laid.layout.glyphRuns(0, static_cast<int>(laid.shown.length)))
        painter->drawGlyphRun(origin, run);
    painter->drawGlyphRun(
        QPointF(origin.x() + laid.ellipsis_x, origin.y() + laid.text_line.ascent() - ellipsis.ascent),
        ellipsis.run);
}

const cell_delegate::ellipsis_glyph &cell_delegate::ellipsis_for(const QFont &font) const
{
    // Shaped once: "…" ends most cut cells, and shaping it anew was a tenth of a screenful's paint.
    if (!shaped_ellipsis || shaped_ellipsis->font != font) {
        QTextLayout layout(QString(QChar(0x2026)), font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        shaped_ellipsis = ellipsis_glyph {font, runs.isEmpty() ? QGlyphRun() : runs.first(),
            line.naturalTextWidth(), line.ascent(), QFontMetricsF(font).averageCharWidth()};
    }
    return *shaped_ellipsis;
}

} // namespace ui
