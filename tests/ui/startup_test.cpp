// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/load.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/search_testing.h"
#include "tests/support/startup_fixtures.h"
#include "tests/support/ui_test_support.h"
#include "ui/startup.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace test_support;

// Checks how the program starts from a lexicon folder: which files fail, whether an error box
// appears, what single line goes to standard error and which exit status results. It also runs the
// built program in a subprocess and searches the sample lexicon in both directions.
class startup_test : public QObject
{
    Q_OBJECT

private slots:
    void load_at_start_data();
    void load_at_start();
    void broken_file_ends_the_program_without_a_window();
    void sample_lexicon_loads_and_answers_both_directions_data();
    void sample_lexicon_loads_and_answers_both_directions();
};

void startup_test::load_at_start_data()
{
    QTest::addColumn<QByteArray>("roots");
    QTest::addColumn<QByteArray>("affixes");
    QTest::addColumn<bool>("error_box");
    QTest::addColumn<QString>("error_line"); // a regular expression; empty: loads
    QTest::addColumn<int>("exit_status");

    // Missing files raise a Critical box and the missing status, while unreadable ones write only
    // an error line and use the unreadable status.
    const int missing_status = ui::exit_lexicon_missing;
    const int unreadable_status = ui::exit_lexicon_unreadable;
    QTest::newRow("roots missing") << missing << good_affixes << true << "^roots\\.csv: .*not found"
                                   << missing_status;
    QTest::newRow("affixes missing") << good_roots << missing << true
                                     << "^affixes_standard\\.csv: .*not found" << missing_status;
    // With both files missing there is still one box, and the error line names roots.csv, the file
    // reported first.
    QTest::newRow("both missing: one box, roots named")
        << missing << missing << true << "^roots\\.csv: .*not found" << missing_status;
    QTest::newRow("roots unreadable: no box") << invalid_utf8_roots << good_affixes << false
                                              << "^roots\\.csv:2: invalid UTF-8" << unreadable_status;
    // An affixes file made only of empty lines has no header, which counts as unreadable rather
    // than missing.
    QTest::newRow("affixes without a header: no box")
        << good_roots << QByteArray("\n\n") << false << "^affixes_standard\\.csv: .*header"
        << unreadable_status;
    QTest::newRow("both present") << good_roots << good_affixes << false << QString() << 0;
}

void startup_test::load_at_start()
{
    QFETCH(QByteArray, roots);
    QFETCH(QByteArray, affixes);
    QFETCH(bool, error_box);
    QFETCH(QString, error_line);
    QFETCH(int, exit_status);

    // The temporary folder is removed when `work` goes out of scope, so each data row starts from
    // an empty folder.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(place_lexicon(work.path(), roots, affixes));

    box_catcher catcher;
    cerr_capture errors;
    const ui::start_result started = test_support::load_at_start(work.path().toStdString());
    const std::optional<lexicon::loaded_lexicon> &tables = started.tables;
    QCOMPARE(started.exit_status, exit_status);

    // The box text names both files whichever one is missing.
    if (error_box) {
        QCOMPARE(catcher.boxes.size(), std::size_t {1});
        const box_record &box = catcher.boxes.front();
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("roots.csv or affixes_standard.csv not found in this folder."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.button_count, qsizetype {1});
        // The box belongs to no window and no other window exists, so it was shown before any main
        // window.
        QVERIFY(!box.owned_by_a_window);
        QCOMPARE(box.other_windows, qsizetype {0});
    } else {
        QCOMPARE(catcher.boxes.size(), std::size_t {0});
    }

    const QStringList lines = errors.str().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An empty `error_line` means loading succeeded: the good roots file has one row and the good
    // affixes file has two.
    if (error_line.isEmpty()) {
        QVERIFY(tables.has_value());
        QCOMPARE(tables->roots_df.row_count, std::size_t {1});
        QCOMPARE(tables->affixes_df.row_count, std::size_t {2});
        QCOMPARE(lines, QStringList());
        return;
    }
    QVERIFY(!tables.has_value());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(QRegularExpression(error_line).match(lines.first()).hasMatch(), qPrintable(lines.first()));
}

