// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/e2e/x_session.h"
#include "tests/support/startup_fixtures.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The launcher as the menu entry starts it: installed under a scratch prefix, with the user's lexicon
// folder in a scratch XDG_DATA_HOME, on a private X server (or with no display at all).

using namespace startup_fixtures;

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

private:
    x_session session;
    QTemporaryDir prefix;
};

void launcher_test::initTestCase()
{
    QVERIFY(prefix.isValid());
    QProcess install;
    install.start(QStringLiteral("cmake"), {"--install", LOOKUP_BUILD_DIR, "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    start_x_session(session);
}

void launcher_test::cleanupTestCase()
{
    stop_x_session(session);
}

void launcher_test::start_from_the_menu_data()
{
    QTest::addColumn<QByteArray>("roots");
    QTest::addColumn<QByteArray>("affixes");
    QTest::addColumn<bool>("display");
    QTest::addColumn<outcome>("expected");
    QTest::addColumn<int>("exit_status");
    QTest::addColumn<QString>("error_line"); // a regular expression the launcher's stderr must match

    QTest::newRow("unreadable lexicon: the launcher shows the line")
        << invalid_utf8_roots << good_affixes << true << outcome::launcher_box << 1
        << "^roots\\.csv:2: invalid UTF-8 at byte 21$";
    QTest::newRow("unreadable affixes: the launcher shows the line")
        << good_roots << QByteArray("\n\n") << true << outcome::launcher_box << 1
        << "^affixes_standard\\.csv: .*header";
    QTest::newRow("missing file: the program's own box, none added")
        << good_roots << missing << true << outcome::program_box << 2 << "^affixes_standard\\.csv: not found";
    QTest::newRow("no display: the line on stderr, as ever")
        << invalid_utf8_roots << good_affixes << false << outcome::exits_without_window << 1
        << "^roots\\.csv:2: invalid UTF-8 at byte 21$";
    QTest::newRow("good lexicon: the window, no box")
        << good_roots << good_affixes << true << outcome::main_window << 0 << QString();
}

void launcher_test::start_from_the_menu()
{
    QFETCH(QByteArray, roots);
    QFETCH(QByteArray, affixes);
    QFETCH(bool, display);
    QFETCH(outcome, expected);
    QFETCH(int, exit_status);
    QFETCH(QString, error_line);

    QTemporaryDir data_home;
    QVERIFY(data_home.isValid());
    const QString lexicon_dir = data_home.path() + QStringLiteral("/ithkuil-lookup");
    QVERIFY(QDir().mkpath(lexicon_dir));
    QVERIFY(place_lexicon(lexicon_dir, roots, affixes));

    QProcessEnvironment environment = session.environment;
    environment.insert("XDG_DATA_HOME", data_home.path());
    if (!display) {
        environment.remove("DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.start(prefix.path() + QStringLiteral("/bin/ithkuil-lookup"), QStringList());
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
        QVERIFY2(x_windows(session, main_window_title).isEmpty(), "a main window is on screen");
        QVERIFY(x_windows(session, expected == outcome::launcher_box ? program_box_title : launcher_box_title)
                    .isEmpty());
        if (qEnvironmentVariableIsSet("LOOKUP_LAUNCHER_SCREENSHOT") && expected == outcome::launcher_box) {
            QProcess::execute(QStringLiteral("sh"),
                {"-c", "xwd -root -display \"$0\" | convert xwd:- \"$1\"",
                    session.environment.value("DISPLAY"),
                    qEnvironmentVariable("LOOKUP_LAUNCHER_SCREENSHOT")});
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
        wait_for_window(session, main_window_title, launcher, windows);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(x_windows(session, program_box_title).isEmpty());
        QVERIFY(x_windows(session, launcher_box_title).isEmpty());
        // Stopping the launcher stops the program it started, and that is no failure to show.
        launcher.terminate();
        QVERIFY(launcher.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(x_windows(session, main_window_title).isEmpty(), 10000);
        QVERIFY(x_windows(session, launcher_box_title).isEmpty());
        return;
    }
    }

    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), exit_status);
    const QString errors = QString::fromUtf8(launcher.readAllStandardError());
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(
        lines.size() == 1, qPrintable("stderr: " + errors + "\nstdout: " + launcher.readAllStandardOutput()));
    QVERIFY2(QRegularExpression(error_line).match(lines.first()).hasMatch(), qPrintable(lines.first()));
}

QTEST_GUILESS_MAIN(launcher_test)
#include "launcher_test.moc"
