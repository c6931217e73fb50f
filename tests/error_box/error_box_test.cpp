// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "error_box/error_box.h"

#include <QTest>

// Data-driven check of error_box::make_error_box: each row gives the program's own error lines and
// the toolkit's lines, and the whole text the box must show for them.
class error_box_test : public QObject
{
    Q_OBJECT

private slots:
    void shows_the_end_of_the_error_stream_data();
    void shows_the_end_of_the_error_stream();
};

// Every expected text starts with intro; the heading and the toolkit's lines follow only when the
// toolkit wrote something, and trailing newlines are dropped.
void error_box_test::shows_the_end_of_the_error_stream_data()
{
    const QString intro = QStringLiteral("Ithkuil Lookup ended with an error.\n\n");
    const QString heading = QStringLiteral("\n\nMessages from the toolkit (Qt):\n");
    QTest::addColumn<QByteArray>("own_lines");
    QTest::addColumn<QByteArray>("toolkit_lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("one line") << QByteArray("roots.csv:2: invalid UTF-8 at byte 21\n") << QByteArray()
                              << intro + "roots.csv:2: invalid UTF-8 at byte 21";
    QTest::newRow("several lines, kept in order")
        << QByteArray("qt.qpa.xcb: a warning\nroots.csv:3: a field after the closing quote\n") << QByteArray()
        << intro + "qt.qpa.xcb: a warning\nroots.csv:3: a field after the closing quote";
    QTest::newRow("markup stays text")
        << QByteArray("roots.csv: <b>x</b> &amp;\n") << QByteArray("<i>y</i>\n")
        << intro + "roots.csv: <b>x</b> &amp;" + heading + "<i>y</i>";
    // A lone newline counts as no message, so the box says the program wrote none; with toolkit
    // lines present, the wording adds "of its own".
    QTest::newRow("nothing written") << QByteArray("\n") << QByteArray() << intro + "It wrote no message.";
    QTest::newRow("the toolkit's lines after the program's, under their heading")
        << QByteArray("roots.csv:2: invalid UTF-8 at byte 21\n")
        << QByteArray("QStandardPaths: XDG_RUNTIME_DIR not set\nqt.qpa.xcb: a warning\n")
        << intro + "roots.csv:2: invalid UTF-8 at byte 21" + heading
            + "QStandardPaths: XDG_RUNTIME_DIR not set\nqt.qpa.xcb: a warning";
    QTest::newRow("only the toolkit's lines: it says it wrote none of its own")
        << QByteArray() << QByteArray("qt.qpa.plugin: could not load the platform plugin\n")
        << intro + "It wrote no message of its own." + heading
            + "qt.qpa.plugin: could not load the platform plugin";
    // The end is kept, cut at a character boundary: é is two bytes, and 8,205 - 8,192 = 13 falls in one.
    static_assert(error_box::max_shown_bytes == 8192);
    // 4,100 é take 8,200 bytes, plus 5 for "\nend\n", giving 8,205. The cut moves past the split
    // é, so 7 are dropped and 4,093 remain, after an ellipsis.
    const QByteArray long_stream = QByteArray("\xC3\xA9").repeated(4100) + "\nend\n";
    const QString long_stream_end = "…" + QStringLiteral("é").repeated(4093) + "\nend";
    QTest::newRow("long stream: its end, whole characters")
        << long_stream << QByteArray() << intro + long_stream_end;
    // The toolkit's part is cut to its own end on its own, while the program's short line before
    // it stays whole.
    QTest::newRow("long toolkit part: its end, whole characters, after the program's line") << QByteArray(
        "roots.csv:2: x\n") << long_stream << intro + "roots.csv:2: x" + heading + long_stream_end;
}

void error_box_test::shows_the_end_of_the_error_stream()
{
    QFETCH(QByteArray, own_lines);
    QFETCH(QByteArray, toolkit_lines);
    QFETCH(QString, text);
    // Plain-text format is why the markup row's tags appear literally; everything sits in text(),
    // with no informative text and a single button.
    const std::unique_ptr<QMessageBox> box = error_box::make_error_box(own_lines, toolkit_lines);
    QCOMPARE(box->windowTitle(), QStringLiteral("Ithkuil Lookup"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->informativeText(), QString());
    QCOMPARE(box->buttons().size(), qsizetype {1});
    QCOMPARE(box->text(), text);
}

QTEST_MAIN(error_box_test)
#include "error_box_test.moc"
