// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/csv_reader.h"
#include "lexicon/load.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main_window.h"
#include "ui/results_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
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

// How the results table shares its width out and serves its texts, checked against the rules rather than
// against pixel counts: a column's need is measured here the way the rule defines it.

namespace {

const QByteArray long_gloss =
    QByteArray("a very long gloss that no column of the window can show whole, ").repeated(4);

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

const char *const affixes_csv = "Affix,General Meaning,Degree 1 Gloss,Degree 2 Gloss,Degree 3 Gloss\n"
                                "-t,this X,here,there,yonder\n"
                                "-rx,similar X,alike,same,identical\n";

lexicon::loaded_lexicon make_tables(const QByteArray &roots, const QByteArray &affixes)
{
    return {lexicon::parse_csv(roots.toStdString(), "roots.csv"),
        lexicon::parse_csv(affixes.toStdString(), "affixes_standard.csv")};
}

// A table of `columns` columns, each of one short word.
lexicon::loaded_lexicon wide_tables(int columns)
{
    QByteArray header = "Root";
    QByteArray row = "-L-";
    for (int i = 1; i < columns; ++i) {
        header += ",Gloss " + QByteArray::number(i);
        row += ",word" + QByteArray::number(i);
    }
    return make_tables(header + "\n" + row + "\n", affixes_csv);
}

} // namespace

class column_sharing_test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void widths_follow_the_rule_data();
    void widths_follow_the_rule();
    void dragged_width_holds_until_the_next_result();
    void widths_stay_through_clear_and_no_results();
    void double_click_on_a_heading_edge_opens_details_and_fits_nothing();
    void tooltips_show_cut_texts_as_plain_text_data();
    void tooltips_show_cut_texts_as_plain_text();
    void long_cell_draws_its_start_and_serves_its_whole_text();

private:
    void open_window(const lexicon::loaded_lexicon &loaded);
    void search(const QString &query, const QString &category);

    struct demand
    {
        int width;
        bool kept_whole;
    };

    QList<int> widths() const;
    demand need(int column) const;
    int floor() const;
    int padding() const;
    QString tooltip_at(QWidget *viewport, QPoint position);

    lexicon::loaded_lexicon tables;
    std::unique_ptr<ui::main_window> window;
    QTableView *tree = nullptr;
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
    QToolTip::hideText();
    window.reset();
    tree = nullptr;
    verify_nothing_left(catcher);
}

void column_sharing_test::open_window(const lexicon::loaded_lexicon &loaded)
{
    window = std::make_unique<ui::main_window>(loaded);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    tree = control<QTableView>(window.get(), "tree");
    new QAbstractItemModelTester(tree->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, tree);
}

void column_sharing_test::search(const QString &query, const QString &category)
{
    control<QLineEdit>(window.get(), "search_entry")->setText(query);
    auto *combo = control<QComboBox>(window.get(), "category_combo");
    combo->setCurrentIndex(combo->findText(category));
    QTest::mouseClick(control<QPushButton>(window.get(), "search_btn"), Qt::LeftButton);
    QCoreApplication::processEvents();
}

QList<int> column_sharing_test::widths() const
{
    QList<int> found;
    for (int column = 0; column < tree->model()->columnCount(); ++column)
        found.push_back(tree->columnWidth(column));
    return found;
}

int column_sharing_test::padding() const
{
    return 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 1;
}

int column_sharing_test::floor() const
{
    return 3 * tree->fontMetrics().averageCharWidth() + padding();
}

