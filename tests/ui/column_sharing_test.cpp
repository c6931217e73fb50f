// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_driver.h"
#include "ui/cell_painting.h"
#include "ui/headings.h"
#include "ui/main_window.h"
#include "ui/results_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace test_support;

// How the results table shares its width out and serves its texts, checked by what a person sees: which
// cells the table cuts (by the same rule that draws them), which columns are wider than which, and that
// every column stays on screen. No padding, floor or need is worked out here.

namespace {

// Four copies of the sentence, far wider than any column at the window sizes used, so a column
// that holds it is cut.
const QByteArray long_gloss =
    QByteArray("a very long gloss that no column of the window can show whole, ").repeated(4);

// Three roots in file order: -L- with short glosses, -KŠT- with the long gloss in all three stems,
// and -ZV- whose Stem 1 starts with markup. Notes is empty in every row. Glosses are quoted
// because they contain commas. In Roots, the results columns are these CSV columns in the same
// order, so column 2 is Stem 1 Gloss.
QByteArray roots_csv()
{
    const QByteArray gloss = "\"" + long_gloss + "\"";
    return "Root,General Meaning,Stem 1 Gloss,Stem 2 Gloss,Stem 3 Gloss,Notes\n"
           "-L-,human being,adult human,child,elder,\n"
           "-KŠT-,chair,"
        + gloss + "," + gloss + "," + gloss
        + ",\n"
          "-ZV-,common canine,\"<b>x</b> "
        + long_gloss + "\"," + gloss + "," + gloss + ",\n";
}

// Two affixes with short texts, so in All their columns stay narrow or empty beside the roots'.
const char *const affixes_csv = "Affix,General Meaning,Degree 1 Gloss,Degree 2 Gloss,Degree 3 Gloss\n"
                                "-t,this X,here,there,yonder\n"
                                "-rx,similar X,alike,same,identical\n";

lexicon::loaded_lexicon make_tables(const QByteArray &roots, const QByteArray &affixes)
{
    // The second argument names each table's file, as the loader expects.
    return {lexicon::parse_csv(roots.toStdString(), "roots.csv"),
        lexicon::parse_csv(affixes.toStdString(), "affixes_standard.csv")};
}

// The full lexicon's shape: its columns, forms like its own, glosses of its lengths, "water" in a few
// meanings, and affixes whose General Meaning is their name or empty.
lexicon::loaded_lexicon real_shape_tables()
{
    QByteArray roots = "Root,General Meaning,Stem 1 Gloss,Stem 2 Gloss,Stem 3 Gloss\n";
    // Eight forms of different lengths. Each row puts "water" in Stem 1 and Stem 2, and
    // "watercolor" in Stem 3.
    const char *const forms[] = {"-RNSKW-", "-RNSKY-", "-ŇSKŘ-", "-ŢL-", "-ŢKW-", "-NŠKW-", "-MSPŘ-", "-L-"};
    int n = 0;
    for (const char *form : forms) {
        const QByteArray i = QByteArray::number(++n);
        // The running number makes every row's texts differ.
        roots += QByteArray(form) + ",bird of kind " + i + " and its young,a bird that lives near water " + i
            + ",\"a flock of birds, seen together over the wide water " + i
            + "\",\"watercolor paint of the birds " + i + ", as painters of the north make it\"\n";
    }
    QByteArray affixes = "Affix,Affix Abbreviation,General Meaning";
    for (int degree = 1; degree <= 9; ++degree)
        affixes += ",Degree " + QByteArray::number(degree) + " Gloss";
    affixes += "\n";
    // Two affixes have an empty General Meaning and one has the meaning "Water". Every affix's
    // nine Degree glosses mention water, so "water" finds all five in Affixes.
    const char *const names[][3] = {{"-t", "DDM", "Deictic Demonstratives"}, {"-tř", "DDX", ""},
        {"-tç", "OFF", "Path-oriented quasi-linear translative motion"}, {"-ţk", "WTR", "Water"},
        {"-ţn", "WVS", ""}};
    for (const auto &[form, abbreviation, meaning] : names) {
        affixes += QByteArray(form) + "," + abbreviation + "," + meaning;
        for (int degree = 1; degree <= 9; ++degree)
            affixes += ",\"with X's orientational face facing toward the water, degree "
                + QByteArray::number(degree) + "\"";
        affixes += "\n";
    }
    return make_tables(roots, affixes);
}

// The full lexicon's rows that "water" finds, in its order: 51 roots, then 3 affixes.
lexicon::loaded_lexicon water_tables()
{
    // WATER_FIXTURE is a directory path that the build defines; a file that cannot be opened stops
    // the whole run.
    const auto read = [](const char *name) {
        QFile file(QStringLiteral(WATER_FIXTURE "/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the fixture %s", name);
        return file.readAll();
    };
    return make_tables(read("roots.csv"), read("affixes_standard.csv"));
}

// A table of `columns` columns, each of one short word.
lexicon::loaded_lexicon wide_tables(int columns)
{
    // With columns = 3 the header is "Root,Gloss 1,Gloss 2" and the single row is
    // "-L-,word1,word2".
    QByteArray header = "Root";
    QByteArray row = "-L-";
    for (int i = 1; i < columns; ++i) {
        header += ",Gloss " + QByteArray::number(i);
        row += ",word" + QByteArray::number(i);
    }
    return make_tables(header + "\n" + row + "\n", affixes_csv);
}

} // namespace

// Each test starts on init's window over roots_csv; tests that need other tables reset the window
// and open a new one. tables is only replaced after window.reset(), so a window never outlives the
// tables it was opened on. The checks read widths through the same text-fitting rule the table
// paints with.
class column_sharing_test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void widths_follow_the_rule_data();
    void widths_follow_the_rule();
    void the_full_lexicons_shape_reads_at_a_glance_data();
    void the_full_lexicons_shape_reads_at_a_glance();
    void water_in_all_gives_the_width_to_the_rows_in_view_data();
    void water_in_all_gives_the_width_to_the_rows_in_view();
    void widths_wait_for_the_scrollbar_to_be_let_go();
    void a_dragged_width_holds_across_a_scroll();
    void double_click_after_a_scroll_opens_the_row_under_the_pointer();
    void searched_headings_side_by_side_keep_a_mark_each();
    void a_hundred_thousand_columns_paint_only_what_the_screen_holds();
    void dragged_width_holds_until_the_next_result();
    void widths_stay_through_clear_and_no_results();
    void double_click_on_a_heading_edge_opens_details_and_fits_nothing();
    void tooltips_show_cut_texts_as_plain_text_data();
    void tooltips_show_cut_texts_as_plain_text();
    void long_cell_draws_its_start_and_serves_its_whole_text();

private:
    void open_window(const lexicon::loaded_lexicon &loaded);
    void open_water(QSize size);
    std::pair<int, int> rows_in_view() const;
    bool has_text_in(int column, int first, int last) const;
    bool whole_in(int column, int first, int last) const;
    void go_to_the_end();
    void search(const QString &query, const QString &category);

