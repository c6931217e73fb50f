// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_driver.h"
#include "ui/main_window.h"
#include "ui/results_model.h"

#include <QProcess>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace test_support;

// The same query and category, typed into the real window and given to the search program: both list
// the same rows, with the same columns and cell texts, in the same order.

using rows_texts = QList<QStringList>; // the column names, then one list per row

class same_search_test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void window_and_program_list_the_same_rows_data();
    void window_and_program_list_the_same_rows();

private:
    rows_texts window_rows(const QString &query, const QString &category);
    static rows_texts program_rows(const QString &query, const QString &category);

    // Read once from the examples folder, the same folder program_rows runs the search program in,
    // so the window and the program search one lexicon.
    lexicon::loaded_lexicon tables;
    std::unique_ptr<ui::main_window> window;
    std::unique_ptr<box_catcher> catcher;
};

void same_search_test::initTestCase()
{
    lexicon::load_result loaded = lexicon::load_lexicon(LOOKUP_SOURCE_DIR "/examples");
    QVERIFY(loaded.tables);
    tables = std::move(*loaded.tables);
}

void same_search_test::init()
{
    // Made anew for each row, so boxes caught in one row are not counted in the next.
    catcher = std::make_unique<box_catcher>();
    QTableView *table = nullptr;
    test_support::open_main_window(window, table, tables);
}

void same_search_test::cleanup()
{
    // The window goes first, and only then are the caught boxes cleared and checked.
    window.reset();
    catcher->boxes.clear(); // the "No results" boxes were expected
    verify_nothing_left(catcher);
}

// Returns an empty list when the search shows no rows. Otherwise it returns the header names, then
// one list of cell texts per row, in the model's order. One match thus gives a list of two: the
// header and that row.
rows_texts same_search_test::window_rows(const QString &query, const QString &category)
{
    test_support::type_and_search(window.get(), query, category);

    const QAbstractItemModel *model = control<QTableView>(window.get(), "results_view")->model();
    rows_texts rows;
    // No header is added here, to match program_rows, which returns an empty list when the program
    // ends with status 1.
    if (model->rowCount() == 0)
        return rows;
    QStringList names;
    for (int column = 0; column < model->columnCount(); ++column)
        names << model->headerData(column, Qt::Horizontal).toString();
    rows << names;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data(ui::full_text_role).toString();
        rows << cells;
    }
    return rows;
}

// Runs the search program and reads its CSV back into the shape window_rows gives: header names,
// then one list per row, or an empty list for status 1. Any other outcome becomes a one-row list
// of message texts. That list cannot equal the window's rows, so the failing QCOMPARE shows it.
rows_texts same_search_test::program_rows(const QString &query, const QString &category)
{
    QProcess search;
    search.setWorkingDirectory(LOOKUP_SOURCE_DIR "/examples");
    // The category is lowercased, so "All" becomes "all". The "--" ends the options, so queries
    // that begin with a dash, such as "-ẓk" or "-", are taken as the query.
    search.start(SEARCH_PROGRAM, {"--format", "csv", "--category", category.toLower(), "--", query});
    if (!search.waitForFinished(30000))
        return {{"the program did not end"}};
    if (search.exitCode() == 1)
        return {};
    const QByteArray out = search.readAllStandardOutput();
    if (search.exitCode() != 0)
        return {{"status " + QString::number(search.exitCode()),
            QString::fromUtf8(search.readAllStandardError())}};
    // Read back with the program's own reader, as a lexicon file.
    const lexicon::lexicon_table table =
        lexicon::parse_csv({out.constData(), std::size_t(out.size())}, "result.csv");
    rows_texts rows;
    QStringList names;
    for (const std::string &name : table.columns)
        names << QString::fromStdString(name);
    rows << names;
    for (std::size_t row = 0; row < table.row_count; ++row) {
        QStringList cells;
        for (std::size_t column = 0; column < table.columns.size(); ++column) {
            const std::string_view cell = lexicon::cell_text(table, row, column);
            // The string_view is not null-terminated, so its size is passed with its data.
            cells << QString::fromUtf8(cell.data(), qsizetype(cell.size()));
        }
        rows << cells;
    }
    return rows;
}

// Each row names a case and gives the query, the category under the window's names, and the number
// of rows both sides must list. For example, "every form" with "." expects 50 rows, and "every
// affix" with "-" in Affixes expects 20.
void same_search_test::window_and_program_list_the_same_rows_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("rows"); // the rows both find, so that the table shows each case's point

    QTest::newRow("english word") << "water"
                                  << "All" << 1;
    // Leading spaces, capitals and a trailing no-break space: both sides must still find the one
    // row.
    QTest::newRow("spaces and capitals") << "  KNIFE\u00A0"
                                         << "All" << 1;
    QTest::newRow("three letters are a form") << "sun"
                                              << "All" << 0;
    QTest::newRow("special letter") << "kšt"
                                    << "All" << 1;
    QTest::newRow("capital special letter") << "Š"
                                            << "Roots" << 3;
    QTest::newRow("form without special letters is english") << "vskl"
                                                             << "All" << 0;
    QTest::newRow("anchored form") << "^-k"
                                   << "Roots" << 4;
    QTest::newRow("any letter") << "k.t"
                                << "All" << 2;
    QTest::newRow("alternation") << "light|dark"
                                 << "All" << 1;
    QTest::newRow("whole word") << "\\bcat\\b"
                                << "All" << 1;
    // \B would find "knife"; lowercased to \b it finds no word that begins "nife".
    QTest::newRow("uppercase escape read as lowercase") << "\\Bnife"
                                                        << "Roots" << 0;
    QTest::newRow("right quote is a form, and only meanings hold it") << "’"
                                                                      << "All" << 0;
    QTest::newRow("affix form") << "-ẓk"
                                << "Affixes" << 1;
    QTest::newRow("affix form in roots") << "-ẓk"
                                         << "Roots" << 0;
    QTest::newRow("every form") << "."
                                << "All" << 50;
    QTest::newRow("every affix") << "-"
                                 << "Affixes" << 20;
    QTest::newRow("nothing") << "zzqxj"
                             << "All" << 0;
}

void same_search_test::window_and_program_list_the_same_rows()
{
    QFETCH(QString, query);
    QFETCH(QString, category);
    QFETCH(int, rows);
    const rows_texts shown = window_rows(query, category);
    const rows_texts written = program_rows(query, category);
    // Checked before the count, so a difference between the two sides is what gets reported even
    // when the count is also wrong.
    QCOMPARE(written, shown);
    // The header row is not counted. A header plus one row has size 2 and gives 1, and an empty
    // list gives 0.
    QCOMPARE(shown.isEmpty() ? 0 : shown.size() - 1, rows);
}

QTEST_MAIN(same_search_test)
#include "same_search_test.moc"
