// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_driver.h"
#include "ui/cell_painting.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <memory>

using namespace test_support;

// Where the query matched, as a person sees it: the table's cells drawn as the style draws them but for
// the matched parts of the searched columns, the headings' marks and tooltips, and the details window.
// Pixels are compared with Qt's own delegate drawing the same cells, so no colour or place is assumed
// beyond the palette's.

namespace {

const char *const roots_csv = "Root,Meaning,Notes\n"
                              "-L-,human being,\"two\nlines\"\n"
                              "-ŇVY-,paint,\"oil paint, and its kinds; watercolor paint\"\n"
                              "-ZV-,water dog 🐕 of the river,short\n"
                              "-İK-,İstanbul water,\n";
const char *const affixes_csv = "Affix,Meaning\n"
                                "-t,this X\n";

lexicon::loaded_lexicon make_tables(const QByteArray &roots)
{
    return {lexicon::parse_csv(roots.toStdString(), "roots.csv"),
        lexicon::parse_csv(affixes_csv, "affixes_standard.csv")};
}

// The pixels of one cell's rectangle in an image of the viewport.
QImage cell_image(const QImage &viewport, const QRect &cell)
{
    return viewport.copy(cell);
}

// How many pixels of image have exactly this colour.
int pixels_of(const QImage &image, const QColor &colour)
{
    int count = 0;
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == wanted ? 1 : 0;
    }
    return count;
}

} // namespace

class highlights_test : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cells_draw_as_the_style_draws_them_but_for_the_matches_data();
    void cells_draw_as_the_style_draws_them_but_for_the_matches();
    void a_cut_cell_marks_a_match_further_on_data();
    void a_cut_cell_marks_a_match_further_on();
    void tooltip_of_a_cut_cell_shows_the_text_around_its_first_hidden_match();
    void headings_mark_the_searched_columns_until_clear();
    void details_window_highlights_its_own_copy();

private:
    void open_window(const lexicon::loaded_lexicon &loaded, int width = 950);
    void search(const QString &query, const QString &category);
    QImage viewport_image(bool own_delegate);
    QImage heading_image();

    lexicon::loaded_lexicon tables;
    std::unique_ptr<ui::main_window> window;
    QTableView *results_view = nullptr;
    std::unique_ptr<box_catcher> catcher;
};

void highlights_test::init()
{
    catcher = std::make_unique<box_catcher>();
    tables = make_tables(roots_csv);
    open_window(tables);
}

void highlights_test::cleanup()
{
    QToolTip::hideText();
    window.reset();
    results_view = nullptr;
    verify_nothing_left(catcher);
}

void highlights_test::open_window(const lexicon::loaded_lexicon &loaded, int width)
{
    test_support::open_main_window(window, results_view, loaded, QSize(width, 650));
}

void highlights_test::search(const QString &query, const QString &category)
{
    test_support::type_and_search(window.get(), query, category);
}

// The table as the window draws it, or as Qt's own delegate draws the same cells.
QImage highlights_test::viewport_image(bool own_delegate)
{
    QAbstractItemDelegate *own = results_view->itemDelegate();
    QStyledItemDelegate plain;
    if (!own_delegate)
        results_view->setItemDelegate(&plain);
    const QImage image = results_view->viewport()->grab().toImage();
    results_view->setItemDelegate(own);
    return image;
}

QImage highlights_test::heading_image()
{
    return results_view->horizontalHeader()->viewport()->grab().toImage();
}

void highlights_test::cells_draw_as_the_style_draws_them_but_for_the_matches_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("meaning_width"); // 0: as the window shares it
    QTest::addColumn<int>("selected_row"); // -1: none
    QTest::addColumn<QList<int>>("marked_cells"); // row * 10 + column of each cell with a match drawn

    // "water" is read as a meaning: only Meaning is searched (Notes is no meaning name), and the result is
    // the two roots that hold it there, -ZV- and -İK-.
    QTest::newRow("meaning, whole cells") << "water" << 0 << -1 << QList<int> {1, 11};
    QTest::newRow("meaning, cut cells") << "water" << 60 << -1 << QList<int> {1, 11};
    QTest::newRow("meaning, a selected row") << "water" << 0 << 1 << QList<int> {1, 11};
    QTest::newRow("form, every hyphen") << "-" << 0 << -1 << QList<int> {0, 10, 20, 30};
    QTest::newRow("İ lowercases longer, placed on İ") << "i\u0307" << 0 << -1 << QList<int> {0};
    QTest::newRow("an empty match marks nothing") << "x*" << 0 << -1 << QList<int> {};
}

