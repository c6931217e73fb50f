// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/e2e/x_session.h"
#include "tests/support/startup_fixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace test_support;

// Each case starts lookup_tool in a fresh working folder on a private Xvfb display, so that a message
// box or a window is a real X window the test can find (with xdotool) and close like a user would.

namespace {

// The exit statuses of lookup_tool that the launcher tells apart.
constexpr int unreadable_status = 1;
// Status 1 goes with a file that is there but cannot be read or parsed, and status 2 with a file
// that is not there. lexicon_files picks which one to expect from the outcome, since only the
// error box comes with status 2.
constexpr int missing_status = 2;

// What a case expects to see. lexicon_files branches on it to choose how to wait, and for the
// first two it then checks the exit status and the one stderr line.
enum class outcome {
    exits_without_window, ///< ends by itself with status 1: no box, no window
    error_box, ///< one "Error" box, no main window; status 2 once the box is closed
    main_window, ///< the lexicon loads and the main window opens
};

const QString main_title = QStringLiteral("Ithkuil \u2194 English Morpheme Lookup");

// Builds a header of exactly 10,000 columns, followed by a single row that fills only the first
// two of them.
QByteArray many_columns_header()
{
    QByteArray header = "Root,Meaning";
    // Numbering starts at 3 so the extras continue after the two named columns, and 3 through
    // 10000 inclusive adds 9,998 of them, for 10,000 in all.
    for (int i = 3; i <= 10000; ++i)
        header += ",Extra " + QByteArray::number(i);
    return header + "\n-L-,human being\n";
}

} // namespace

Q_DECLARE_METATYPE(outcome)

class startup_files_test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lexicon_files_data();
    void lexicon_files();
    void a_short_read_data();
    void a_short_read();

private:
    x_session session;
};

// One private display serves every case, started here and stopped in cleanupTestCase. Each case
// must end its own process so that its windows are gone before the next case looks for windows by
// title.
void startup_files_test::initTestCase()
{
    start_x_session(session);
}

void startup_files_test::cleanupTestCase()
{
    stop_x_session(session);
}

