// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_driver.h"
#include "ui/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace test_support;

// What a screen reader hears: names and roles through QAccessible, the table through its table interface,
// and the keyboard path through the window. Accessibility cannot be switched on under the offscreen
// platform with Qt's public API (QAccessible::isActive() stays false), so Qt sends the table's interface
// no model-change events and its cell cache outlives a model reset: each test reads the table after one
// result only, in a window of its own.

namespace {

const char *const roots_csv = "Root,Meaning\n"
                              "-ČŠŽ-,čšž letters\n"
                              "-ŘŢḐ-,řţḑ letters\n"
                              "-ĻŇÇẒ’-,ļňçẓ’ letters\n";
const char *const affixes_csv = "Affix,Meaning,Abbr\n"
                                "-t,this X,DCD\n";

// Returns the widget's accessible interface, or stops the whole run with qFatal and the object's
// name, so callers never check for a null or invalid interface.
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(object);
    if (!found || !found->isValid())
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return found;
}

// The texts of the interfaces that label this one (a buddy label), joined by '|'.
QString label_text(QAccessibleInterface *labelled)
{
    QStringList texts;
    // Each relation is a pair of the related interface and its relation flags; only the label's
    // name is kept. With no Label relation the result is an empty string, which the data rows
    // write as "".
    for (const auto &[label, relation] : labelled->relations(QAccessible::Label))
        texts.push_back(label->text(QAccessible::Name));
    return texts.join(QLatin1Char('|'));
}

} // namespace

// Every test gets a new window from init on the same parsed tables, and cleanup destroys it. Tests
// that read the accessible table search once at most, since its cell cache is not refreshed on a
// model reset here.
class accessibility_test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_report_names_and_roles_data();
    void controls_report_names_and_roles();
    void every_focusable_control_has_a_name();
    void results_table_exposes_headings_and_cells();
    void matched_parts_are_the_cells_description();
    void details_boxes_are_named_by_their_columns();
    void tab_reaches_the_controls_in_order_data();
    void tab_reaches_the_controls_in_order();
    void space_presses_the_focused_button_data();
    void space_presses_the_focused_button();

private:
    void search_roots();
    void press(Qt::Key key);
    QString focused_name() const;

    // Parsed once in initTestCase and shared by every test's window.
    lexicon::loaded_lexicon tables;
    std::unique_ptr<ui::main_window> window;
    // Made in init before the window opens, and handed to verify_nothing_left in cleanup after the
    // window is gone; a test that expects a box empties boxes itself.
    std::unique_ptr<box_catcher> catcher;
};

void accessibility_test::initTestCase()
{
    // Every root form holds a '-' and every root meaning ends in "letters", so both queries find
    // all three rows; the affix table has one row that neither query matches.
    tables = {
        lexicon::parse_csv(roots_csv, "roots.csv"), lexicon::parse_csv(affixes_csv, "affixes_standard.csv")};
}

void accessibility_test::init()
{
    catcher = std::make_unique<box_catcher>();
    QTableView *table = nullptr;
    // The table pointer is not used here, but open_main_window still puts a model tester on the
    // results model.
    test_support::open_main_window(window, table, tables);
}

void accessibility_test::cleanup()
{
    // The window is destroyed before the catcher is checked.
    window.reset();
    verify_nothing_left(catcher);
}

void accessibility_test::search_roots()
{
    // "-" finds all three roots, and the count is checked here so that a test built on three rows
    // fails at this point if the search finds fewer.
    test_support::type_and_search(window.get(), QStringLiteral("-"), QStringLiteral("Roots"));
    QCOMPARE(control<QTableView>(window.get(), "results_view")->model()->rowCount(), 3);
}

// The key goes where the window system would send it: to the focused widget, else to the window.
void accessibility_test::press(Qt::Key key)
{
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window.get(), key);
}

QString accessibility_test::focused_name() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

void accessibility_test::controls_report_names_and_roles_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label"); // the buddy label's text, from the Label relation

    // The window's name is its title; "" in the label column means it has no Label relation.
    QTest::newRow("window") << "main_window" << QAccessible::Client
                            << QStringLiteral("Ithkuil \u2194 English Morpheme Lookup") << "";
    QTest::newRow("field") << "search_entry" << QAccessible::EditableText << "Search"
                           << "Search:";
#ifdef Q_OS_UNIX
    // Qt's choice on these systems: the name is the current choice, the label comes by relation.
    QTest::newRow("chooser") << "category_combo" << QAccessible::ComboBox << "All"
                             << "Category:";
#else
    // On other systems the chooser's name is "Category", not its current choice.
    QTest::newRow("chooser") << "category_combo" << QAccessible::ComboBox << "Category"
                             << "Category:";
