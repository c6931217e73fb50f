// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QSet>
#include <QTest>
#include <QTextLayout>

#include <algorithm>

// What Qt draws for every distinct character of the lexicon files and the test texts (GLYPH_TEXT_FILES,
// a list of paths kept in CMake): a glyph run with no glyph 0, the font's missing glyph. The layout goes
// through Qt's font merging, so a character counts as drawn when any installed font supplies it.

namespace {

// Joiners, direction marks and variation selectors shape the characters around them and have no glyph
// of their own; line ends and tabs are not drawn either.
bool is_drawn(char32_t point)
{
    return point > 0x20 && point != 0x7f && !(point >= 0x200b && point <= 0x200f)
        && !(point >= 0xfe00 && point <= 0xfe0f) && !(point >= 0xe0100 && point <= 0xe01ef);
}

QList<char32_t> distinct_characters(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QSet<char32_t> seen;
    for (const char32_t point : QString::fromUtf8(file.readAll()).toUcs4()) {
        if (is_drawn(point))
            seen.insert(point);
    }
    QList<char32_t> points(seen.begin(), seen.end());
    std::sort(points.begin(), points.end());
    return points;
}

// True when every glyph Qt lays out for the text is a real one.
bool has_glyphs(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    return std::all_of(runs.begin(), runs.end(), [](const QGlyphRun &run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return !glyphs.isEmpty() && !glyphs.contains(0);
    });
}

} // namespace

class glyph_test : public QObject
{
    Q_OBJECT

private slots:
    void every_character_has_a_glyph_data();
    void every_character_has_a_glyph();
    void the_missing_glyph_is_recognised();
};

void glyph_test::every_character_has_a_glyph_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QFont>("font");
    const QList<QPair<const char *, QFont>> fonts {
        {"rows and boxes", ui::lookup_font(10)},
        {"headings", ui::lookup_font(11, true)},
        {"field names", ui::lookup_font(10, true)},
    };
    for (const QString &path : QStringLiteral(GLYPH_TEXT_FILES).split(QLatin1Char('|'))) {
        for (const auto &[where, font] : fonts)
            QTest::addRow("%s, %s", qPrintable(path.section(QLatin1Char('/'), -2)), where) << path << font;
    }
}

void glyph_test::every_character_has_a_glyph()
{
    QFETCH(QString, path);
    QFETCH(QFont, font);
    const QList<char32_t> points = distinct_characters(path);
    QVERIFY(!points.isEmpty());
    QStringList missing;
    for (const char32_t point : points) {
        const QString text = QString::fromUcs4(&point, 1);
        if (!has_glyphs(text, font))
            missing.push_back(
                QStringLiteral("%1 U+%2").arg(text).arg(static_cast<uint>(point), 4, 16, QLatin1Char('0')));
    }
    QVERIFY2(missing.isEmpty(),
        qPrintable(QStringLiteral("%1 has no glyph for %2")
                       .arg(QFontInfo(font).family(), missing.join(QStringLiteral(", ")))));
}

void glyph_test::the_missing_glyph_is_recognised()
{
    // A private-use character no font here has: the check must see it drawn as the missing glyph.
    const char32_t unassigned = 0x10fffd;
    QVERIFY(!has_glyphs(QString::fromUcs4(&unassigned, 1), ui::lookup_font(10)));
    QVERIFY(has_glyphs(QStringLiteral("a"), ui::lookup_font(10)));
}

QTEST_MAIN(glyph_test)
#include "glyph_test.moc"