// The rule's need: the widest first line of the column's cells, padded; 0 for a column empty in every
// row. A form, or a column of texts at most 10 average characters wide, is kept whole at that width;
// any other column needs that or its heading's width, whichever is more, up to 40 average characters.
column_sharing_test::demand column_sharing_test::need(int column) const
{
    const QAbstractItemModel *model = tree->model();
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString line =
            model->index(row, column).data(ui::full_text_role).toString().section(QLatin1Char('\n'), 0, 0);
        if (!line.isEmpty())
            widest = std::max(widest, tree->fontMetrics().horizontalAdvance(line.left(300)));
    }
    if (widest == 0)
        return {0, false};
    const int average = tree->fontMetrics().averageCharWidth();
    const QString name = model->headerData(column, Qt::Horizontal).toString();
    if (name == QLatin1String("Root") || name == QLatin1String("Affix") || widest + padding() <= 10 * average)
        return {widest + padding(), true};
    return {std::min(std::max(widest + padding(), tree->horizontalHeader()->sectionSizeHint(column)),
                40 * average),
        false};
}

void column_sharing_test::widths_follow_the_rule_data()
{
    QTest::addColumn<int>("table_columns"); // 0: the fixture lexicon
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("window_width");
    QTest::addColumn<QString>("case_of_the_rule"); // "fit", "no fit" or "below the floor"

    // Query, category, window width, case.
    QTest::newRow("needs fit: each its need and a share of the rest") << 0 << "-"
                                                                      << "Affixes" << 950 << "fit";
    QTest::newRow("a root in All: the empty affix columns get the floor") << 0 << "human"
                                                                          << "All" << 950 << "fit";
    QTest::newRow("needs do not fit: forms whole, others shrink") << 0 << "-"
                                                                  << "Roots" << 950 << "no fit";
    QTest::newRow("no fit, with empty columns") << 0 << "chair"
                                                << "All" << 950 << "no fit";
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
    window->resize(window_width, 650);
    QCoreApplication::processEvents();
    search(query, category);
    QVERIFY(tree->model()->rowCount() > 0);

    const QList<int> shown = widths();
    const int available = tree->viewport()->width();
    const int columns = static_cast<int>(shown.size());
    // Every column on screen, filling the table's width exactly, and nothing to scroll sideways.
    QCOMPARE(std::accumulate(shown.begin(), shown.end(), 0), available);
    QCOMPARE(tree->horizontalScrollBar()->maximum(), 0);
    for (int column = 0; column < columns; ++column) {
        QVERIFY(shown[column] > 0);
        QVERIFY(tree->columnViewportPosition(column) + shown[column] <= available);
    }
    QCOMPARE(columns * floor() > available, case_of_the_rule == QLatin1String("below the floor"));
    if (columns * floor() > available) {
        const auto [narrowest, widest] = std::minmax_element(shown.begin(), shown.end());
        QVERIFY(*widest - *narrowest <= 1);
        return;
    }

    int needs = 0;
    for (int column = 0; column < columns; ++column)
        needs += std::max(need(column).width, floor());
    const bool fit = needs <= available;
    QCOMPARE(fit, case_of_the_rule == QLatin1String("fit"));
    for (int column = 0; column < columns; ++column) {
        const demand wanted = need(column);
        const QByteArray where = tree->model()->headerData(column, Qt::Horizontal).toString().toUtf8() + ": "
            + QByteArray::number(shown[column]) + " px, needs " + QByteArray::number(wanted.width)
            + ", floor " + QByteArray::number(floor());
        if (wanted.width == 0)
            QVERIFY2(std::abs(shown[column] - floor()) <= 1, where.constData());
        else if (fit || wanted.kept_whole)
            QVERIFY2(shown[column] >= std::max(wanted.width, floor()) - 1, where.constData());
        else
            QVERIFY2(shown[column] >= floor() - 1 && shown[column] < wanted.width, where.constData());
    }
}

void column_sharing_test::dragged_width_holds_until_the_next_result()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    const QList<int> shared = widths();
    QHeaderView *headings = tree->horizontalHeader();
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
    QCOMPARE(dragged[0], shared[0] + 40);
    QCOMPARE(std::accumulate(dragged.begin(), dragged.end(), 0), tree->viewport()->width());
    for (int column = 1; column < dragged.size(); ++column)
        QVERIFY(dragged[column] <= shared[column]);

    // A narrower window shares the rest again around the dragged column.
    window->resize(800, 650);
    QCoreApplication::processEvents();
    const QList<int> resized = widths();
    QCOMPARE(resized[0], dragged[0]);
    QCOMPARE(std::accumulate(resized.begin(), resized.end(), 0), tree->viewport()->width());

    window->resize(950, 650);
    QCoreApplication::processEvents();
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    QCOMPARE(widths(), shared);
}

