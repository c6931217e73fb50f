// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/support/ui_test_support.h"
#include "ui/cell_painting.h"
#include "ui/details_window.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

using namespace test_support;

// The details window on its own: its boxes' scrollbars, when its content scrolls, a text of megabytes, and
// how its boxes read in light and dark palettes.

namespace {

QStringList numbered(const QString &stem, int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items.push_back(stem + QString::number(i));
    return items;
}

} // namespace

class details_window_test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void box_scrollbar_shows_when_the_text_does_not_fit_data();
    void box_scrollbar_shows_when_the_text_does_not_fit();
    void content_scrolls_only_past_the_screen_height_data();
    void content_scrolls_only_past_the_screen_height();
    void text_of_megabytes_is_shown_whole_data();
    void text_of_megabytes_is_shown_whole();
    void contrast_ratio_of_known_colours();
    void boxes_read_in_every_palette_data();
    void boxes_read_in_every_palette();

private:
    QWidget *open(const QStringList &names, const QStringList &texts, const ui::field_matches &matches = {});
    int field_height();

    std::unique_ptr<QWidget> owner;
    std::unique_ptr<box_catcher> catcher;
};

void details_window_test::init()
{
    catcher = std::make_unique<box_catcher>();
    owner = std::make_unique<QWidget>();
}

void details_window_test::cleanup()
{
    owner.reset();
    QApplication::setPalette(QPalette());
    verify_nothing_left(catcher);
}

QWidget *details_window_test::open(
    const QStringList &names, const QStringList &texts, const ui::field_matches &matches)
{
    auto *detail = new ui::details_window(owner.get(), names, texts, matches);
    detail->show();
    if (!QTest::qWaitForWindowExposed(detail))
        qFatal("the details window did not show");
    return detail;
}

// The height one more field adds, label and box and their spacing.
int details_window_test::field_height()
{
    QWidget *one = open({"A"}, {"a"});
    QWidget *two = open({"A", "B"}, {"a", "b"});
    const int height = two->findChild<QWidget *>(QStringLiteral("detail_fields"))->minimumSizeHint().height()
        - one->findChild<QWidget *>(QStringLiteral("detail_fields"))->minimumSizeHint().height();
    delete one;
    delete two;
    return height;
}

void details_window_test::box_scrollbar_shows_when_the_text_does_not_fit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrollbar");
    QTest::newRow("one word") << "water" << false;
    QTest::newRow("one line's worth") << "a body of water" << false;
    QTest::newRow("two lines") << "one\ntwo" << false;
    QTest::newRow("a long gloss") << QStringLiteral("a human being who lives near water ").repeated(20)
                                  << true;
    QTest::newRow("three short lines") << "one\ntwo\nthree" << true;
}

void details_window_test::box_scrollbar_shows_when_the_text_does_not_fit()
{
    QFETCH(QString, text);
    QFETCH(bool, scrollbar);
    QWidget *detail = open({"Root", "Notes"}, {"-L-", text});
    const QList<QPlainTextEdit *> boxes = detail->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1]->verticalScrollBar()->isVisible(), scrollbar);
    QVERIFY(!boxes[0]->verticalScrollBar()->isVisible());
    QCOMPARE(boxes[1]->height(), boxes[0]->height()); // the box keeps its two lines either way
    QCOMPARE(boxes[1]->toPlainText(), text);
}

void details_window_test::content_scrolls_only_past_the_screen_height_data()
{
    QTest::addColumn<QString>("fields_height"); // "within the window", "past the window", "past the screen"
    QTest::newRow("fields within the window") << "within the window";
    QTest::newRow("taller than the window, within the screen") << "past the window";
    QTest::newRow("taller than the screen") << "past the screen";
}

void details_window_test::content_scrolls_only_past_the_screen_height()
{
    QFETCH(QString, fields_height);
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
    const int per_field = field_height();
    QVERIFY(per_field > 0);
    // 20 px of the container's padding besides the fields.
    const int count = fields_height == QLatin1String("within the window") ? (400 - 20) / per_field
        : fields_height == QLatin1String("past the window")               ? (screen - 20) / per_field
                                                                          : screen / per_field + 2;
    if (fields_height == QLatin1String("past the window"))
        QVERIFY2(count * per_field + 20 > 400, "the screen is too low to tell the cases apart");

    QWidget *detail =
        open(numbered(QStringLiteral("Field "), count), numbered(QStringLiteral("text "), count));
    QCOMPARE(detail->size(), QSize(500, 400));
    QVERIFY(detail->minimumSizeHint().height() <= 400);
    const QList<QPlainTextEdit *> boxes = detail->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), count);
    const auto bottom_of_last = [&] {
        return boxes.last()->mapTo(detail, QPoint(0, boxes.last()->height())).y();
    };

    auto *scroll = detail->findChild<QScrollArea *>();
    if (fields_height != QLatin1String("past the screen")) {
        // No scrollbar of the window's own; what does not fit waits for a taller window.
        QVERIFY(!scroll);
        QVERIFY(detail->findChildren<QScrollBar *>().size() == 2 * count); // the boxes' own only
        QCOMPARE(bottom_of_last() > 400, fields_height == QLatin1String("past the window"));
        return;
    }
    QVERIFY(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bottom_of_last() > 400);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QVERIFY2(bottom_of_last() <= 400, "the last field cannot be scrolled into view");
}

