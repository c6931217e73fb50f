// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPalette>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>
#include <string_view>

namespace ui {

class results_model;

// How much of a cell's text the table shows in a width: its first line, cut before the character that
// would leave no room for "…" when the line is wider than the width or more lines follow, as the style
// cuts it.
struct shown_text
{
    qsizetype length = 0; ///< UTF-16 units of the text shown before the cut
    bool cut = false; ///< "…" follows them
};

// The part of `text` (a cell's displayed text) that a cell of text_width pixels shows in font.
shown_text fit_cell_text(const QString &text, const QFont &font, int text_width);

// Bytes that the first `units` UTF-16 units of a UTF-8 text take: where a shown part ends in the text.
std::size_t utf8_prefix_bytes(std::string_view text, qsizetype units);

// The width a cell's text is drawn in: the cell less the style's margins on either side.
int cell_text_width(const QWidget *view, int cell_width);

// The colour behind a matched part of a cell: the palette's highlight, blended into the row's own
// background, so that the text keeps its colour and reads in light and dark palettes alike.
QColor match_colour(const QPalette &palette, bool selected_row);

// How far apart two colours are in lightness, as the ratio of their relative luminances (each plus 0.05):
// 1 for the same colour, 21 for black on white. Body text reads at 4.5 or more.
double contrast_ratio(const QColor &a, const QColor &b);

// `text` when it reads on `background` (a contrast of 4.5 or more), else black or white, whichever reads
// better there.
QColor text_colour_on(const QColor &text, const QColor &background);

// Draws the results table's cells as the style does, with one layout of each text instead of the
// style's three, and the parts of the searched columns' cells that the query matched highlighted,
// with a highlighted "…" where a cut cell holds a match further on.
class cell_delegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    cell_delegate(const results_model &model, QObject *parent);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct ellipsis_glyph
    {
        QFont font;
        QGlyphRun run;
        qreal width = 0;
        qreal ascent = 0;
        qreal average = 0; ///< the font's average character width
    };

    void draw_text(QPainter *painter, const QStyleOptionViewItem &opt, const QStyle *style,
        const QString &text, const QModelIndex &index) const;
    const ellipsis_glyph &ellipsis_for(const QFont &font) const;

    const results_model &model;
    mutable std::optional<ellipsis_glyph> shaped_ellipsis;
};

} // namespace ui