    QList<int> widths() const;
    ui::shown_text shown(int row, int column) const;
    bool column_has_text(int column) const;
    bool column_is_cut(int column) const;
    QString tooltip_at(QWidget *viewport, QPoint position);

    lexicon::loaded_lexicon tables;
    std::unique_ptr<ui::main_window> window;
    // A pointer into the current window, set by open_window and nulled in cleanup.
    QTableView *results_view = nullptr;
    std::unique_ptr<box_catcher> catcher;
};

void column_sharing_test::init()
{
    catcher = std::make_unique<box_catcher>();
    tables = make_tables(roots_csv(), affixes_csv);
    open_window(tables);
}

void column_sharing_test::cleanup()
{
    // The tooltip is global to the application, so it is hidden before the window goes and cannot
    // carry over into the next test.
    QToolTip::hideText();
    window.reset();
    results_view = nullptr;
    verify_nothing_left(catcher);
}

// The window is shown and asked for the focus itself: on an X server with no window manager, as the x11
// run of this test has, nothing else makes it active.
void column_sharing_test::open_window(const lexicon::loaded_lexicon &loaded)
{
    window = std::make_unique<ui::main_window>(loaded);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    results_view = control<QTableView>(window.get(), "results_view");
    // The tester is parented to the view, so it goes with the window; in QtTest mode a model fault
    // fails the running test.
    new QAbstractItemModelTester(
        results_view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, results_view);
}

void column_sharing_test::search(const QString &query, const QString &category)
{
    test_support::type_and_search(window.get(), query, category);
}

QList<int> column_sharing_test::widths() const
{
    QList<int> found;
    for (int column = 0; column < results_view->model()->columnCount(); ++column)
        found.push_back(results_view->columnWidth(column));
    return found;
}

// What the cell shows at its column's present width, by the rule the table draws it with.
ui::shown_text column_sharing_test::shown(int row, int column) const
{
    // The cell's display text, fitted to the width left for text in its column's present width.
    const QString text = results_view->model()->index(row, column).data().toString();
    return ui::fit_cell_text(
        text, results_view->font(), ui::cell_text_width(results_view, results_view->columnWidth(column)));
}

bool column_sharing_test::column_has_text(int column) const
{
    for (int row = 0; row < results_view->model()->rowCount(); ++row) {
        if (!results_view->model()->index(row, column).data().toString().isEmpty())
            return true;
    }
    return false;
}

bool column_sharing_test::column_is_cut(int column) const
{
    for (int row = 0; row < results_view->model()->rowCount(); ++row) {
        // A column counts as cut if at least one of its cells is cut at its present width.
        if (shown(row, column).cut)
            return true;
    }
    return false;
}