void highlights_test::cells_draw_as_the_style_draws_them_but_for_the_matches()
{
    QFETCH(QString, query);
    QFETCH(int, meaning_width);
    QFETCH(int, selected_row);
    QFETCH(QList<int>, marked_cells);

    search(query, QStringLiteral("Roots"));
    QVERIFY(results_view->model()->rowCount() > 0);
    if (meaning_width > 0)
        results_view->setColumnWidth(1, meaning_width);
    if (selected_row >= 0)
        results_view->setCurrentIndex(results_view->model()->index(selected_row, 1));
    QCoreApplication::processEvents();
    const QImage own = viewport_image(true);
    const QImage plain = viewport_image(false);
    const qreal ratio = own.devicePixelRatio();
    for (int row = 0; row < results_view->model()->rowCount(); ++row) {
        for (int column = 0; column < results_view->model()->columnCount(); ++column) {
            const QRect rect = results_view->visualRect(results_view->model()->index(row, column));
            const QRect pixels(rect.topLeft() * ratio, rect.size() * ratio);
            const QImage drawn = cell_image(own, pixels);
            const QImage style = cell_image(plain, pixels);
            const bool marked = marked_cells.contains(row * 10 + column);
            const QByteArray where =
                "row " + QByteArray::number(row) + ", column " + QByteArray::number(column);
            QVERIFY2((drawn != style) == marked, where.constData());
            if (!marked)
                continue;
            // The mark is the palette's: the blended highlight behind the text, or under it on the
            // selected row; the text itself is drawn where the style draws it, in its colour.
            const bool selected = row == selected_row;
            QVERIFY2(
                pixels_of(drawn, ui::match_colour(results_view->palette(), selected)) > 0, where.constData());
            const QColor text =
                results_view->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
            QVERIFY2(pixels_of(drawn, text) >= pixels_of(style, text) * 3 / 4, where.constData());
        }
    }
}

void highlights_test::a_cut_cell_marks_a_match_further_on_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("marked");

    // Row 1's Notes is cut: "oil paint, and its kinds; watercolor paint" in a column of a few words.
    QTest::newRow("a match past the cut: the ellipsis is marked") << "watercolor" << true;
    QTest::newRow("the only match in view: nothing further on") << "oil p" << false;
}

void highlights_test::a_cut_cell_marks_a_match_further_on()
{
    QFETCH(QString, query);
    QFETCH(bool, marked);

    window.reset();
    tables = make_tables("Root,Definition\n-ŇVY-,\"oil paint, and its kinds; watercolor paint\"\n");
    open_window(tables);
    search(query, QStringLiteral("Roots"));
    QCOMPARE(results_view->model()->rowCount(), 1);
    QFontMetrics metrics(results_view->font());
    results_view->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("oil paint, and ")) + 10);
    QCoreApplication::processEvents();
    const QModelIndex cell = results_view->model()->index(0, 1);
    const ui::shown_text seen = ui::fit_cell_text(cell.data().toString(), results_view->font(),
        ui::cell_text_width(results_view, results_view->columnWidth(1)));
    QVERIFY(seen.cut);
    QVERIFY(!cell.data().toString().left(seen.length).contains(QStringLiteral("watercolor")));

    const QImage own = viewport_image(true);
    const QRect rect = results_view->visualRect(cell);
    const qreal ratio = own.devicePixelRatio();
    // The cell's last fifth: where the ellipsis stands.
    const QRect end(QPoint(static_cast<int>((rect.right() - rect.width() / 5) * ratio),
                        static_cast<int>(rect.top() * ratio)),
        QPoint(static_cast<int>(rect.right() * ratio), static_cast<int>(rect.bottom() * ratio)));
    const int mark_pixels = pixels_of(own.copy(end), ui::match_colour(results_view->palette(), false));
    QCOMPARE(mark_pixels > 0, marked);
}

