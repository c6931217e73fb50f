// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/e2e/x_session.h"
#include "tests/support/startup_fixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

using namespace test_support;

// The launcher as the menu entry starts it: installed under a scratch prefix, with the user's lexicon
// folder in a scratch XDG_DATA_HOME, on a private X server (or with no display at all).

namespace {

enum class outcome {
    launcher_box, ///< the launcher's own box, titled "Ithkuil Lookup"; nothing else on screen
    program_box, ///< lookup_tool's "Error" box only: the launcher adds none
    exits_without_window, ///< ends by itself: nothing could be shown
    main_window,
};

const QString launcher_box_title = QStringLiteral("^Ithkuil Lookup$");
const QString program_box_title = QStringLiteral("^Error$");
const QString main_window_title = QStringLiteral("Morpheme Lookup");
const QString gloss_window_title = QStringLiteral("^Ithkuil Gloss$");

// Both awks that Debian offers as awk: the launcher must work with whichever the machine has.
const QStringList awks = {QStringLiteral("mawk"), QStringLiteral("gawk")};

// The launcher, in a process group of its own: a case that fails early ends the whole group, so that no
// program or box of it is left on screen for the next case to find.
struct launcher_run
{
    QProcess process;

    ~launcher_run()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(5000);
    }
};

// The user's lexicon folder, in data_home as the launcher looks for it.
bool place_user_lexicon(const QTemporaryDir &data_home, const QByteArray &roots, const QByteArray &affixes)
{
    const QString lexicon_dir = data_home.filePath(QStringLiteral("ithkuil-lookup"));
    return data_home.isValid() && QDir().mkpath(lexicon_dir) && place_lexicon(lexicon_dir, roots, affixes);
}

} // namespace

Q_DECLARE_METATYPE(outcome)

class launcher_test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void start_from_the_menu_data();
    void start_from_the_menu();

    // The gloss window's entry (ithkuil-lookup --gloss), through the same cases.
    void gloss_from_the_menu_data() { start_from_the_menu_data(); }

    void gloss_from_the_menu() { start_from_the_menu(); }

    void error_lines_pass_at_once_data();
    void error_lines_pass_at_once();
    void box_keeps_the_last_lines_data();
    void box_keeps_the_last_lines();

private:
    // For the launcher, with the user's lexicon folder in data_home; awk, when named, is the one it
    // finds first on its PATH.
    QProcessEnvironment launcher_environment(
        const QString &data_home, bool display, bool runtime_dir, const QString &awk) const;
    // Starts the launcher installed under launcher_prefix, or under prefix when that is empty.
    void start_launcher(QProcess &launcher, const QProcessEnvironment &environment,
        const QString &launcher_prefix = QString(), const QStringList &arguments = {}) const;

    x_session session;
    QTemporaryDir prefix;
    QTemporaryDir awk_dirs; ///< a folder for each of awks, holding a link named awk to it
};