void startup_files_test::lexicon_files_data()
{
    QTest::addColumn<QByteArray>("roots");
    QTest::addColumn<QByteArray>("affixes");
    QTest::addColumn<outcome>("expected");
    QTest::addColumn<QString>("error_line"); // a regular expression for the one line on stderr

    // Short names keep each row's expected outcome readable.
    const auto box = outcome::error_box;
    const auto fails = outcome::exits_without_window;
    const auto opens = outcome::main_window;
    const QByteArray header = "Root,Meaning\n";

    QTest::newRow("roots missing") << missing << good_affixes << box << "^roots\\.csv: not found";
    QTest::newRow("affixes missing") << good_roots << missing << box << "^affixes_standard\\.csv: not found";
    // Exactly one box and one stderr line are checked, so the case requires the program to stop at
    // the first missing file.
    QTest::newRow("both missing: one box, roots named")
        << missing << missing << box << "^roots\\.csv: not found";
    // A pipe with no writer would hold up whoever opens it: the affixes file is not opened at all.
    QTest::newRow("roots missing, affixes a named pipe")
        << missing << named_pipe << box << "^roots\\.csv: not found";
    // The roots error must be reported, and the program must end by itself, even though the
    // affixes file is a pipe that nobody writes to.
    QTest::newRow("roots unparseable, affixes a named pipe")
        << header + "-L-,\"human\n"
        << named_pipe << fails << "^roots\\.csv:2: unterminated quoted field \\(opened on line 2\\)$";
    // A pipe with no writer must be reported and the program must end, rather than block waiting
    // for data.
    QTest::newRow("roots a named pipe with no writer")
        << named_pipe << good_affixes << fails << "^roots\\.csv: a named pipe, and nothing was written to it";
    QTest::newRow("affixes a named pipe with no writer")
        << good_roots << named_pipe << fails
        << "^affixes_standard\\.csv: a named pipe, and nothing was written to it";
    // An endless stream of NUL bytes. Because the error is expected at byte 1, reading must stop
    // at the first bad byte instead of running on.
    QTest::newRow("roots a link to /dev/zero")
        << nul_device << good_affixes << fails << "^roots\\.csv:1: NUL byte at byte 1 ";
    QTest::newRow("roots is a folder") << folder << good_affixes << fails << "^roots\\.csv: .*[Dd]irectory";
    QTest::newRow("affixes is a folder")
        << good_roots << folder << fails << "^affixes_standard\\.csv: .*[Dd]irectory";
    QTest::newRow("roots cannot be opened")
        << symlink_loop << good_affixes << fails << "^roots\\.csv: .*symbolic links";
    // Byte offsets are counted from 1: R is byte 1, o is byte 2, and 0x80 is byte 3.
    QTest::newRow("stray continuation byte in header")
        << QByteArray("Ro\x80ot,Meaning\n-L-,human\n") << good_affixes << fails
        << "^roots\\.csv:1: invalid UTF-8 at byte 3$";
    // Offsets count from the start of the file, not the line. "Root,Meaning\n" is 13 bytes and
    // "-L-," plus "hum" is 7 more, so 0xC3 is byte 21.
    QTest::newRow("truncated sequence in field")
        << header + "-L-,hum\xC3,an\n"
        << good_affixes << fails << "^roots\\.csv:2: invalid UTF-8 at byte 21$";
    // 13 header bytes plus the 4 bytes of "-L-," put 0xC0 at byte 18.
    QTest::newRow("overlong form in field")
        << header + "-L-,\xC0\xAF\n"
        << good_affixes << fails << "^roots\\.csv:2: invalid UTF-8 at byte 18$";
    // "Affix,Meaning\n" is 14 bytes and "-t," is 3 more, so the sequence starts at byte 18, the
    // byte that is reported.
    QTest::newRow("encoded surrogate in affixes")
        << good_roots << QByteArray("Affix,Meaning\n-t,\xED\xA0\x80\n") << fails
        << "^affixes_standard\\.csv:2: invalid UTF-8 at byte 18$";
    // These three rows all have no header line at all: an empty file, a byte-order mark alone, or
    // only blank lines (CRLF among them). Each must fail with a message about the header.
    QTest::newRow("empty file") << QByteArray("") << good_affixes << fails << "^roots\\.csv: .*header";
    QTest::newRow("byte-order mark only")
        << QByteArray("\xEF\xBB\xBF") << good_affixes << fails << "^roots\\.csv: .*header";
    QTest::newRow("blank lines only")
        << QByteArray("\n\r\n\n") << good_affixes << fails << "^roots\\.csv: .*header";
    QTest::newRow("unterminated quote at the end")
        << header + "-L-,\"human\n\nbeing\n"
        << good_affixes << fails << "^roots\\.csv:4: unterminated quoted field \\(opened on line 2\\)$";
    QTest::newRow("text after a closing quote") << header + "-L-,\"human\"being\n"
                                                << good_affixes << fails << "^roots\\.csv:2: .*closing quote";
    QTest::newRow("non-empty extra field") << header + "-L-,human,,extra\n"
                                           << good_affixes << fails << "^roots\\.csv:2: .*field";
    QTest::newRow("NUL byte in a field")
        << header + QByteArray("-L-,hu\0man\n", 11) << good_affixes << fails << "^roots\\.csv:2: .*NUL";
    QTest::newRow("classic Mac line ends")
        << QByteArray("Root,Meaning\r-L-,human being\r") << good_affixes << fails
        << "^roots\\.csv:1: a lone CR \\(a classic Mac line end\\) in the header line";
    QTest::newRow("classic Mac line ends after the header")
        << header + "-L-,human being\r-R-,red\r-ZV-,dog\n"
        << good_affixes << fails
        << "^roots\\.csv:2: record has 4 fields, the header has 2; a lone CR \\(a classic Mac line end\\) in "
           "the line; only LF and CRLF end a line$";
    QTest::newRow("a quote left open, taken as closed lines later")
        << header + "-L-,human being,\"unterminated\n-ZV-,\"dog, dingo\"\n-RR-,cat\n"
        << good_affixes << fails
        << "^roots\\.csv:3: text after the closing quote of field 3 \\(opened on line 2\\)$";

    // Sizes the reader must accept and still open the window: 4 << 20 is 4,194,304 bytes on one
    // line, and the million blank lines before the row are passed over.
    QTest::newRow("header and no rows") << header << good_affixes << opens << QString();
    QTest::newRow("a line of four megabytes") << header + "-L-," + QByteArray(4 << 20, 'a') + "\n"
                                              << good_affixes << opens << QString();
    QTest::newRow("a header of 10,000 columns")
        << many_columns_header() << good_affixes << opens << QString();
    QTest::newRow("a million blank lines") << header + QByteArray(1000000, '\n') + "-L-,human\n"
                                           << good_affixes << opens << QString();
}

