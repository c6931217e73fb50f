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

// A heading wraps onto more lines before it is cut: in a lexicon whose columns run "Degree 1 Gloss" to
// "Degree 9 Gloss", one line cut to the column's width reads "Degree …" nine times over.
inline constexpr int heading_lines = 3;

// The heading's text as drawn in width pixels: broken at spaces into at most heading_lines lines, a word
// wider than its line elided. When the words need more lines, the first line and the last stay, and the
// middle one keeps of the words between them those that tell the heading from its neighbours
// (`neighbours`, the headings on either side), "…" in place of the others.
//
// | text (width in characters) | neighbours                 | lines                    |
// |----------------------------|----------------------------|--------------------------|
// | "Root" (10)                |                            | "Root"                   |
// | "Degree 1 Gloss" (9)       |                            | "Degree 1", "Gloss"      |
// | "Degree 1 Gloss" (2)       | "Degree 2 Gloss"           | "D…", "1", "G…"          |
// | "Stem 1 Gloss Of The Root" (5) | "Stem 2 Gloss Of The Root" | "Stem", "1 …", "Root" |
// | "Affix Abbreviation" (8)   | "Affix"                    | "Affix", "Abbrevi…"      |
QStringList wrap_heading(
    const QString &text, const QFontMetrics &metrics, int width, const QStringList &neighbours = {});

// Whether wrap_heading loses part of text.
bool heading_is_cut(
    const QString &text, const QFontMetrics &metrics, int width, const QStringList &neighbours = {});

// The headings on either side of a section, as wrap_heading takes them.
QStringList neighbour_headings(const QHeaderView &headings, int section);

// How high the bar is that marks a searched column's heading, in pixels, and how far it stops short of
// either side, so that the bars of searched headings side by side stay one a heading.
inline constexpr int searched_mark_height = 3;
inline constexpr int searched_mark_inset = 2;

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
    /// wrap_heading's lines by text, neighbours and width: the headings are drawn again after every
    /// search, mostly with the same names at the same widths.
    mutable QHash<QPair<QString, int>, QStringList> wrapped;
};

// The width a section's label is drawn in: the section less the style's margins.
int heading_label_width(const QHeaderView &headings, int section);

// Makes the headings as many lines high as the heading that wraps onto the most at its present width.
void fit_heading_height(QHeaderView &headings);

} // namespace ui