void column_sharing_test::widths_follow_the_rule_data()
{
    // A positive count replaces the fixture with wide_tables(count).
    QTest::addColumn<int>("table_columns"); // 0: the fixture lexicon
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("window_width");
    QTest::addColumn<QString>("case_of_the_rule"); // "fit", "no fit" or "below the floor"

    // Query, category, window width, case.
    QTest::newRow("needs fit: nothing is cut") << 0 << "-"
                                               << "Affixes" << 950 << "fit";
    // "human" finds only -L-, so in All the affix columns have no text.
    QTest::newRow("a root in All: the empty affix columns are the narrowest") << 0 << "human"
                                                                              << "All" << 950 << "fit";
    // "-" finds all three roots, and the long glosses cannot fit in 950 px.
    QTest::newRow("needs do not fit: forms whole, the cut columns share fairly")
        << 0 << "-"
        << "Roots" << 950 << "no fit";
    QTest::newRow("no fit, with empty columns") << 0 << "chair"
                                                << "All" << 950 << "no fit";
    // 200 one-word columns in 950 px: the others cannot get even their minimum, and "-l-" finds
    // the one row.
    QTest::newRow("too many columns even for the floor") << 200 << "-l-"
                                                         << "Roots" << 950 << "below the floor";
}

void column_sharing_test::widths_follow_the_rule()
{
    QFETCH(int, table_columns);
    QFETCH(QString, query);
    QFETCH(QString, category);
    QFETCH(int, window_width);
    QFETCH(QString, case_of_the_rule);

    if (table_columns > 0) {
        window.reset();
        tables = wide_tables(table_columns);
        open_window(tables);
    }
    // The new size must take effect before the search, because the widths are shared out for the
    // table's width when the result arrives.
    window->resize(window_width, 650);
    QCoreApplication::processEvents();
    search(query, category);
    QVERIFY(results_view->model()->rowCount() > 0);

    const QList<int> shown_widths = widths();
    const int available = results_view->viewport()->width();
    const int columns = static_cast<int>(shown_widths.size());
    // Every column on screen, filling the table's width exactly, and nothing to scroll sideways.
    QCOMPARE(std::accumulate(shown_widths.begin(), shown_widths.end(), 0), available);
    // A scroll maximum of 0 means nothing lies off the side of the table.
    QCOMPARE(results_view->horizontalScrollBar()->maximum(), 0);
    for (int column = 0; column < columns; ++column) {
        QVERIFY(shown_widths[column] > 0);
        // No column may end past the right edge of the viewport.
        QVERIFY(results_view->columnViewportPosition(column) + shown_widths[column] <= available);
    }
    const QAbstractItemModel *model = results_view->model();
    const auto name = [&](int column) {
        return model->headerData(column, Qt::Horizontal).toString().toStdString();
    };
    if (case_of_the_rule == QLatin1String("below the floor")) {
        // The form is whole, and the others share what is left equally.
        QCOMPARE(name(0), std::string("Root"));
        QVERIFY(!column_is_cut(0));
        // Column 0, the form, is left out: only the other columns share the rest.
        const auto [narrowest, widest] = std::minmax_element(shown_widths.begin() + 1, shown_widths.end());
        // Equal shares of a whole number of pixels may still differ by one pixel, hence the
        // tolerance.
        QVERIFY(*widest - *narrowest <= 1);
        QVERIFY(shown_widths[0] > *widest);
        return;
    }

    // Counts the cut columns, so that the case of the rule can be checked at the end.
    int cut_columns = 0;
    for (int column = 0; column < columns; ++column) {
        const QByteArray where =
            QByteArray::fromStdString(name(column)) + ": " + QByteArray::number(shown_widths[column]) + " px";
        // Forms are never cut while the window can hold them.
        if (lexicon::is_form_column(name(column)))
            QVERIFY2(!column_is_cut(column), where.constData());
        // An empty column shows that it is there, and is not wider than any column with text.
        if (!column_has_text(column)) {
            for (int other = 0; other < columns; ++other) {
                if (column_has_text(other))
                    QVERIFY2(shown_widths[column] <= shown_widths[other], where.constData());
            }
        }
        if (!column_is_cut(column))
            continue;
        ++cut_columns;
        // Fair sharing: a cut column is at the common cap, so no column other than the forms is wider.
        for (int other = 0; other < columns; ++other) {
            if (!lexicon::is_form_column(name(other)))
                QVERIFY2(shown_widths[column] >= shown_widths[other] - 1, where.constData());
        }
    }
    // "fit" must have no cut column, and both "no fit" cases must have at least one.
    QCOMPARE(cut_columns == 0, case_of_the_rule == QLatin1String("fit"));
}

