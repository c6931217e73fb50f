// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/fonts.h"
#include "ui/headings.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>

// Widths are given as the width of a text in the headings' font, so that the cases hold for any font.
class headings_test : public QObject
{
    Q_OBJECT

private slots:
    void wraps_at_spaces_then_elides_data();
    void wraps_at_spaces_then_elides();
    // The second test checks that `fit_heading_height` adds one line spacing to a real
    // `QHeaderView` for each line the widest-wrapping heading grows, and nothing while every
    // heading fits on one line.
    void headings_grow_a_line_only_when_one_wraps();
};

// Each row gives a heading, its width as another text's width, the lines `wrap_heading` should
// return, what `heading_is_cut` should say, and the other headings passed as neighbours.
void headings_test::wraps_at_spaces_then_elides_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("width_of"); // the width: this text's, plus a pixel
    QTest::addColumn<QStringList>("lines"); // a line ending in "…" is compared up to the ellipsis
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QStringList>("neighbours");
    const QStringList none;
    QTest::newRow("fits on one line") << "Root"
                                      << "Root" << QStringList {"Root"} << false << none;
    QTest::newRow("the number stays on the first line")
        << "Degree 1 Gloss"
        << "Degree 1" << QStringList {"Degree 1", "Gloss"} << false << none;
    QTest::newRow("a second line too long is elided")
        << "Affix Abbreviation"
        << "Affix Ab" << QStringList {"Affix", "Abbr…"} << true << QStringList {"Affix"};
    // At the width of "Deg", "Degree 1 Gloss" becomes "De…", "1", "Gl…". The neighbours differ
    // from it only at the number, which keeps its own whole line.
    QTest::newRow("squeezed, the number stays whole on a line of its own")
        << "Degree 1 Gloss"
        << "Deg" << QStringList {"De…", "1", "Gl…"} << true
        << QStringList {"Degree 9 Gloss", "Degree 2 Gloss"};
    // At the width of "Mmmm", six words would take six lines. Three are kept: the first word, the
    // word that sets it apart from its neighbour, then "…", and the last word.
    QTest::newRow("more than three lines: the first, the words that differ, the last")
        << "Mmmm 1 Mmmm Mmmm Mmmm Mmmm"
        << "Mmmm" << QStringList {"Mmmm", "1 …", "Mmmm"} << true
        << QStringList {"Mmmm 2 Mmmm Mmmm Mmmm Mmmm"};
    QTest::newRow("one word too long for its line") << "Abbreviation"
                                                    << "Abbr" << QStringList {"Ab…"} << true << none;
    // An empty width_of gives a width of 0 rather than an empty string's advance plus one. No
    // lines come back, yet the heading still counts as cut.
    QTest::newRow("a heading of no width shows nothing") << "Root"
                                                         << "" << QStringList {} << true << none;
}

void headings_test::wraps_at_spaces_then_elides()
{
    QFETCH(QString, text);
    QFETCH(QString, width_of);
    QFETCH(QStringList, lines);
    QFETCH(bool, cut);
    QFETCH(QStringList, neighbours);
    const QFontMetrics metrics(ui::lookup_font(11, true));
    const int width = width_of.isEmpty() ? 0 : metrics.horizontalAdvance(width_of) + 1;
    const QStringList wrapped = ui::wrap_heading(text, metrics, width, neighbours);
    QCOMPARE(wrapped.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Every line, elided or whole, must fit the width.
        QVERIFY2(metrics.horizontalAdvance(wrapped[i]) <= width, qPrintable(wrapped[i]));
        if (lines[i].endsWith(QChar(0x2026))) {
            // Where the ellipsis falls depends on the font; the line must keep the text's start.
            QVERIFY2(wrapped[i].endsWith(QChar(0x2026)), qPrintable(wrapped[i]));
            QVERIFY2(wrapped[i].size() >= 2, qPrintable(wrapped[i]));
            // The prefixes are compared both ways because the font may elide earlier or later than
            // the expected line. For example, an expected "Abbr…" accepts a drawn "Ab…", since
            // "Abbr" starts with "Ab".
            QVERIFY2(lines[i].startsWith(wrapped[i].chopped(1)) || wrapped[i].startsWith(lines[i].chopped(1)),
                qPrintable(wrapped[i]));
        } else {
            QCOMPARE(wrapped[i], lines[i]);
        }
    }
    QCOMPARE(ui::heading_is_cut(text, metrics, width, neighbours), cut);
}

void headings_test::headings_grow_a_line_only_when_one_wraps()
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Root"), QStringLiteral("Degree 1 Gloss")});
    QHeaderView headings(Qt::Horizontal);
    headings.setFont(ui::lookup_font(11, true));
    headings.setModel(&model);
    // Sections may otherwise not shrink below the style's minimum, so the squeezed case could
    // never be reached.
    headings.setMinimumSectionSize(1);
    // This is the height of one line of headings, before any fitting, which the later checks add
    // line spacings to.
    const int one_line = headings.sizeHint().height();

    headings.resizeSection(1, 400);
    ui::fit_heading_height(headings);
    // At 400 px both headings fit, so neither the minimum height nor the size hint may exceed one
    // line.
    QCOMPARE(std::max(headings.minimumHeight(), headings.sizeHint().height()), one_line);

    const QFontMetrics metrics(headings.font());
    // Twenty pixels past "Degree 1" leave no room for " Gloss", so that heading wraps onto a
    // second line.
    headings.resizeSection(1, metrics.horizontalAdvance(QStringLiteral("Degree 1")) + 20);
    ui::fit_heading_height(headings);
    QCOMPARE(headings.minimumHeight(), one_line + metrics.lineSpacing());

    // Squeezed to a few letters, "Degree 1 Gloss" takes three lines.
    const int margin = headings.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &headings);
    // Adding the margin on both sides leaves the text about the width of "Deg", matching the
    // squeezed data row.
    headings.resizeSection(1, metrics.horizontalAdvance(QStringLiteral("Deg")) + 2 * margin);
    ui::fit_heading_height(headings);
    QCOMPARE(headings.minimumHeight(), one_line + 2 * metrics.lineSpacing());
}

QTEST_MAIN(headings_test)
#include "headings_test.moc"