void details_window_test::text_of_megabytes_is_shown_whole_data()
{
    QTest::addColumn<QString>("text");
    // One paragraph with no line break goes in as several short ones, cut where a space was, or inside a
    // word with no space to cut at.
    QTest::newRow("a paragraph of 5 MB between two lines") << QStringLiteral("first line\n")
            + QStringLiteral("water buffalo ").repeated(400'000) + QStringLiteral("end\nlast line\n");
    QTest::newRow("one word of 25,000 letters, emoji at the cuts")
        << QStringLiteral("x").repeated(3'999) + QStringLiteral("\U0001F403").repeated(6'000);
}

void details_window_test::text_of_megabytes_is_shown_whole()
{
    QFETCH(QString, text);
    QWidget *detail = open({"Root", "Notes"}, {"-L-", text});
    QPlainTextEdit *box = detail->findChildren<QPlainTextEdit *>().last();
    QVERIFY(box->verticalScrollBar()->isVisible());
    const QTextDocument *document = box->document();
    QVERIFY(document->blockCount() > 2);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        QVERIFY(block.length() <= 10'001);
    QVERIFY(text.startsWith(document->firstBlock().text()));

    // Copying gives the text back as it was, the spaces at the cuts included; so does a part of it.
    box->selectAll();
    box->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QTextCursor part(box->document());
    part.setPosition(3'990);
    part.setPosition(12'020, QTextCursor::KeepAnchor);
    box->setTextCursor(part);
    box->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.size() > 8'000);
    QVERIFY(text.contains(copied));
}

void details_window_test::contrast_ratio_of_known_colours()
{
    QCOMPARE(ui::contrast_ratio(Qt::black, Qt::white), 21.0);
    QCOMPARE(ui::contrast_ratio(Qt::white, Qt::black), 21.0);
    QCOMPARE(ui::contrast_ratio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
    // #767676 is the lightest grey that reads on white at 4.5; #777777 just misses it.
    QVERIFY(ui::contrast_ratio(QColor(0x76, 0x76, 0x76), Qt::white) >= 4.5);
    QVERIFY(ui::contrast_ratio(QColor(0x77, 0x77, 0x77), Qt::white) < 4.5);
}

void details_window_test::boxes_read_in_every_palette_data()
{
    QTest::addColumn<QColor>("window"); // the palette's window and base
    QTest::addColumn<QColor>("text"); // its text
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("box_text"); // what the boxes draw their text in

    QTest::newRow("light, black text")
        << QColor(0xef, 0xef, 0xef) << QColor(Qt::black) << QColor(0x30, 0x8c, 0xc6) << QColor(Qt::black);
    QTest::newRow("light, dark grey text") << QColor(Qt::white) << QColor(0x44, 0x44, 0x44)
                                           << QColor(0x30, 0x8c, 0xc6) << QColor(0x44, 0x44, 0x44);
    QTest::newRow("dark, light text") << QColor(0x2d, 0x2d, 0x2d) << QColor(0xe6, 0xe6, 0xe6)
                                      << QColor(0x35, 0x84, 0xe4) << QColor(Qt::black);
    QTest::newRow("dark, white text, deep highlight")
        << QColor(0x12, 0x12, 0x12) << QColor(Qt::white) << QColor(0x1a, 0x23, 0x7e) << QColor(Qt::black);
    QTest::newRow("mid grey text") << QColor(0x80, 0x80, 0x80) << QColor(0xa0, 0xa0, 0xa0)
                                   << QColor(0x30, 0x8c, 0xc6) << QColor(Qt::black);
}

// The boxes keep their light background in any palette, and their text, plain and highlighted, reads on
// it: the palette's own text colour where it does, black where it would not.
void details_window_test::boxes_read_in_every_palette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, highlight);
    QFETCH(QColor, box_text);
    QPalette palette(text, window, window.lighter(130), window.darker(130), window.darker(110), text, text,
        window, window);
    palette.setColor(QPalette::Highlight, highlight);
    QApplication::setPalette(palette);

    ui::field_matches matches;
    matches.query = "water";
    matches.compared = {std::nullopt, std::string("a body of water")};
    QWidget *detail = open({"Root", "Meaning"}, {"-KŠT-", "a body of water"}, matches);
    const QList<QPlainTextEdit *> boxes = detail->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), 2);
    for (QPlainTextEdit *box : boxes) {
        QCOMPARE(box->palette().color(QPalette::Base), QColor(QStringLiteral("#f6f6f6")));
        QCOMPARE(box->palette().color(QPalette::Text), box_text);
    }
    const QList<QTextEdit::ExtraSelection> marked = boxes[1]->extraSelections();
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked.first().cursor.selectedText(), QStringLiteral("water"));
    const QColor behind = marked.first().format.background().color();
    QVERIFY(behind != QColor(QStringLiteral("#f6f6f6")));
    QVERIFY2(ui::contrast_ratio(box_text, behind) >= 4.5, qPrintable(behind.name()));

    // What shows: the box's text in that colour on its background.
    const QImage drawn = boxes[0]->viewport()->grab().toImage();
    int text_pixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            text_pixels += drawn.pixelColor(x, y) == box_text ? 1 : 0;
    }
    QVERIFY(text_pixels > 0);
}

QTEST_MAIN(details_window_test)
#include "details_window_test.moc"
