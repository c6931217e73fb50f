// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QPair>
#include <QProxyStyle>
#include <QString>
#include <QStringList>

class QHeaderView;

namespace ui {

// A heading wraps onto a second line before it is cut: in a lexicon whose columns run "Degree 1 Gloss" to
// "Degree 9 Gloss", one line cut to the column's width reads "Degree …" nine times over.
inline constexpr int heading_lines = 2;

// The heading's text as drawn in width pixels: broken at spaces into at most heading_lines lines, the
// last one elided when the rest does not fit.
//
// | text (width in characters) | lines              |
// |----------------------------|--------------------|
// | "Root" (10)                | "Root"             |
// | "Degree 1 Gloss" (9)       | "Degree 1", "Gloss" |
// | "Affix Abbreviation" (8)   | "Affix", "Abbrevi…" |
QStringList wrap_heading(const QString &text, const QFontMetrics &metrics, int width);

// Whether wrap_heading loses part of text.
bool heading_is_cut(const QString &text, const QFontMetrics &metrics, int width);

// How high the bar is that marks a searched column's heading, in pixels.
inline constexpr int searched_mark_height = 3;

// Draws the headings' labels wrapped and elided as wrap_heading says, and a bar along the foot of each
// heading whose column the last search searched (headerData's searched_role). Qt 6.4's own label is cut off
// mid-letter: the style copies the heading into an option without an elide mode before drawing it.
class heading_style : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;

private:
    /// wrap_heading's lines by text and width: the headings are drawn again after every search, mostly
    /// with the same names at the same widths.
    mutable QHash<QPair<QString, int>, QStringList> wrapped;
};

// The width a section's label is drawn in: the section less the style's margins.
int heading_label_width(const QHeaderView &headings, int section);

// Makes the headings one line high, or heading_lines when a heading at its present width needs more.
void fit_heading_height(QHeaderView &headings);

} // namespace ui