void column_sharing_test::widths_stay_through_clear_and_no_results()
{
    // The headings stay after Clear and after a search that finds nothing, and so do their widths.
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    const QList<int> shared = widths();
    QTest::mouseClick(control<QPushButton>(window.get(), "clear_btn"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(widths(), shared);
    search(QStringLiteral("nothing like this"), QStringLiteral("Roots"));
    QCOMPARE(catcher->boxes.size(), std::size_t {1});
    catcher->boxes.clear();
    QCOMPARE(widths(), shared);
    window->resize(800, 650);
    QCoreApplication::processEvents();
    const QList<int> narrower = widths();
    QCOMPARE(std::accumulate(narrower.begin(), narrower.end(), 0), tree->viewport()->width());
    window->resize(950, 650);
    QCoreApplication::processEvents();
    QCOMPARE(widths(), shared);
}

void column_sharing_test::double_click_on_a_heading_edge_opens_details_and_fits_nothing()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    QTest::mouseClick(
        tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(1, 0)).center());
    const QList<int> before = widths();
    QHeaderView *headings = tree->horizontalHeader();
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

    QTest::newRow("cell that fits: none") << 0 << 0 << "";
    QTest::newRow("cut cell: its whole text") << 1 << 2 << QString::fromUtf8(long_gloss);
    QTest::newRow("markup is shown, not read")
        << 2 << 2 << QStringLiteral("<b>x</b> ") + QString::fromUtf8(long_gloss);
    QTest::newRow("heading that fits: none") << -1 << 2 << "";
    QTest::newRow("cut heading: its name") << -1 << 5 << "Notes";
}

void column_sharing_test::tooltips_show_cut_texts_as_plain_text()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);

    search(QStringLiteral("-"), QStringLiteral("Roots"));
    QString tip;
    if (row >= 0) {
        tip = tooltip_at(tree->viewport(), tree->visualRect(tree->model()->index(row, column)).center());
    } else {
        QHeaderView *headings = tree->horizontalHeader();
        if (!expected.isEmpty()) // the Notes column is empty: narrow enough to cut its heading
            QVERIFY(headings->sectionSize(column) < headings->sectionSizeHint(column));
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
    shown.setHtml(tip);
    QCOMPARE(shown.toPlainText(), expected);
}

void column_sharing_test::long_cell_draws_its_start_and_serves_its_whole_text()
{
    const QByteArray whole = QByteArray("a long shout, ").repeated(80'000) + "and its end";
    window.reset();
    tables = make_tables("Root,General Meaning\n-L-,\"" + whole + "\"\n", affixes_csv);
    open_window(tables);
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    const QModelIndex cell = tree->model()->index(0, 1);

    const QString drawn = cell.data().toString();
    QCOMPARE(drawn.size(), ui::display_prefix + 1);
    QVERIFY(drawn.endsWith(QChar(0x2026)));
    QVERIFY(QString::fromUtf8(whole).startsWith(drawn.chopped(1)));
    QCOMPARE(cell.data(ui::full_text_role).toString(), QString::fromUtf8(whole));
    QCOMPARE(cell.data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(whole));

    QTextDocument tip;
    tip.setHtml(cell.data(Qt::ToolTipRole).toString());
    QCOMPARE(tip.toPlainText().size(), ui::tooltip_prefix + 1);

    // Ctrl+C on the current cell copies it whole.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(cell).center());
    QCOMPARE(tree->currentIndex(), cell);
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(whole));

    // The details window reads the whole text back from the table.
    window->show_details();
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    const QList<QPlainTextEdit *> boxes = opened.first()->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1]->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' ')), QString::fromUtf8(whole));
}

QTEST_MAIN(column_sharing_test)
#include "column_sharing_test.moc"