void column_sharing_test::the_full_lexicons_shape_reads_at_a_glance_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QSize>("window_size");
    QTest::addColumn<QString>("check");

    const QSize maximized(1920, 1080);
    const QSize opened(950, 650);
    // Maximized, in All: each cut cell must still show at least ten characters.
    QTest::newRow("water in All, maximized") << "water"
                                             << "All" << maximized << "ten characters";
    QTest::newRow("^-\u0163 in All, maximized") << "^-\u0163"
                                                << "All" << maximized << "ten characters";
    // At the opening size, "-t" in Affixes: General Meaning must be at least as wide as each
    // Degree column.
    QTest::newRow("-t in Affixes: General Meaning as wide as a Degree") << "-t"
                                                                        << "Affixes" << opened << "name";
    QTest::newRow("bird in Roots: every form whole") << "bird"
                                                     << "Roots" << opened << "forms whole";
}

void column_sharing_test::the_full_lexicons_shape_reads_at_a_glance()
{
    QFETCH(QString, query);
    QFETCH(QString, category);
    QFETCH(QSize, window_size);
    QFETCH(QString, check);

    // Each row opens a new window on the real-shape tables, replacing init's window.
    window.reset();
    tables = real_shape_tables();
    open_window(tables);
    window->resize(window_size);
    QCoreApplication::processEvents();
    search(query, category);
    QVERIFY(results_view->model()->rowCount() > 0);
    const QAbstractItemModel *model = results_view->model();
    const int columns = model->columnCount();
    const auto heading = [&](int column) {
        return model->headerData(column, Qt::Horizontal).toString();
    };
    if (check == QLatin1String("ten characters")) {
        // Every column with text shows at least ten characters of each cut cell, or the cell whole.
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < model->rowCount(); ++row) {
                const ui::shown_text seen = shown(row, column);
                const QString text = model->index(row, column).data().toString();
                // seen.length counts UTF-16 units, while toUcs4 counts code points, so a letter
                // outside the BMP counts as one character.
                const qsizetype points = text.left(seen.length).toUcs4().size();
                QVERIFY2(!seen.cut || points >= 10,
                    qPrintable(heading(column) + QStringLiteral(": ") + text.left(seen.length)));
            }
        }
    } else if (check == QLatin1String("name")) {
        // In Affixes the columns follow the CSV: Affix, Affix Abbreviation, then General Meaning
        // at index 2, with the nine Degrees from index 3 on.
        const int meaning = 2;
        QCOMPARE(heading(meaning), QStringLiteral("General Meaning"));
        for (int column = 3; column < columns; ++column) {
            QVERIFY(heading(column).startsWith(QLatin1String("Degree")));
            QVERIFY2(results_view->columnWidth(meaning) >= results_view->columnWidth(column),
                qPrintable(QStringLiteral("%1 px beside %2 px")
                               .arg(results_view->columnWidth(meaning))
                               .arg(results_view->columnWidth(column))));
        }
    } else {
        QCOMPARE(heading(0), QStringLiteral("Root"));
        QStringList forms;
        for (int row = 0; row < model->rowCount(); ++row) {
            forms.push_back(model->index(row, 0).data().toString());
            QVERIFY2(!shown(row, 0).cut, qPrintable(forms.back()));
        }
        // Guards against an empty or wrong result passing the check on forms.
        QVERIFY(forms.contains(QStringLiteral("-RNSKW-")));
    }
}

void column_sharing_test::open_water(QSize size)
{
    // The test replaces init's window with one on the fixture tables.
    window.reset();
    tables = water_tables();
    open_window(tables);
    window->resize(size);
    QCoreApplication::processEvents();
    search(QStringLiteral("water"), QStringLiteral("All"));
    // 54 is 51 roots and 3 affixes. The second round of events lets work queued by the result run
    // before the caller measures.
    QCOMPARE(results_view->model()->rowCount(), 54);
    QCoreApplication::processEvents();
}

// The first and the last row wholly or partly on screen.
std::pair<int, int> column_sharing_test::rows_in_view() const
{
    // rowAt gives -1 below the last row when the rows do not fill the viewport; the last row of
    // the model is used then.
    const int last = results_view->rowAt(results_view->viewport()->height() - 1);
    return {results_view->rowAt(0), last < 0 ? results_view->model()->rowCount() - 1 : last};
}

bool column_sharing_test::has_text_in(int column, int first, int last) const
{
    // The range is clamped to the model, because callers widen it by margin_rows past either end.
    for (int row = std::max(first, 0); row <= std::min(last, results_view->model()->rowCount() - 1); ++row) {
        if (!results_view->model()->index(row, column).data().toString().isEmpty())
            return true;
    }
    return false;
}

bool column_sharing_test::whole_in(int column, int first, int last) const
{
    // Not clamped: callers pass the range from rows_in_view, which lies inside the model.
    for (int row = first; row <= last; ++row) {
        if (shown(row, column).cut)
            return false;
    }
    return true;
}