#endif
    QTest::newRow("Search button") << "search_btn" << QAccessible::PushButton << "Search"
                                   << "";
    QTest::newRow("Clear button") << "clear_btn" << QAccessible::PushButton << "Clear"
                                  << "";
    QTest::newRow("results table") << "results_view" << QAccessible::Table << "Results"
                                   << "";
    QTest::newRow("field's label") << "search_label" << QAccessible::StaticText << "Search:"
                                   << "";
    QTest::newRow("chooser's label") << "category_label" << QAccessible::StaticText << "Category:"
                                     << "";
}

void accessibility_test::controls_report_names_and_roles()
{
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, label);

    // The window is not one of its own children, so it is taken directly; every other control is
    // found by its object name.
    QWidget *widget = object == QLatin1String("main_window")
        ? window.get()
        : control<QWidget>(window.get(), qPrintable(object));
    QAccessibleInterface *found = accessible(widget);
    QCOMPARE(found->role(), role);
    QCOMPARE(found->text(QAccessible::Name), name);
    // All labels are joined, so a second Label relation on a control also fails this comparison.
    QCOMPARE(label_text(found), label);
}

void accessibility_test::every_focusable_control_has_a_name()
{
    // Catches a control added later without a name, which a screen reader would announce by role alone.
    search_roots();
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    int focusable = 0;
    for (QWidget *widget : widgets) {
        // Only widgets that Tab can reach and that are visible inside the window count, whatever
        // their state outside it.
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(window.get()))
            continue;
        ++focusable;
        QVERIFY2(!accessible(widget)->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
    }
    // Five is the length of the Tab order checked in tab_reaches_the_controls_in_order: the field,
    // the chooser, the two buttons and the table.
    QCOMPARE(focusable, 5);
}

void accessibility_test::results_table_exposes_headings_and_cells()
{
    auto *results_view = control<QTableView>(window.get(), "results_view");
    // The interface is taken before any search: an empty model shows no rows and no columns, not
    // even headings. It is read again after a single search, so the stale cell cache never comes
    // into play.
    QAccessibleTableInterface *table = accessible(results_view)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 0);

    search_roots();
    const QStringList headings {"Root", "Meaning"};
    const QList<QStringList> rows {
        {"-ČŠŽ-", "čšž letters"}, {"-ŘŢḐ-", "řţḑ letters"}, {"-ĻŇÇẒ’-", "ļňçẓ’ letters"}};
    QCOMPARE(table->rowCount(), rows.size());
    QCOMPARE(table->columnCount(), headings.size());
    for (int column = 0; column < headings.size(); ++column)
        QCOMPARE(table->columnDescription(column), headings[column]);

    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < headings.size(); ++column) {
            QAccessibleInterface *cell = table->cellAt(row, column);
            QVERIFY(cell && cell->isValid());
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->text(QAccessible::Name), rows[row][column]);
            QAccessibleTableCellInterface *place = cell->tableCellInterface();
            QVERIFY(place);
            QCOMPARE(place->rowIndex(), row);
            QCOMPARE(place->columnIndex(), column);
            // Each cell must name exactly one column header, whose name is that column's heading.
            const QList<QAccessibleInterface *> heading = place->columnHeaderCells();
            QCOMPARE(heading.size(), 1);
            QCOMPARE(heading.first()->role(), QAccessible::ColumnHeader);
            QCOMPARE(heading.first()->text(QAccessible::Name), headings[column]);
        }
    }
}

void accessibility_test::matched_parts_are_the_cells_description()
{
    // The cell's name stays its text; Qt 6.4 passes the model's description role on as the cell's
    // description, which names the parts the query matched, in the searched columns only.
    auto *entry = control<QLineEdit>(window.get(), "search_entry");
    // "letters" is Latin-1, so keyClicks can type it directly; the category is left at its
    // starting choice.
    QTest::mouseClick(entry, Qt::LeftButton);
    QTest::keyClicks(entry, QStringLiteral("letters"));
    QTest::mouseClick(control<QPushButton>(window.get(), "search_btn"), Qt::LeftButton);
    auto *results_view = control<QTableView>(window.get(), "results_view");
    QCOMPARE(results_view->model()->rowCount(), 3);
    QAccessibleTableInterface *table = accessible(results_view)->tableInterface();
    // Row 0 is the first root. Column 1 holds its meaning, the column that holds the match.
    QAccessibleInterface *meaning = table->cellAt(0, 1);
    QCOMPARE(meaning->text(QAccessible::Name), QStringLiteral("čšž letters"));
    QCOMPARE(meaning->text(QAccessible::Description), QStringLiteral("matched: letters"));
    QAccessibleInterface *root = table->cellAt(0, 0);
    QCOMPARE(root->text(QAccessible::Name), QStringLiteral("-ČŠŽ-"));
    // The form does not contain "letters", so its description is empty.
    QCOMPARE(root->text(QAccessible::Description), QString());
}

