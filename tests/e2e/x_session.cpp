// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/e2e/x_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>

void start_x_session(x_session &session)
{
    // The server's own chatter must not fill a pipe nobody reads, or it stops answering; and it must not
    // reset when one case's program leaves, or the next case may find no server to connect to.
    session.xvfb.setStandardErrorFile(QProcess::nullDevice());
    session.xvfb.start(QStringLiteral("Xvfb"),
        {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
    QVERIFY2(session.xvfb.waitForStarted(), "Xvfb is needed: install it with the setup script");
    QTRY_VERIFY_WITH_TIMEOUT(session.xvfb.canReadLine(), 10000);
    const QByteArray display = session.xvfb.readLine().trimmed();
    QVERIFY(!display.isEmpty());
    session.environment = QProcessEnvironment::systemEnvironment();
    session.environment.insert("DISPLAY", ":" + QString::fromLatin1(display));
    session.environment.remove("WAYLAND_DISPLAY");
    session.environment.insert("QT_QPA_PLATFORM", "xcb");
    session.environment.insert("XDG_RUNTIME_DIR", session.runtime_dir.path());
}

void stop_x_session(x_session &session)
{
    session.xvfb.terminate();
    session.xvfb.waitForFinished();
}

namespace {

bool run_helper(
    const x_session &session, const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess helper;
    helper.setProcessEnvironment(session.environment);
    helper.start(program, arguments);
    if (!helper.waitForFinished(10000)) {
        // Never let a stuck helper hold the test: QProcess's destructor would wait for it.
        helper.kill();
        helper.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = helper.readAllStandardOutput();
    return helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
}

bool run_xdotool(const x_session &session, const QStringList &arguments, QByteArray *output)
{
    return run_helper(session, QStringLiteral("xdotool"), arguments, output);
}

} // namespace

QStringList x_windows(const x_session &session, const QString &title_pattern)
{
    QByteArray output;
    if (!run_xdotool(session, {"search", "--onlyvisible", "--name", title_pattern}, &output))
        return {};
    return QString::fromLatin1(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits on the wall clock, since each look is a process of its own.
void wait_for_window(
    const x_session &session, const QString &title_pattern, QProcess &process, QStringList &found)
{
    const QDeadlineTimer deadline(30000);
    while ((found = x_windows(session, title_pattern)).isEmpty()) {
        // QVERIFY2 builds its message every time, and reading the error stream would use it up.
        if (process.state() != QProcess::Running) {
            QFAIL(qPrintable("the program ended with status " + QString::number(process.exitCode()) + ": "
                + QString::fromUtf8(process.readAllStandardError())));
        }
        QVERIFY2(!deadline.hasExpired(), qPrintable("no window titled like " + title_pattern + " appeared"));
        QTest::qWait(100);
    }
}

void press_return(const x_session &session, const QString &window)
{
    press_keys(session, window, {"Return"});
}

void press_keys(const x_session &session, const QString &window, const QStringList &keys)
{
    run_xdotool(session, QStringList {"windowfocus", "--sync", window, "key"} + keys, nullptr);
}

QString copy_box_text(const x_session &session, const QString &window)
{
    QByteArray geometry;
    if (!run_xdotool(session, {"getwindowgeometry", "--shell", window}, &geometry))
        return {};
    const QRegularExpressionMatch width =
        QRegularExpression(QStringLiteral("WIDTH=(\\d+)")).match(QString::fromLatin1(geometry));
    if (!width.hasMatch())
        return {};
    // The text's first line runs along the top, right of the icon: a click there gives the text the
    // focus, whose select-all and copy keys then take the whole of it.
    const QString x = QString::number(width.captured(1).toInt() / 2);
    run_xdotool(session, {"mousemove", "--window", window, x, "20", "click", "1"}, nullptr);
    press_keys(session, window, {"ctrl+a", "ctrl+c"});
    QByteArray copied;
    if (!run_helper(session, QStringLiteral("xclip"), {"-o", "-selection", "clipboard"}, &copied))
        return {};
    return QString::fromUtf8(copied);
}