void launcher_test::initTestCase()
{
    QVERIFY(prefix.isValid());
    QProcess install;
    install.start(QStringLiteral("cmake"), {"--install", LOOKUP_BUILD_DIR, "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    QVERIFY(awk_dirs.isValid());
    for (const QString &awk : awks) {
        const QString program = QStandardPaths::findExecutable(awk);
        QVERIFY2(!program.isEmpty(), qPrintable(awk + " is needed: install it with the setup script"));
        QVERIFY(QDir(awk_dirs.path()).mkdir(awk));
        QVERIFY(QFile::link(program, awk_dirs.filePath(awk + QStringLiteral("/awk"))));
    }
    start_x_session(session);
}

void launcher_test::cleanupTestCase()
{
    stop_x_session(session);
}

QProcessEnvironment launcher_test::launcher_environment(
    const QString &data_home, bool display, bool runtime_dir, const QString &awk) const
{
    QProcessEnvironment environment = session.environment;
    environment.insert("XDG_DATA_HOME", data_home);
    if (!display) {
        environment.remove("DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    // Without it the toolkit warns on every start, as it does in many a desktop session.
    if (!runtime_dir)
        environment.remove("XDG_RUNTIME_DIR");
    if (!awk.isEmpty())
        environment.insert("PATH", awk_dirs.filePath(awk) + QLatin1Char(':') + environment.value("PATH"));
    return environment;
}

void launcher_test::start_launcher(QProcess &launcher, const QProcessEnvironment &environment,
    const QString &launcher_prefix, const QStringList &arguments) const
{
    launcher.setProcessEnvironment(environment);
    launcher.setChildProcessModifier([] {
        ::setpgid(0, 0);
    });
    launcher.start(
        (launcher_prefix.isEmpty() ? prefix.path() : launcher_prefix) + QStringLiteral("/bin/ithkuil-lookup"),
        arguments);
}

void launcher_test::start_from_the_menu_data()
{
    QTest::addColumn<QByteArray>("roots");
    QTest::addColumn<QByteArray>("affixes");
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("runtime_dir"); // whether XDG_RUNTIME_DIR is set
    QTest::addColumn<QString>("awk"); // empty for the machine's own
    QTest::addColumn<outcome>("expected");
    QTest::addColumn<int>("exit_status");
    // Regular expressions, one for each line of the launcher's stderr, in order.
    QTest::addColumn<QStringList>("error_lines");
    // For the launcher's box: a regular expression its whole text must match.
    QTest::addColumn<QString>("box_text");

    const QString intro = QStringLiteral("^Ithkuil Lookup ended with an error\\.\n\n");
    const QString bad_line = QStringLiteral("roots\\.csv:2: invalid UTF-8 at byte 21");
    const QString runtime_warning =
        QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '[^'\n]+'");

    // In the box the file is named by its whole path, and the user's folder can be written afresh.
    const QString user_file = QStringLiteral("/[^\n]*/ithkuil-lookup/");
    const QString fix_hint =
        QStringLiteral("\n\nRun ithkuil-lookup-get-lexicon to write the lexicon in /[^\n]*/"
                       "ithkuil-lookup afresh \\(files there that it did not write are kept "
                       "aside\\)\\.");

    QTest::newRow("unreadable lexicon: the launcher shows the line")
        << invalid_utf8_roots << good_affixes << true << true << QString() << outcome::launcher_box << 1
        << QStringList {"^" + bad_line + "$"} << intro + user_file + bad_line + fix_hint + "$";
    QTest::newRow("unreadable affixes: the launcher shows the line")
        << good_roots << QByteArray("\n\n") << true << true << QString() << outcome::launcher_box << 1
        << QStringList {"^affixes_standard\\.csv: .*header"}
        << intro + user_file + "affixes_standard\\.csv: [^\n]*header[^\n]*" + fix_hint + "$";
    QTest::newRow("missing file: the program's own box, none added")
        << good_roots << missing << true << true << QString() << outcome::program_box << 2
        << QStringList {"^affixes_standard\\.csv: not found"} << QString();
    QTest::newRow("no display: the line on stderr only")
        << invalid_utf8_roots << good_affixes << false << true << QString() << outcome::exits_without_window
        << 1 << QStringList {"^" + bad_line + "$"} << QString();
    QTest::newRow("good lexicon: the window, no box")
        << good_roots << good_affixes << true << true << QString() << outcome::main_window << 0
        << QStringList() << QString();
    // The toolkit's lines reach stderr as the toolkit wrote them, and the box after the program's own.
    for (const QString &awk : awks) {
        QTest::addRow("a toolkit warning, with %s: the program's line first, the warning after it, marked",
            qPrintable(awk))
            << invalid_utf8_roots << good_affixes << true << false << awk << outcome::launcher_box << 1
            << QStringList {"^" + runtime_warning + "$", "^" + bad_line + "$"}
            << intro + user_file + bad_line + fix_hint + "\n\nMessages from the toolkit \\(Qt\\):\n"
                + runtime_warning + "$";
    }
}

void launcher_test::start_from_the_menu()
{
    QFETCH(QByteArray, roots);
    QFETCH(QByteArray, affixes);
    QFETCH(bool, display);
    QFETCH(bool, runtime_dir);
    QFETCH(QString, awk);
    QFETCH(outcome, expected);
    QFETCH(int, exit_status);
    QFETCH(QStringList, error_lines);
    QFETCH(QString, box_text);
    const bool gloss = QByteArray(QTest::currentTestFunction()) == "gloss_from_the_menu";
    const QString window_title = gloss ? gloss_window_title : main_window_title;

    QTemporaryDir data_home;
    QVERIFY(place_user_lexicon(data_home, roots, affixes));
    launcher_run run;
    QProcess &launcher = run.process;
    start_launcher(launcher, launcher_environment(data_home.path(), display, runtime_dir, awk), QString(),
        gloss ? QStringList {QStringLiteral("--gloss")} : QStringList());
    QVERIFY(launcher.waitForStarted());

    switch (expected) {
    case outcome::launcher_box:
    case outcome::program_box: {
        const QString title = expected == outcome::launcher_box ? launcher_box_title : program_box_title;
        QStringList boxes;
        wait_for_window(session, title, launcher, boxes);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(x_windows(session, window_title).isEmpty(), "a main window is on screen");
        QVERIFY(x_windows(session, expected == outcome::launcher_box ? program_box_title : launcher_box_title)
                    .isEmpty());
        if (qEnvironmentVariableIsSet("LOOKUP_LAUNCHER_SCREENSHOT") && expected == outcome::launcher_box) {
            QProcess::execute(QStringLiteral("sh"),
                {"-c", "xwd -root -display \"$0\" | convert xwd:- \"$1\"",
                    session.environment.value("DISPLAY"),
                    qEnvironmentVariable("LOOKUP_LAUNCHER_SCREENSHOT")});
        }
        if (expected == outcome::launcher_box) {
            const QString text = copy_box_text(session, boxes.first());
            QVERIFY2(
                QRegularExpression(box_text).match(text).hasMatch(), qPrintable("the box says: " + text));
        }
        press_return(session, boxes.first());
        // The launcher shows its box before it ends, so ending once the program's box is closed also
        // shows that it added none.
        QVERIFY2(launcher.waitForFinished(20000), "the launcher did not end after the box was closed");
        break;
    }
    case outcome::exits_without_window:
        QVERIFY2(launcher.waitForFinished(30000), "the launcher did not end by itself");
        break;
    case outcome::main_window: {
        QStringList windows;
        wait_for_window(session, window_title, launcher, windows);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(x_windows(session, program_box_title).isEmpty());
        QVERIFY(x_windows(session, launcher_box_title).isEmpty());
        // Stopping the launcher stops the program it started, and that is no failure to show.
        launcher.terminate();
        QVERIFY(launcher.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(x_windows(session, window_title).isEmpty(), 10000);
        QVERIFY(x_windows(session, launcher_box_title).isEmpty());
        return;
    }
    }

    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), exit_status);
    const QString errors = QString::fromUtf8(launcher.readAllStandardError());
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == error_lines.size(),
        qPrintable("stderr: " + errors + "\nstdout: " + launcher.readAllStandardOutput()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(QRegularExpression(error_lines[i]).match(lines[i]).hasMatch(), qPrintable(lines[i]));
}

void launcher_test::error_lines_pass_at_once_data()
{
    QTest::addColumn<QString>("awk");
    for (const QString &awk : awks)
        QTest::newRow(qPrintable(awk)) << awk;
}

// A bad pattern is reported on stderr while the window stays open: the launcher must pass the line on
// as it comes, not when the program ends.
void launcher_test::error_lines_pass_at_once()
{
    QFETCH(QString, awk);

    QTemporaryDir data_home;
    QVERIFY(place_user_lexicon(data_home, good_roots, good_affixes));
    launcher_run run;
    QProcess &launcher = run.process;
    start_launcher(launcher, launcher_environment(data_home.path(), true, true, awk));
    QVERIFY(launcher.waitForStarted());
    QStringList windows;
    wait_for_window(session, main_window_title, launcher, windows);
    if (QTest::currentTestFailed())
        return;

    // The search field is first in the focus chain, the Search button two after it.
    QElapsedTimer since_search;
    since_search.start();
    press_keys(session, windows.first(), {"Tab", "parenleft", "Tab", "Tab", "space"});
    launcher.setReadChannel(QProcess::StandardError); // for waitForReadyRead
    const QRegularExpression reported(QStringLiteral("(^|\n)search_entries: invalid search pattern[^\n]*\n"));
    QByteArray errors;
    // A generous bound, for a loaded machine: held back, the line would come only once the program ends.
    const QDeadlineTimer deadline(20000);
    while (!reported.match(QString::fromUtf8(errors)).hasMatch() && !deadline.hasExpired()
        && launcher.state() == QProcess::Running) {
        launcher.waitForReadyRead(100);
        errors += launcher.readAllStandardError();
    }
    const qint64 waited_ms = since_search.elapsed();
    QVERIFY2(reported.match(QString::fromUtf8(errors)).hasMatch(),
        qPrintable("no pattern error on stderr while the window was open; stderr: " + errors));
    qInfo("with %s, the line reached the launcher's stderr %lld ms after the keys began", qPrintable(awk),
        static_cast<long long>(waited_ms));
    QCOMPARE(launcher.state(), QProcess::Running);
    QVERIFY(!x_windows(session, main_window_title).isEmpty());

    launcher.terminate();
    QVERIFY(launcher.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(x_windows(session, main_window_title).isEmpty(), 10000);
}

void launcher_test::box_keeps_the_last_lines_data()
{
    // What a stand-in for lookup_tool writes before it fails: its own lines as they are, and the
    // toolkit's as Qt writes them, between what comes before and after the message in Qt's pattern,
    // given here as <qt> and </qt>.
    QTest::addColumn<QString>("awk");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("box_text");

    const QString intro = QStringLiteral("Ithkuil Lookup ended with an error.\n\n");
    const QString heading = QStringLiteral("\n\nMessages from the toolkit (Qt):\n");
    // 400 bytes, 200 characters: cut at 300 bytes whatever the locale's idea of a character.
    const QByteArray long_line = QByteArray("\xC3\xA9").repeated(200);
    QByteArray thirteen_lines = "<qt>qt.qpa.xcb: before them all</qt>\n";
    QString last_twelve;
    for (int i = 1; i <= 12; ++i) {
        thirteen_lines += "line " + QByteArray::number(i) + "\n";
        if (i > 1)
            last_twelve += QStringLiteral("line %1\n").arg(i);
    }
    thirteen_lines += long_line + "\n";
    last_twelve += QStringLiteral("é").repeated(150) + "…";
    QByteArray few_lines;
    QString toolkit_end;
    for (int i = 1; i <= 10; ++i) {
        few_lines += "<qt>qt.a: warning " + QByteArray::number(i) + "</qt>\n";
        if (i > 2)
            toolkit_end += QStringLiteral("qt.a: warning %1\n").arg(i);
    }
    few_lines += "search_entries: one\n<qt>qt.b: a message\nof two lines</qt>\nroots.csv:2: two\n";
    toolkit_end += "qt.b: a message\nof two lines";

    for (const QString &awk : awks) {
        QTest::addRow(
            "with %s: 13 lines of its own, the last 12, a long one cut at 300 bytes", qPrintable(awk))
            << awk << thirteen_lines << intro + last_twelve;
        QTest::addRow(
            "with %s: two lines of its own first, then the toolkit's last 10, whole", qPrintable(awk))
            << awk << few_lines
            << intro
                + "search_entries: one\n$DIR/roots.csv:2: two\n\nRun ithkuil-lookup-get-lexicon to write the "
                  "lexicon in $DIR afresh (files there that it did not write are kept aside)."
                + heading + toolkit_end;
    }
}

// Every line on stderr as written; in the box at most 12, the program's own first. A stand-in for
// lookup_tool writes the lines, so that their number and shape are the test's to choose.
void launcher_test::box_keeps_the_last_lines()
{
    QFETCH(QString, awk);
    QFETCH(QByteArray, stream);
    QFETCH(QString, box_text);

    // The installed launcher and helpers, beside a lookup_tool that replays the stream and fails.
    QTemporaryDir stand_in;
    QVERIFY(stand_in.isValid());
    QVERIFY(QDir(stand_in.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(stand_in.path()).mkpath(QStringLiteral("libexec")));
    QVERIFY(QFile::copy(prefix.filePath(QStringLiteral("bin/ithkuil-lookup")),
        stand_in.filePath(QStringLiteral("bin/ithkuil-lookup"))));
    QVERIFY(QFile::link(prefix.filePath(QStringLiteral("libexec/ithkuil-lookup")),
        stand_in.filePath(QStringLiteral("libexec/ithkuil-lookup"))));
    QFile stream_file(stand_in.filePath(QStringLiteral("bin/stream")));
    QVERIFY(stream_file.open(QIODevice::WriteOnly) && stream_file.write(stream) == stream.size());
    stream_file.close();
    QFile program(stand_in.filePath(QStringLiteral("bin/lookup_tool")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n"
                  "before=\"${QT_MESSAGE_PATTERN%%\\%\\{*}\"\n"
                  "after=\"${QT_MESSAGE_PATTERN##*\\}}\"\n"
                  "sed -e \"s|<qt>|$before|\" -e \"s|</qt>|$after|\" \"$(dirname \"$0\")/stream\" >&2\n"
                  "exit 1\n");
    program.close();
    QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));

    QTemporaryDir data_home;
    QVERIFY(place_user_lexicon(data_home, good_roots, good_affixes));
    QProcessEnvironment environment = launcher_environment(data_home.path(), true, true, awk);
    // A desktop session's locale, in which an awk may count characters rather than bytes.
    environment.insert("LC_ALL", "C.UTF-8");
    launcher_run run;
    QProcess &launcher = run.process;
    start_launcher(launcher, environment, stand_in.path());
    QVERIFY(launcher.waitForStarted());
    QStringList boxes;
    wait_for_window(session, launcher_box_title, launcher, boxes);
    if (QTest::currentTestFailed())
        return;
    const QString text = copy_box_text(session, boxes.first());
    QCOMPARE(text, QString(box_text).replace("$DIR", data_home.filePath(QStringLiteral("ithkuil-lookup"))));
    press_return(session, boxes.first());
    QVERIFY2(launcher.waitForFinished(20000), "the launcher did not end after the box was closed");
    QCOMPARE(launcher.exitCode(), 1);
    QByteArray written = stream;
    written.replace("<qt>", "").replace("</qt>", "");
    QCOMPARE(launcher.readAllStandardError(), written);
}

QTEST_GUILESS_MAIN(launcher_test)
#include "launcher_test.moc"