void accessibility_test::details_boxes_are_named_by_their_columns()
{
    search_roots();
    auto *results_view = control<QTableView>(window.get(), "results_view");
    // Row 2 is the third root, so the details window must show that root's form and meaning.
    double_click(
        results_view->viewport(), results_view->visualRect(results_view->model()->index(2, 0)).center());
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    QWidget *detail = opened.first();
    QCOMPARE(accessible(detail)->text(QAccessible::Name), QStringLiteral("Entry Details"));

    const QList<QPlainTextEdit *> boxes = detail->findChildren<QPlainTextEdit *>();
    const QStringList names {"Root", "Meaning"};
    const QStringList texts {"-ĻŇÇẒ’-", "ļňçẓ’ letters"};
    QCOMPARE(boxes.size(), names.size());
    // Boxes are compared by position, so the order findChildren returns must be the columns'
    // order.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QAccessibleInterface *box = accessible(boxes[i]);
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Name), names[i]);
        QCOMPARE(box->text(QAccessible::Value), texts[i]);
        // Each box is labelled by its column name followed by a colon.
        QCOMPARE(label_text(box), names[i] + QLatin1Char(':'));
        QVERIFY(box->state().readOnly);
    }
}

void accessibility_test::tab_reaches_the_controls_in_order_data()
{
    QTest::addColumn<bool>("with_rows");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QStringList>("expected");

    const QStringList forward {"search_entry", "category_combo", "search_btn", "clear_btn", "results_view"};
    QStringList backward = forward;
    // Shift+Tab must visit the same controls in the opposite order.
    std::reverse(backward.begin(), backward.end());
    // From the window, which holds the focus at start, round once and back to the first control.
    QTest::newRow("Tab, empty table") << false << Qt::Key_Tab << forward + QStringList {"search_entry"};
    // With rows in the table, Tab still moves on from the table to the field instead of stepping
    // between its cells.
    QTest::newRow("Tab, rows in the table: Tab leaves it")
        << true << Qt::Key_Tab << forward + QStringList {"search_entry"};
    // From the window, Shift+Tab starts at the table, goes round once, and reaches the table
    // again: six presses, as in the Tab rows.
    QTest::newRow("Shift+Tab, rows in the table")
        << true << Qt::Key_Backtab << backward + QStringList {"results_view"};
}

void accessibility_test::tab_reaches_the_controls_in_order()
{
    QFETCH(bool, with_rows);
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, expected);

    if (with_rows) {
        search_roots();
        window->setFocus(); // back to the state at start: no control focused
    }
    // Every row starts from the window holding the focus, so the first press reaches the first
    // control.
    QCOMPARE(focused_name(), QStringLiteral("main_window"));
    QStringList reached;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        press(key);
        reached.push_back(focused_name());
    }
    QCOMPARE(reached, expected);
}

void accessibility_test::space_presses_the_focused_button_data()
{
    QTest::addColumn<QString>("query");
    // From the field, two presses reach Search (field, chooser, Search) and three reach Clear.
    QTest::addColumn<int>("tabs"); // from the field
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box_title"); // empty: none
    QTest::addColumn<int>("rows_after");

    // An empty query shows an Info box, a query with no match shows "No results", and a match
    // fills the table without a box.
    QTest::newRow("Search, empty query: Info") << "" << 2 << "search_btn"
                                               << "Info" << 0;
    QTest::newRow("Search, no match: No results") << "nothing like this" << 2 << "search_btn"
                                                  << "No results" << 0;
    QTest::newRow("Search, a match: rows") << "letters" << 2 << "search_btn"
                                           << "" << 3;
    QTest::newRow("Clear") << "letters" << 3 << "clear_btn"
                           << "" << 0;
}

void accessibility_test::space_presses_the_focused_button()
{
    QFETCH(QString, query);
    QFETCH(int, tabs);
    QFETCH(QString, button);
    QFETCH(QString, box_title);
    QFETCH(int, rows_after);

    auto *results_view = control<QTableView>(window.get(), "results_view");
    // For Clear the table is filled first, so emptying it can be seen.
    if (button == QLatin1String("clear_btn")) {
        search_roots();
        QVERIFY(results_view->model()->rowCount() > 0);
    }
    auto *entry = control<QLineEdit>(window.get(), "search_entry");
    QTest::mouseClick(entry, Qt::LeftButton);
    // An empty query types nothing, so the field stays empty.
    QTest::keyClicks(entry, query);
    for (int i = 0; i < tabs; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focused_name(), button);
    // Space on the focused button presses it, with no mouse involved.
    press(Qt::Key_Space);

    if (box_title.isEmpty()) {
        QVERIFY(catcher->boxes.empty());
    } else {
        QCOMPARE(catcher->boxes.size(), std::size_t {1});
        QCOMPARE(catcher->boxes.front().title, box_title);
        // The box is checked and then dropped here, so cleanup's check does not count it.
        catcher->boxes.clear();
    }
    QCOMPARE(results_view->model()->rowCount(), rows_after);
    if (button == QLatin1String("clear_btn"))
        QCOMPARE(entry->text(), QString());
}

// QTEST_MAIN builds the application object and runs the private slots in order, with init and
// cleanup around each.
QTEST_MAIN(accessibility_test)
#include "accessibility_test.moc"