// Each case writes the two files into a fresh folder and starts the program there, so no earlier
// case's files can be found.
void startup_files_test::lexicon_files()
{
    QFETCH(QByteArray, roots);
    QFETCH(QByteArray, affixes);
    QFETCH(outcome, expected);
    QFETCH(QString, error_line);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(place_lexicon(work.path(), roots, affixes));

    QProcess tool;
    // The session's environment points the program at the private display.
    tool.setProcessEnvironment(session.environment);
    tool.setWorkingDirectory(work.path());
    tool.start(QStringLiteral(LOOKUP_TOOL_PATH), QStringList());
    QVERIFY(tool.waitForStarted());

    switch (expected) {
    case outcome::exits_without_window:
        // A box or a window would block until someone closes it, so ending by itself shows there was none.
        QVERIFY2(tool.waitForFinished(30000), "the program did not end by itself");
        break;
    case outcome::error_box: {
        QStringList boxes;
        // A failed check inside a helper returns only from that helper, so the test stops here by
        // asking whether the case has already failed.
        wait_for_window(session, "^Error$", tool, boxes);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(x_windows(session, "Morpheme Lookup").isEmpty(), "a main window is behind the box");
        // Return closes the box the way a user would. The program is expected to end after that,
        // with status 2.
        press_return(session, boxes.first());
        QVERIFY2(tool.waitForFinished(20000), "the program did not end after its box was closed");
        break;
    }
    case outcome::main_window: {
        QStringList windows;
        wait_for_window(session, "Morpheme Lookup", tool, windows);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(x_windows(session, "^Error$").isEmpty());
        // The window case returns before the stderr checks, because a terminated program has no
        // exit status of its own to compare.
        QCOMPARE(tool.state(), QProcess::Running);
        tool.terminate();
        QVERIFY(tool.waitForFinished(10000));
        return;
    }
    }

    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), expected == outcome::error_box ? missing_status : unreadable_status);
    // SkipEmptyParts drops the empty piece after the final newline, so one reported line counts as
    // one.
    const QStringList lines =
        QString::fromUtf8(tool.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(QRegularExpression(error_line).match(lines.first()).hasMatch(), qPrintable(lines.first()));
}

void startup_files_test::a_short_read_data()
{
    QTest::addColumn<QByteArray>("roots");
    QTest::addColumn<int>("short_read"); // the read of roots.csv that comes back with nothing

    // Rows are added until the file reaches 3 << 20 bytes (3,145,728), which makes the file large
    // enough that the second read can be the one cut short.
    QByteArray rows = "Root,Meaning\n";
    for (int i = 0; rows.size() < (3 << 20); ++i)
        rows += "-L" + QByteArray::number(i) + "-,human being " + QByteArray::number(i) + "\n";
    QTest::newRow("the first read of a small file") << good_roots << 1;
    QTest::newRow("the second read of a 3 MiB file") << rows << 2;
}

// A file that is cut short while it is read is a changed file, whatever its first part may look like.
// strace stands in for the shrinking file: it makes one read of roots.csv return no bytes.
void startup_files_test::a_short_read()
{
    QFETCH(QByteArray, roots);
    QFETCH(int, short_read);

    // Tracing can be refused on some machines. Tracing true first tells that apart from a failure
    // of the program, and the case is skipped instead.
    QProcess probe;
    probe.start(QStringLiteral("strace"), {"-qq", "-o", "/dev/null", "true"});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("strace cannot trace here");

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(place_lexicon(work.path(), roots, good_affixes));
    QProcess tool;
    tool.setProcessEnvironment(session.environment);
    tool.setWorkingDirectory(work.path());
    // -o /dev/null discards the trace, so stderr holds only the program's lines. -P and
    // trace=pread64 narrow the matching calls to reads of roots.csv. The inject option makes the
    // Nth of those reads return 0 bytes, and -f follows any child processes.
    tool.start(QStringLiteral("strace"),
        {"-f", "-qq", "-o", "/dev/null", "-P", work.path() + "/roots.csv", "-e", "trace=pread64", "-e",
            "inject=pread64:retval=0:when=" + QString::number(short_read), QStringLiteral(LOOKUP_TOOL_PATH)});
    QVERIFY(tool.waitForStarted());
    QVERIFY2(tool.waitForFinished(30000), "the program did not end by itself");
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    // The one expected line is about the file changing, not a parse error about the part that was
    // read before the empty read.
    QCOMPARE(tool.exitCode(), unreadable_status);
    const QStringList lines =
        QString::fromUtf8(tool.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList {"roots.csv changed while it was being read"});
}

QTEST_GUILESS_MAIN(startup_files_test)
#include "startup_files_test.moc"