void highlights_test::tooltip_of_a_cut_cell_shows_the_text_around_its_first_hidden_match()
{
    const QByteArray start = QByteArray("a long beginning of words, ").repeated(60);
    window.reset();
    tables = make_tables(
        "Root,Definition\n-L-,\"" + start + "then the watercolor paint\"\n-K-,\"" + start + "\"\n");
    open_window(tables);
    search(QStringLiteral("words|watercolor"), QStringLiteral("Roots"));
    QCOMPARE(results_view->model()->rowCount(), 2);
    const auto tooltip = [&](int row) {
        QToolTip::hideText();
        const QPoint centre = results_view->visualRect(results_view->model()->index(row, 1)).center();
        QHelpEvent help(QEvent::ToolTip, centre, results_view->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(results_view->viewport(), &help);
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return shown.toPlainText();
    };
    // A match in view ("words"): the tooltip starts at the text's start, as for any cut cell.
    QVERIFY(tooltip(1).startsWith(QStringLiteral("a long beginning")));

    search(QStringLiteral("watercolor"), QStringLiteral("Roots"));
    QCOMPARE(results_view->model()->rowCount(), 1);
    const QString around = tooltip(0);
    QVERIFY2(around.startsWith(QChar(0x2026)), qPrintable(around.left(40)));
    QVERIFY(around.contains(QStringLiteral("then the watercolor paint")));
    QVERIFY(around.size() < start.size());
}

void highlights_test::headings_mark_the_searched_columns_until_clear()
{
    QHeaderView *headings = results_view->horizontalHeader();
    const auto marked = [&](int section) {
        const QImage image = heading_image();
        const qreal ratio = image.devicePixelRatio();
        const int left = headings->sectionViewportPosition(section);
        const QRect foot(static_cast<int>(left * ratio), static_cast<int>((headings->height() - 2) * ratio),
            static_cast<int>(headings->sectionSize(section) * ratio), 1);
        return pixels_of(image.copy(foot), headings->palette().color(QPalette::Highlight)) > foot.width() / 2;
    };
    const auto tip = [&](int section) {
        QTextDocument shown;
        shown.setHtml(results_view->model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString());
        return shown.toPlainText();
    };

    search(QStringLiteral("-"), QStringLiteral("Roots"));
    QVERIFY(marked(0));
    QVERIFY(!marked(1));
    QVERIFY(!marked(2));
    QCOMPARE(tip(0), QStringLiteral("Root\nSearched for \u201C-\u201D as a form"));

    // No rows: the headings stay, and say that this query was read as a meaning.
    search(QStringLiteral("vskl"), QStringLiteral("Roots"));
    QCOMPARE(catcher->boxes.size(), std::size_t {1});
    catcher->boxes.clear();
    QCOMPARE(results_view->model()->rowCount(), 0);
    QCOMPARE(results_view->model()->columnCount(), 3);
    QVERIFY(!marked(0));
    QVERIFY(marked(1));
    QCOMPARE(tip(0), QStringLiteral("Root\nNot searched: \u201Cvskl\u201D is read as a meaning"));
    QCOMPARE(tip(1), QStringLiteral("Meaning\nSearched for \u201Cvskl\u201D as a meaning"));

    QTest::mouseClick(control<QPushButton>(window.get(), "clear_btn"), Qt::LeftButton);
    QCoreApplication::processEvents();
    for (int section = 0; section < 3; ++section) {
        QVERIFY(!marked(section));
        QCOMPARE(tip(section), results_view->model()->headerData(section, Qt::Horizontal).toString());
    }
}

void highlights_test::details_window_highlights_its_own_copy()
{
    search(QStringLiteral("water"), QStringLiteral("Roots"));
    QCOMPARE(results_view->model()->rowCount(), 2);
    results_view->setCurrentIndex(results_view->model()->index(1, 0)); // -İK-, "İstanbul water"
    window->show_details();
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    const QList<QPlainTextEdit *> boxes = opened.first()->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), 3);
    const auto highlighted = [&](int box) {
        QStringList parts;
        for (const QTextEdit::ExtraSelection &selection : boxes[box]->extraSelections())
            parts.push_back(selection.cursor.selectedText());
        return parts;
    };
    QCOMPARE(highlighted(0), QStringList());
    QCOMPARE(highlighted(1), QStringList({"water"}));
    QCOMPARE(highlighted(2), QStringList());
    QCOMPARE(boxes[1]->toPlainText(), QStringLiteral("İstanbul water"));

    // A later search leaves the window's own copy as it was.
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    QCOMPARE(highlighted(1), QStringList({"water"}));
}

QTEST_MAIN(highlights_test)
#include "highlights_test.moc"