// A click on the first row, then Ctrl+End, as a person reaches the last row.
void column_sharing_test::go_to_the_end()
{
    QTest::mouseClick(results_view->viewport(), Qt::LeftButton, {},
        results_view->visualRect(results_view->model()->index(0, 0)).center());
    // The click gives the table the focus and a current cell, so Ctrl+End moves to the last row
    // and scrolls it into view.
    QTest::keyClick(results_view, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

void column_sharing_test::water_in_all_gives_the_width_to_the_rows_in_view_data()
{
    QTest::addColumn<QSize>("window_size");
    QTest::newRow("950 x 650") << QSize(950, 650);
    QTest::newRow("maximized") << QSize(1920, 1080);
}

void column_sharing_test::water_in_all_gives_the_width_to_the_rows_in_view()
{
    QFETCH(QSize, window_size);
    open_water(window_size);
    const QAbstractItemModel *model = results_view->model();
    QHeaderView *headings = results_view->horizontalHeader();
    const int columns = model->columnCount();
    // Widths below are measured in average character widths of the table's font.
    const int average = results_view->fontMetrics().averageCharWidth();
    const auto heading = [&](int column) {
        return model->headerData(column, Qt::Horizontal).toString();
    };
    const auto where = [&](int column) {
        return qPrintable(heading(column) + QStringLiteral(": %1 px").arg(results_view->columnWidth(column)));
    };

    // The first screen holds root rows only: their columns read, the affixes' are at the floor, the same
    // few characters each, and the Degree headings still tell which is which.
    auto [first, last] = rows_in_view();
    QCOMPARE(first, 0);
    // The last column has no text in the first screen's rows.
    QVERIFY(!has_text_in(columns - 1, first, last));
    // A column with text only just beyond the screen, within margin_rows rows, may already be
    // wider than the floor. So only columns empty over the wider range are held to the floor.
    const int margin = static_cast<int>(ui::margin_rows);
    // The floor is the narrowest column, found by taking the minimum over all columns, starting
    // from the viewport width.
    int floor = results_view->viewport()->width();
    for (int column = 0; column < columns; ++column)
        floor = std::min(floor, results_view->columnWidth(column));
    QVERIFY(floor <= 5 * average);
    for (int column = 0; column < columns; ++column) {
        if (has_text_in(column, first, last)) {
            // Twelve average characters, unless the column's cells on screen are all whole at a
            // narrower width.
            QVERIFY2(results_view->columnWidth(column) >= 12 * average || whole_in(column, first, last),
                where(column));
            if (lexicon::is_form_column(heading(column).toStdString()))
                QVERIFY2(whole_in(column, first, last), where(column));
        } else if (!has_text_in(column, first - margin, last + margin)) {
            QVERIFY2(results_view->columnWidth(column) == floor, where(column));
        }
        if (heading(column).startsWith(QLatin1String("Degree "))) {
            // A Degree heading, wrapped at its label width beside its neighbours, must still show
            // its number: for "Degree 7" the lines must contain "7".
            const QStringList lines = ui::wrap_heading(heading(column), headings->fontMetrics(),
                ui::heading_label_width(*headings, column), ui::neighbour_headings(*headings, column));
            QVERIFY2(lines.join(QLatin1Char(' ')).contains(heading(column).section(QLatin1Char(' '), 1, 1)),
                qPrintable(lines.join(QLatin1Char('|'))));
        }
    }
    QCOMPARE(heading(2), QStringLiteral("Stem 1 Gloss"));
    // Kept so that the end of the test can check that the widths return when the view comes back
    // to the top.
    const int stem_1_at_the_top = results_view->columnWidth(2);

    // At the end the affix rows' columns have their share: forms whole, and every other column with text
    // on screen either whole there or at least as wide as any other but the forms.
    go_to_the_end();
    QCoreApplication::processEvents();
    std::tie(first, last) = rows_in_view();
    // The last row must be on screen after Ctrl+End.
    QCOMPARE(last, model->rowCount() - 1);
    // The last column, empty at the top, now has text in the rows on screen.
    QVERIFY(has_text_in(columns - 1, first, last));
    for (int column = 0; column < columns; ++column) {
        if (!has_text_in(column, first, last))
            continue;
        QVERIFY2(results_view->columnWidth(column) > floor, where(column));
        if (lexicon::is_form_column(heading(column).toStdString())) {
            QVERIFY2(whole_in(column, first, last), where(column));
            continue;
        }
        if (whole_in(column, first, last))
            continue;
        for (int other = 0; other < columns; ++other) {
            if (!lexicon::is_form_column(heading(other).toStdString()))
                QVERIFY2(
                    results_view->columnWidth(column) >= results_view->columnWidth(other) - 1, where(column));
        }
    }
    // Stem 1 gives up width to the affix columns.
    QVERIFY(results_view->columnWidth(2) < stem_1_at_the_top);

    // Back at the top, the first screen's widths again.
    QTest::keyClick(results_view, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // The same rows in view give exactly the same width as before.
    QCOMPARE(results_view->columnWidth(2), stem_1_at_the_top);
}

void column_sharing_test::widths_wait_for_the_scrollbar_to_be_let_go()
{
    open_water(QSize(950, 650));
    const QList<int> at_the_top = widths();
    QScrollBar *scroll_y = results_view->verticalScrollBar();
    // setSliderDown(true) acts as a held scrollbar: while it is held, scrolling to the end must
    // not share the widths out again.
    scroll_y->setSliderDown(true);
    scroll_y->setValue(scroll_y->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(widths(), at_the_top);
    // A small scroll after the drag, within the same root rows, changes nothing either.
    scroll_y->setSliderDown(false);
    QCoreApplication::processEvents();
    const QList<int> at_the_end = widths();
    // Letting go shares the widths out for the rows now in view.
    QVERIFY(at_the_end != at_the_top);
    // One step up leaves the same rows on screen, so the widths stay the same.
    scroll_y->setValue(scroll_y->maximum() - 1);
    QCoreApplication::processEvents();
    QCOMPARE(widths(), at_the_end);
    QCOMPARE(std::accumulate(at_the_end.begin(), at_the_end.end(), 0), results_view->viewport()->width());
}

void column_sharing_test::a_dragged_width_holds_across_a_scroll()
{
    open_water(QSize(950, 650));
    QHeaderView *headings = results_view->horizontalHeader();
    QWidget *viewport = headings->viewport();
    const int dragged_column = 3;
    // One pixel left of where column 4 starts, which is on column 3's right edge, where a press
    // starts a resize.
    const int edge = headings->sectionViewportPosition(dragged_column + 1) - 1;
    const int y = viewport->height() / 2;
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(edge, y));
    // The move is built by hand so that it carries the held left button, as a drag does; the
    // release then ends at the same point.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 30, y), viewport->mapToGlobal(QPointF(edge + 30, y)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(edge + 30, y));
    const int dragged = results_view->columnWidth(dragged_column);
    const QList<int> before_scroll = widths();

    go_to_the_end();
    QCoreApplication::processEvents();
    // Scrolling shares the other columns out again, but the dragged width stays.
    QVERIFY(widths() != before_scroll);
    QCOMPARE(results_view->columnWidth(dragged_column), dragged);
    // PageUp, then Ctrl+Home, back to the first screen, where the dragged width must still hold.
    QTest::keyClick(results_view, Qt::Key_PageUp);
    QTest::keyClick(results_view, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(results_view->columnWidth(dragged_column), dragged);
}

void column_sharing_test::double_click_after_a_scroll_opens_the_row_under_the_pointer()
{
    open_water(QSize(950, 650));
    go_to_the_end();
    QCoreApplication::processEvents();
    const int last = results_view->model()->rowCount() - 1;
    // The model's own heading list gives the Affix column's index in All, which comes after Root.
    const QList<QString> names = window->findChild<ui::results_model *>()->headings();
    const int affix = static_cast<int>(names.indexOf(QStringLiteral("Affix")));
    QVERIFY(affix > 0);
    // full_text_role gives the uncut text, which the details window must show for the last row.
    const QString expected = results_view->model()->index(last, affix).data(ui::full_text_role).toString();
    QVERIFY(!expected.isEmpty());
    double_click(results_view->viewport(),
        results_view->visualRect(results_view->model()->index(last, affix)).center());
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    QStringList texts;
    for (const QPlainTextEdit *box : opened.first()->findChildren<QPlainTextEdit *>())
        texts.push_back(box->toPlainText());
    QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
}

void column_sharing_test::searched_headings_side_by_side_keep_a_mark_each()
{
    // "water" searches the meaning columns, General Meaning to Stem 3 Gloss side by side: along the foot
    // of the headings the marks are apart where one heading meets the next.
    open_water(QSize(950, 650));
    QHeaderView *headings = results_view->horizontalHeader();
    // The headings are painted to an image, so the marks are checked by pixel colour.
    const QImage drawn = headings->viewport()->grab().toImage();
    const QColor mark = headings->palette().color(QPalette::Highlight);
    // Two pixels above the foot of the headings, where the marks of searched columns are drawn.
    const int y = drawn.height() - 2;
    // Columns 1 to 4 are General Meaning to Stem 3 Gloss.
    for (int column = 1; column <= 4; ++column) {
        QVERIFY(results_view->model()->headerData(column, Qt::Horizontal, ui::searched_role).toBool());
        const int left = headings->sectionViewportPosition(column);
        const int middle = left + headings->sectionSize(column) / 2;
        // The middle of each heading carries the mark, but its first pixel and the pixel before it
        // do not, so neighbouring marks stay apart.
        QCOMPARE(drawn.pixelColor(middle, y), mark);
        QVERIFY2(drawn.pixelColor(left, y) != mark, qPrintable(QString::number(column)));
        QVERIFY2(drawn.pixelColor(left - 1, y) != mark, qPrintable(QString::number(column)));
    }
}

void column_sharing_test::a_hundred_thousand_columns_paint_only_what_the_screen_holds()
{
    // Every column keeps its place, and the ones past the screen's pixels get none, after the first:
    // the table's and the headings' paint walk the columns from the left edge to the right, so they
    // walk at most as many as the table has pixels across.
    window.reset();
    tables = wide_tables(100'000);
    open_window(tables);
    search(QStringLiteral("-l-"), QStringLiteral("Roots"));
    QCOMPARE(results_view->model()->columnCount(), 100'000);
    QCOMPARE(results_view->model()->rowCount(), 1);
    const int available = results_view->viewport()->width();
    const QHeaderView *headings = results_view->horizontalHeader();
    int total = 0;
    int last_with_width = -1;
    // Columns with width must form one run from column 0: each one directly follows the last.
    for (int column = 0; column < 100'000; ++column) {
        const int width = headings->sectionSize(column);
        total += width;
        if (width > 0) {
            QCOMPARE(last_with_width, column - 1);
            last_with_width = column;
        }
    }
    QCOMPARE(total, available);
    // Each column with width has at least one pixel, so fewer columns than pixels get any.
    QVERIFY(last_with_width < available);
    // The last pixel of the viewport falls in the last column with width.
    QCOMPARE(headings->logicalIndexAt(available - 1), last_with_width);
    QCOMPARE(results_view->horizontalScrollBar()->maximum(), 0);
}

void column_sharing_test::dragged_width_holds_until_the_next_result()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    const QList<int> shared = widths();
    QHeaderView *headings = results_view->horizontalHeader();
    QWidget *viewport = headings->viewport();

    // Press on the edge between the first two headings and drag it 40 px to the right, as a person would.
    const int edge = headings->sectionViewportPosition(1) - 1;
    const int y = viewport->height() / 2;
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(edge, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, y), viewport->mapToGlobal(QPointF(edge + 40, y)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(edge + 40, y));

    const QList<int> dragged = widths();
    // The dragged column gains exactly 40 px, and the table still fills the viewport exactly.
    QCOMPARE(dragged[0], shared[0] + 40);
    QCOMPARE(std::accumulate(dragged.begin(), dragged.end(), 0), results_view->viewport()->width());
    for (int column = 1; column < dragged.size(); ++column)
        QVERIFY(dragged[column] <= shared[column]);

    // A narrower window shares the rest again around the dragged column.
    window->resize(800, 650);
    QCoreApplication::processEvents();
    const QList<int> resized = widths();
    // The dragged column keeps its width at the smaller size.
    QCOMPARE(resized[0], dragged[0]);
    QCOMPARE(std::accumulate(resized.begin(), resized.end(), 0), results_view->viewport()->width());

    window->resize(950, 650);
    QCoreApplication::processEvents();
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    // Back at 950 px, a new result drops the dragged width, and the shared widths return exactly.
    QCOMPARE(widths(), shared);
}

void column_sharing_test::widths_stay_through_clear_and_no_results()
{
    // The headings stay after Clear and after a search that finds nothing, and so do their widths.
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    const QList<int> shared = widths();
    // Clear, then a search that finds nothing, must leave the headings and their widths as they
    // were.
    QTest::mouseClick(control<QPushButton>(window.get(), "clear_btn"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(widths(), shared);
    search(QStringLiteral("nothing like this"), QStringLiteral("Roots"));
    // The "No results" box is expected; it is dropped so that cleanup's check passes.
    QCOMPARE(catcher->boxes.size(), std::size_t {1});
    catcher->boxes.clear();
    QCOMPARE(widths(), shared);
    // Resizing while the table is empty still shares the headings' widths out to fill the
    // viewport.
    window->resize(800, 650);
    QCoreApplication::processEvents();
    const QList<int> narrower = widths();
    QCOMPARE(std::accumulate(narrower.begin(), narrower.end(), 0), results_view->viewport()->width());
    window->resize(950, 650);
    QCoreApplication::processEvents();
    QCOMPARE(widths(), shared);
}

void column_sharing_test::double_click_on_a_heading_edge_opens_details_and_fits_nothing()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    // Row 1, -KŠT-, is made current first; the pointer later stands on the headings, so the
    // details window must show the current row.
    QTest::mouseClick(results_view->viewport(), Qt::LeftButton, {},
        results_view->visualRect(results_view->model()->index(1, 0)).center());
    const QList<int> before = widths();
    QHeaderView *headings = results_view->horizontalHeader();
    // The right edge of column 1, where a double-click would ordinarily fit the column to its
    // contents.
    const QPoint edge(headings->sectionViewportPosition(2) - 1, headings->viewport()->height() / 2);
    double_click(headings->viewport(), edge);

    QCOMPARE(widths(), before);
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(
        opened.first()->findChildren<QPlainTextEdit *>().first()->toPlainText(), QStringLiteral("-KŠT-"));
}

QString column_sharing_test::tooltip_at(QWidget *viewport, QPoint position)
{
    // Any earlier tip is hidden first, so a visible tip afterwards comes from this event; with
    // none, the result is empty.
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, position, viewport->mapToGlobal(position));
    QApplication::sendEvent(viewport, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void column_sharing_test::tooltips_show_cut_texts_as_plain_text_data()
{
    QTest::addColumn<int>("row"); // -1: the headings
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected"); // as a reader sees it; empty: no tooltip

    // Row 0, -L-, fits at its width, so it has no tooltip.
    QTest::newRow("cell that fits: none") << 0 << 0 << "";
    // Row 1, column 2 is -KŠT-'s Stem 1 Gloss, which is cut.
    QTest::newRow("cut cell: its whole text") << 1 << 2 << QString::fromUtf8(long_gloss);
    QTest::newRow("markup is shown, not read")
        << 2 << 2 << QStringLiteral("<b>x</b> ") + QString::fromUtf8(long_gloss);
    // For "-", the root column is searched as a form and the gloss columns are not.
    QTest::newRow("heading: its name and how the search read the query")
        << -1 << 2 << "Stem 1 Gloss\nNot searched: \u201C-\u201D is read as a form";
    QTest::newRow("cut heading: its whole name")
        << -1 << 5 << "Notes\nNot searched: \u201C-\u201D is read as a form";
    QTest::newRow("searched heading") << -1 << 0 << "Root\nSearched for \u201C-\u201D as a form";
}

void column_sharing_test::tooltips_show_cut_texts_as_plain_text()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);

    search(QStringLiteral("-"), QStringLiteral("Roots"));
    QString tip;
    if (row >= 0) {
        tip = tooltip_at(results_view->viewport(),
            results_view->visualRect(results_view->model()->index(row, column)).center());
    } else {
        QHeaderView *headings = results_view->horizontalHeader();
        if (column == 5) // the Notes column is empty: narrow enough to cut its heading
            QVERIFY(headings->sectionSize(column) < headings->sectionSizeHint(column));
        // Points at the middle of the heading, halfway down.
        const QPoint centre(headings->sectionViewportPosition(column) + headings->sectionSize(column) / 2,
            headings->viewport()->height() / 2);
        tip = tooltip_at(headings->viewport(), centre);
    }
    if (expected.isEmpty()) {
        QCOMPARE(tip, QString());
        return;
    }
    // Shown as rich text so that Qt wraps it, with the text itself escaped.
    QVERIFY(Qt::mightBeRichText(tip));
    QTextDocument shown;
    // Reading the tip as HTML undoes its escaping, so "<b>" must come back as literal text.
    shown.setHtml(tip);
    QCOMPARE(shown.toPlainText(), expected);
}

void column_sharing_test::long_cell_draws_its_start_and_serves_its_whole_text()
{
    // 80,000 copies of a 14-character phrase plus "and its end": 1,120,011 characters, all ASCII.
    const QByteArray whole = QByteArray("a long shout, ").repeated(80'000) + "and its end";
    window.reset();
    tables = make_tables("Root,General Meaning\n-L-,\"" + whole + "\"\n", affixes_csv);
    open_window(tables);
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    const QModelIndex cell = results_view->model()->index(0, 1);

    const QString drawn = cell.data().toString();
    // The display text is cut to display_prefix characters plus the ellipsis U+2026.
    QCOMPARE(drawn.size(), ui::display_prefix + 1);
    QVERIFY(drawn.endsWith(QChar(0x2026)));
    QVERIFY(QString::fromUtf8(whole).startsWith(drawn.chopped(1)));
    // Both the full-text role and the accessible text give the whole text back.
    QCOMPARE(cell.data(ui::full_text_role).toString(), QString::fromUtf8(whole));
    QCOMPARE(cell.data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(whole));

    QTextDocument tip;
    tip.setHtml(cell.data(Qt::ToolTipRole).toString());
    // The tooltip, read as plain text, holds tooltip_prefix characters plus one more.
    QCOMPARE(tip.toPlainText().size(), ui::tooltip_prefix + 1);

    // Ctrl+C on the current cell copies it whole.
    QTest::mouseClick(results_view->viewport(), Qt::LeftButton, {}, results_view->visualRect(cell).center());
    // The click must make this cell current, because Ctrl+C copies the current cell.
    QCOMPARE(results_view->currentIndex(), cell);
    QTest::keyClick(results_view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(whole));

    // The details window reads the whole text back from the table.
    window->show_details();
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    const QList<QPlainTextEdit *> boxes = opened.first()->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), 2);
    // The box's line breaks are read as spaces before comparing it with the original text.
    QCOMPARE(boxes[1]->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' ')), QString::fromUtf8(whole));
}

// Builds the application object and runs the private slots, with init and cleanup around each.
QTEST_MAIN(column_sharing_test)
#include "column_sharing_test.moc"