void startup_test::broken_file_ends_the_program_without_a_window()
{
    // A box or a window would keep the program running, so ending by itself shows there was neither.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(place_lexicon(work.path(), invalid_utf8_roots, good_affixes));

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.path());
    tool.setProcessEnvironment(environment);
    // The program is started in the temporary folder; the box text refers to "this folder", which
    // is where the broken roots file was placed.
    tool.setWorkingDirectory(work.path());
    tool.start(QStringLiteral(LOOKUP_TOOL_PATH), QStringList());
    QVERIFY(tool.waitForStarted());
    // The child gets 30 seconds to finish. If it is still running, it is killed and reaped before
    // the test fails.
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished();
        QFAIL("lookup_tool did not end by itself");
    }
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    // The child's exit code must match the unreadable status that `load_at_start` reports for the
    // same file.
    QCOMPARE(tool.exitCode(), ui::exit_lexicon_unreadable);
    const QStringList lines =
        QString::fromUtf8(tool.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(
        lines.first().startsWith(QLatin1String("roots.csv:2: invalid UTF-8")), qPrintable(lines.first()));
}

void startup_test::sample_lexicon_loads_and_answers_both_directions_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected_form"); // of the one row found

    // The queries are lowercase while the forms are uppercase, so a match also shows that Ithkuil
    // letters are compared without regard to case.
    QTest::newRow("Roots, Ithkuil") << "Roots"
                                    << "kšt"
                                    << "-KŠT-";
    QTest::newRow("Roots, English") << "Roots"
                                    << "knife"
                                    << "-ČKR-";
    QTest::newRow("Affixes, Ithkuil") << "Affixes"
                                      << "ẓk"
                                      << "-ẓk";
    QTest::newRow("Affixes, English") << "Affixes"
                                      << "frequency"
                                      << "-rp";
    QTest::newRow("All, Ithkuil") << "All"
                                  << "lḑ"
                                  << "-LḐ-";
    QTest::newRow("All, English") << "All"
                                  << "familiarity"
                                  << "-rļ";
    // Three letters are read as Ithkuil, and "Affix Abbreviation" is a form column by its name.
    QTest::newRow("Affixes, abbreviation") << "Affixes"
                                           << "DCD"
                                           << "-t";
    QTest::newRow("All, abbreviation") << "All"
                                       << "dcd"
                                       << "-t";
}

void startup_test::sample_lexicon_loads_and_answers_both_directions()
{
    QFETCH(QString, category);
    QFETCH(QString, query);
    QFETCH(QString, expected_form);

    // Loads the sample lexicon shipped with the program, which has 30 roots and 20 affixes. On
    // failure the loader's own message is shown.
    const lexicon::load_result loaded = lexicon::load_lexicon(EXAMPLES_DIR);
    QVERIFY2(loaded.tables.has_value(), loaded.failure.message.c_str());
    QCOMPARE(loaded.tables->roots_df.row_count, std::size_t {30});
    QCOMPARE(loaded.tables->affixes_df.row_count, std::size_t {20});

    // The query goes through `normalize_query` first, just as the window's input would, before
    // being searched under the given category.
    const lexicon::table_view found = lexicon::search_lexicon(loaded.tables->roots_df,
        loaded.tables->affixes_df, lexicon::normalize_query(query.toStdString()), category.toStdString());
    QCOMPARE(found.rows.size(), std::size_t {1});
    QString form; // in "All" a row has either a Root or an Affix
    // Keeps the last non-empty Root or Affix cell, so the form is found whichever of the two
    // columns the single row fills.
    for (std::size_t column = 0; column < found.columns.size(); ++column) {
        const std::string_view text = lexicon::cell_text(found, 0, column);
        if ((found.columns[column] == "Root" || found.columns[column] == "Affix") && !text.empty())
            form = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    QCOMPARE(form, expected_form);
}

QTEST_MAIN(startup_test)
#include "startup_test.moc"
