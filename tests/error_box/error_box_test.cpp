// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "error_box/error_box.h"

#include <QTest>

class error_box_test : public QObject
{
    Q_OBJECT

private slots:
    void shows_the_end_of_the_error_stream_data();
    void shows_the_end_of_the_error_stream();
};

void error_box_test::shows_the_end_of_the_error_stream_data()
{
    const QString intro = QStringLiteral("Ithkuil Lookup ended with an error.\n\n");
    QTest::addColumn<QByteArray>("stream_tail");
    QTest::addColumn<QString>("text");

    QTest::newRow("one line") << QByteArray("roots.csv:2: invalid UTF-8 at byte 21\n")
                              << intro + "roots.csv:2: invalid UTF-8 at byte 21";
    QTest::newRow("several lines, kept in order")
        << QByteArray("qt.qpa.xcb: a warning\nroots.csv:3: a field after the closing quote\n")
        << intro + "qt.qpa.xcb: a warning\nroots.csv:3: a field after the closing quote";
    QTest::newRow("markup stays text")
        << QByteArray("roots.csv: <b>x</b> &amp;\n") << intro + "roots.csv: <b>x</b> &amp;";
    QTest::newRow("nothing written") << QByteArray("\n") << intro + "It wrote no message.";
    // The end is kept, cut at a character boundary: é is two bytes, and 8,205 - 8,192 = 13 falls in one.
    static_assert(error_box::max_shown_bytes == 8192);
    QTest::newRow("long stream: its end, whole characters") << QByteArray("\xC3\xA9").repeated(4100)
            + "\nend\n" << intro + "…" + QStringLiteral("é").repeated(4093) + "\nend";
}

void error_box_test::shows_the_end_of_the_error_stream()
{
    QFETCH(QByteArray, stream_tail);
    QFETCH(QString, text);
    const std::unique_ptr<QMessageBox> box = error_box::make_error_box(stream_tail);
    QCOMPARE(box->windowTitle(), QStringLiteral("Ithkuil Lookup"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->informativeText(), QString());
    QCOMPARE(box->buttons().size(), qsizetype {1});
    QCOMPARE(box->text(), text);
}

QTEST_MAIN(error_box_test)
#include "error_box_test.moc"
