// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/support/ui_test_support.h"
#include "ui/details_window.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

using namespace test_support;

// The details window on its own: its boxes' scrollbars, when its content scrolls, and a text of megabytes.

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

private:
    QWidget *open(const QStringList &names, const QStringList &texts);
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
    verify_nothing_left(catcher);
}

QWidget *details_window_test::open(const QStringList &names, const QStringList &texts)
{
    auto *detail = new ui::details_window(owner.get(), names, texts);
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

QTEST_MAIN(details_window_test)
#include "details_window_test.moc"
