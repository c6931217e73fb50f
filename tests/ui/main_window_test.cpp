// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "lexicon/reading/csv_reader.h"
#include "lexicon/reading/load.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "tests/support/ui_test_support.h"
#include "tests/support/window_driver.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>

using namespace test_support;

namespace {

// Three roots whose forms all contain a hyphen, so a search for "-" lists every one of them. The
// "Stem 1" column exists only in this table, which lets the tests tell the roots headings apart
// from the affixes headings.
const char *const roots_csv = "Root,Meaning,Stem 1\n"
                              "-L-,human being,adult human\n"
                              "-KŠT-,chair,chair\n"
                              "-ZV-,common canine,domestic dog\n";
// Two affixes that share only the "Meaning" column with the roots, so the "All" view merges that
// column and appends "Affix" and "Abbr" after the root columns.
const char *const affixes_csv = "Affix,Meaning,Abbr\n"
                                "-t,this X,DCD\n"
                                "-rx,similar X,SIM\n";

// The headings the Roots category shows; several tests check that they stay in place after a
// search that fails or leaves no rows.
const QStringList roots_columns {"Root", "Meaning", "Stem 1"};

// Parses both texts into one loaded lexicon, passing each text with the file name it is reported
// under.
lexicon::loaded_lexicon make_tables(const char *roots, const char *affixes)
{
    return {lexicon::parse_csv(roots, "roots.csv"), lexicon::parse_csv(affixes, "affixes_standard.csv")};
}

// Where a double-click lands on the results table.
enum class spot { empty_space, headings };

} // namespace

// Drives the main window only through its widgets. `init` opens a fresh window on the shared
// tables before each test function, and `cleanup` destroys it and checks that no message box is
// left over. The helpers below type searches, pick categories, click buttons and read the table
// model back as plain heading and row strings.
class main_window_test : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so every `init` reuses these tables; a test needing other data
    // resets the window and opens its own, as `details_window_keeps_its_size_with_many_fields`
    // does.
    void initTestCase();
    // A new catcher for each test function means the boxes `expect_one_box` counts come only from
    // the running test.
    void init();
    // The window is destroyed first and `results_view`, which `open_window` sets together with it,
    // is cleared; only then is the catcher checked for unhandled boxes.
    void cleanup();

    void starts_empty_with_nothing_focused();
    void fonts_draw_every_lexicon_letter();
    void empty_query_shows_info_and_keeps_table_data();
    void empty_query_shows_info_and_keeps_table();
    void no_results_keeps_headings();
    void clear_empties_field_and_rows();
    void category_chooses_table_data();
    void category_chooses_table();
    void enter_and_category_change_start_nothing();
    void invalid_pattern_changes_nothing();
    void double_click_on_row_opens_details();
    void double_click_off_the_rows_data();
    void double_click_off_the_rows();
    void each_double_click_opens_its_own_window();
    void details_window_keeps_its_size_with_many_fields();
    void closing_main_window_ends_the_run_and_closes_details();

private:
    void open_window(const lexicon::loaded_lexicon &loaded);
    void search(const QString &query, const QString &category = QStringLiteral("All"));
    void pick_category(const QString &category);
    void click(const char *button);
    void double_click_row(int row);
    QStringList headings() const;
    QStringList shown_rows() const;
    void expect_one_box(const QString &title, const QString &text);

    lexicon::loaded_lexicon tables;
    std::unique_ptr<ui::main_window> window;
    QTableView *results_view = nullptr;
    std::unique_ptr<box_catcher> catcher;
};

void main_window_test::initTestCase()
{
    tables = make_tables(roots_csv, affixes_csv);
}

void main_window_test::init()
{
    catcher = std::make_unique<box_catcher>();
    open_window(tables);
}

void main_window_test::cleanup()
{
    window.reset();
    results_view = nullptr;
    verify_nothing_left(catcher);
}

void main_window_test::open_window(const lexicon::loaded_lexicon &loaded)
{
    // Sets `window` and `results_view` together; before a second call in one test the old window
    // is reset first.
    test_support::open_main_window(window, results_view, loaded);
}

void main_window_test::search(const QString &query, const QString &category)
{
    test_support::type_and_search(window.get(), query, category);
}

void main_window_test::pick_category(const QString &category)
{
    test_support::pick_category(window.get(), category);
}

void main_window_test::click(const char *button)
{
    // `button` is the object name of a push button found under the window, such as "clear_btn".
    QTest::mouseClick(control<QPushButton>(window.get(), button), Qt::LeftButton);
}

void main_window_test::double_click_row(int row)
{
    // Aims at the centre of the row's first cell in viewport coordinates. `visualRect` gives an
    // invalid rectangle for a row that is not there, so the `QVERIFY` stops the test instead of
    // clicking nowhere.
    const QRect cell = results_view->visualRect(results_view->model()->index(row, 0));
    QVERIFY(cell.isValid());
    double_click(results_view->viewport(), cell.center());
}

QStringList main_window_test::headings() const
{
    QStringList names;
    // Reads the horizontal header texts straight from the model in column order, so the result
    // still shows what the table offers when it has zero rows.
    const QAbstractItemModel *model = results_view->model();
    for (int column = 0; column < model->columnCount(); ++column)
        names.push_back(model->headerData(column, Qt::Horizontal).toString());
    return names;
}

// Each row as its cell texts joined by '|'.
QStringList main_window_test::shown_rows() const
{
    QStringList rows;
    const QAbstractItemModel *model = results_view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.push_back(model->index(row, column).data().toString());
        // Empty cells stay as empty fields, so a root row in the "All" view ends in "||" for its
        // blank Affix and Abbr cells.
        rows.push_back(cells.join(QLatin1Char('|')));
    }
    return rows;
}

void main_window_test::expect_one_box(const QString &title, const QString &text)
{
    // Exactly one box must have been recorded. Clearing the list here means a later call in the
    // same test sees only boxes shown after this one, and `cleanup` finds none left over.
    QCOMPARE(catcher->boxes.size(), std::size_t {1});
    const box_record box = catcher->boxes.front();
    catcher->boxes.clear();
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.button_count, qsizetype {1});
    QVERIFY(box.owned_by_a_window);
}

void main_window_test::starts_empty_with_nothing_focused()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Ithkuil \u2194 English Morpheme Lookup"));
    QCOMPARE(window->size(), QSize(950, 650));
    // No search has run yet, so the model has no columns at all, not even headings.
    QCOMPARE(results_view->model()->columnCount(), 0);
    QCOMPARE(results_view->model()->rowCount(), 0);
    // The box made ready for a search that finds nothing, and the sample drawn once, show nothing.
    for (const QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(top == window.get() || !top->isVisible(), qPrintable(top->objectName()));

    // The category choice cannot be edited, starts at "All" and offers exactly these three values
    // in this order.
    auto *combo = control<QComboBox>(window.get(), "category_combo");
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->currentText(), QStringLiteral("All"));
    QStringList choices;
    for (int i = 0; i < combo->count(); ++i)
        choices.push_back(combo->itemText(i));
    QCOMPARE(choices, QStringList({"All", "Roots", "Affixes"}));

    // Each label's buddy is the control it names, so its mnemonic moves focus there.
    QCOMPARE(control<QLabel>(window.get(), "search_label")->buddy(),
        control<QLineEdit>(window.get(), "search_entry"));
    QCOMPARE(control<QLabel>(window.get(), "category_label")->buddy(), combo);

    // At startup no child control may hold focus. A null focus widget or the window itself passes,
    // and on failure the message names the object that took focus.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(!focused || focused == window.get(), qPrintable(focused ? focused->objectName() : QString()));

    // Headings only, the table's own scrollbar, and no horizontal scrollbar however many columns there are.
    QVERIFY(results_view->verticalHeader()->isHidden());
    QCOMPARE(results_view->verticalScrollBar()->objectName(), QStringLiteral("scroll_y"));
    QCOMPARE(results_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void main_window_test::fonts_draw_every_lexicon_letter()
{
    // A search is run first so the rows and headings are drawn with real data before their fonts
    // are checked.
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    const QString letters = QStringLiteral("čšžřţḑļňçẓČŠŽŘŢḐĻŇÇẒ’↔");
    const QList<QPair<const char *, QFont>> fonts {
        {"table rows", results_view->font()},
        {"headings", results_view->horizontalHeader()->font()},
        {"search label", control<QLabel>(window.get(), "search_label")->font()},
    };
    // For each font, `inFontUcs4` asks whether that font itself has a glyph for the code point. A
    // failure names the place, the family actually resolved and the code point padded to four hex
    // digits.
    for (const auto &[where, font] : fonts) {
        const QFontMetrics metrics(font);
        for (const char32_t letter : letters.toUcs4())
            QVERIFY2(metrics.inFontUcs4(letter),
                qPrintable(QStringLiteral("%1 (%2) lacks U+%3")
                               .arg(QLatin1String(where), QFontInfo(font).family())
                               .arg(static_cast<uint>(letter), 4, 16, QLatin1Char('0'))));
    }
    QCOMPARE(results_view->font().pointSize(), 10);
    QCOMPARE(results_view->horizontalHeader()->font().pointSize(), 11);
    QVERIFY(QFontInfo(results_view->horizontalHeader()->font()).bold());
}

void main_window_test::empty_query_shows_info_and_keeps_table_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("nothing") << QString();
    // Whitespace alone, including a no-break space, counts as an empty query just like an empty
    // string.
    QTest::newRow("white space only") << QStringLiteral("  \u00a0 ");
}

void main_window_test::empty_query_shows_info_and_keeps_table()
{
    QFETCH(QString, query);
    // A first search under "All" gives a table to compare against; "human" matches exactly one
    // row.
    search(QStringLiteral("human"));
    const QStringList rows = shown_rows();
    QCOMPARE(rows.size(), 1);

    // The empty query is sent under Roots, yet the headings stay those of the earlier "All"
    // search. This shows the table is left untouched rather than reloaded for the new category.
    search(query, QStringLiteral("Roots"));
    expect_one_box(QStringLiteral("Info"), QStringLiteral("Please enter a search term."));
    QCOMPARE(headings(), QStringList({"Root", "Meaning", "Stem 1", "Affix", "Abbr"}));
    QCOMPARE(shown_rows(), rows);
}

void main_window_test::no_results_keeps_headings()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    QCOMPARE(results_view->model()->rowCount(), 3);

    // A search with no hits empties the rows but keeps the Roots headings instead of switching to
    // the affix columns.
    search(QStringLiteral("nothing like this"), QStringLiteral("Affixes"));
    expect_one_box(QStringLiteral("No results"), QStringLiteral("No entries found."));
    QCOMPARE(results_view->model()->rowCount(), 0);
    QCOMPARE(headings(), roots_columns);

    // Each later box says its own message, whichever came before it.
    search(QString(), QStringLiteral("Affixes"));
    expect_one_box(QStringLiteral("Info"), QStringLiteral("Please enter a search term."));
    search(QStringLiteral("nothing like this either"), QStringLiteral("Affixes"));
    expect_one_box(QStringLiteral("No results"), QStringLiteral("No entries found."));
}

void main_window_test::clear_empties_field_and_rows()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    // The category is changed after the search on purpose: Clear keeps that new choice and the
    // earlier headings, and drops only the text and the rows.
    pick_category(QStringLiteral("Affixes"));
    click("clear_btn");
    QCOMPARE(control<QLineEdit>(window.get(), "search_entry")->text(), QString());
    QCOMPARE(results_view->model()->rowCount(), 0);
    QCOMPARE(headings(), roots_columns);
    QCOMPARE(control<QComboBox>(window.get(), "category_combo")->currentText(), QStringLiteral("Affixes"));
}

void main_window_test::category_chooses_table_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("expected_headings");
    QTest::addColumn<QStringList>("expected_rows");

    // In "All", a root row has blanks under Affix and Abbr, and an affix row has blanks under Root
    // and Stem 1, while the shared Meaning column holds both. For example, affix "-t" reads "|this
    // X||-t|DCD".
    QTest::newRow("All: roots columns first, then the affixes' own")
        << "All" << QStringList({"Root", "Meaning", "Stem 1", "Affix", "Abbr"})
        << QStringList({"-L-|human being|adult human||", "-KŠT-|chair|chair||",
               "-ZV-|common canine|domestic dog||", "|this X||-t|DCD", "|similar X||-rx|SIM"});
    QTest::newRow("Roots") << "Roots" << roots_columns
                           << QStringList({"-L-|human being|adult human", "-KŠT-|chair|chair",
                                  "-ZV-|common canine|domestic dog"});
    QTest::newRow("Affixes") << "Affixes" << QStringList({"Affix", "Meaning", "Abbr"})
                             << QStringList({"-t|this X|DCD", "-rx|similar X|SIM"});
}

void main_window_test::category_chooses_table()
{
    QFETCH(QString, category);
    QFETCH(QStringList, expected_headings);
    QFETCH(QStringList, expected_rows);

    search(QStringLiteral("-"), category); // every form has a hyphen
    QCOMPARE(headings(), expected_headings);
    QCOMPARE(shown_rows(), expected_rows);
}

void main_window_test::enter_and_category_change_start_nothing()
{
    auto *entry = control<QLineEdit>(window.get(), "search_entry");
    // Neither Return nor Enter in the field, nor either category change, runs a search, so the
    // model stays without columns or rows.
    QTest::mouseClick(entry, Qt::LeftButton);
    QTest::keyClicks(entry, QStringLiteral("human"));
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_Enter);
    pick_category(QStringLiteral("Roots"));
    pick_category(QStringLiteral("Affixes"));
    QCOMPARE(results_view->model()->columnCount(), 0);
    QCOMPARE(results_view->model()->rowCount(), 0);
}

void main_window_test::invalid_pattern_changes_nothing()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    // Row 1 is made current by a plain click, so the test can check that a rejected search keeps
    // the current row as well as the data.
    QTest::mouseClick(results_view->viewport(), Qt::LeftButton, {},
        results_view->visualRect(results_view->model()->index(1, 0)).center());
    const QStringList rows = shown_rows();

    cerr_capture errors;
    // "(" opens a group it never closes, so it is not a valid pattern. The window must leave rows,
    // headings and current row as they were and write exactly one error line.
    search(QStringLiteral("("), QStringLiteral("Roots"));
    QCOMPARE(shown_rows(), rows);
    QCOMPARE(headings(), roots_columns);
    QCOMPARE(results_view->currentIndex().row(), 1);
    const QStringList lines = errors.str().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("search_entries: invalid search pattern")),
        qPrintable(lines.first()));

    // The window carries on.
    search(QStringLiteral("chair"), QStringLiteral("Roots"));
    QCOMPARE(shown_rows(), QStringList({"-KŠT-|chair|chair"}));
}

void main_window_test::double_click_on_row_opens_details()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    // Row 1 of the Roots result is "-KŠT-", the form checked below.
    double_click_row(1);

    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    QWidget *detail = opened.first();
    // The details window is a separate, non-modal top-level window, parented to the main window,
    // with a fixed starting size.
    QVERIFY(detail->isWindow());
    QCOMPARE(detail->parentWidget(), window.get());
    QVERIFY(!detail->isModal());
    QCOMPARE(detail->size(), QSize(500, 400));

    // Labels and value boxes are read in child order, so each field name with its colon lines up
    // with its value.
    const QList<QLabel *> labels = detail->findChildren<QLabel *>();
    const QList<QPlainTextEdit *> boxes = detail->findChildren<QPlainTextEdit *>();
    QStringList names;
    QStringList texts;
    for (const QLabel *label : labels)
        names.push_back(label->text());
    for (const QPlainTextEdit *box : boxes)
        texts.push_back(box->toPlainText());
    QCOMPARE(names, QStringList({"Root:", "Meaning:", "Stem 1:"}));
    QCOMPARE(texts, QStringList({"-KŠT-", "chair", "chair"}));

    for (QPlainTextEdit *box : boxes) {
        // Not editable, no caret, but selectable and in the normal (not greyed) text colour.
        QVERIFY(box->isReadOnly());
        QVERIFY(box->isEnabled());
        QCOMPARE(box->cursorWidth(), 0);
        QCOMPARE(box->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(QStringLiteral("#f6f6f6")));
        QCOMPARE(box->palette().color(QPalette::Text), QApplication::palette(box).color(QPalette::Text));
        QCOMPARE(box->font().pointSize(), 10);
        // Typing into each read-only box must change nothing; the check after the loop confirms
        // this on the first box.
        QTest::keyClicks(box, QStringLiteral("typed"));
    }
    QCOMPARE(boxes.first()->toPlainText(), QStringLiteral("-KŠT-"));
    QVERIFY(QFontInfo(labels.first()->font()).bold());
    QCOMPARE(labels.first()->font().pointSize(), 10);
}

void main_window_test::double_click_off_the_rows_data()
{
    QTest::addColumn<spot>("where");
    QTest::addColumn<int>("clicked_row"); // -1: none
    QTest::addColumn<QString>("then"); // "search", "clear" or nothing
    QTest::addColumn<QString>("expected_root"); // of the details window; empty: none opens

    // A double-click off the rows opens the details of the current row if there is one, and
    // nothing otherwise. Rows 5 and 6 show that a new search or Clear leaves no current row.
    QTest::newRow("empty space, no row focused") << spot::empty_space << -1 << ""
                                                 << "";
    QTest::newRow("headings, no row focused") << spot::headings << -1 << ""
                                              << "";
    QTest::newRow("empty space, row 2 focused") << spot::empty_space << 2 << ""
                                                << "-ZV-";
    QTest::newRow("headings, row 2 focused") << spot::headings << 2 << ""
                                             << "-ZV-";
    QTest::newRow("empty space, focus reset by a search") << spot::empty_space << 2 << "search"
                                                          << "";
    QTest::newRow("headings, focus reset by Clear") << spot::headings << 2 << "clear"
                                                    << "";
}

void main_window_test::double_click_off_the_rows()
{
    QFETCH(spot, where);
    QFETCH(int, clicked_row);
    QFETCH(QString, then);
    QFETCH(QString, expected_root);

    search(QStringLiteral("-"), QStringLiteral("Roots"));
    // A plain click makes the row current without opening anything, which the later double-click
    // then relies on.
    if (clicked_row >= 0) {
        const QRect cell = results_view->visualRect(results_view->model()->index(clicked_row, 0));
        QTest::mouseClick(results_view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(results_view->currentIndex().row(), clicked_row);
    }
    if (then == QLatin1String("search"))
        search(QStringLiteral("-"), QStringLiteral("Roots"));
    else if (then == QLatin1String("clear"))
        click("clear_btn");

    if (where == spot::empty_space) {
        QWidget *viewport = results_view->viewport();
        // The point lies 5 pixels above the viewport's lower edge, below the three rows; the
        // `QVERIFY` confirms that no index lies under it.
        const QPoint below_rows(viewport->width() / 2, viewport->height() - 5);
        QVERIFY(!results_view->indexAt(below_rows).isValid());
        double_click(viewport, below_rows);
    } else {
        // Aims at the centre of the header's own viewport, which is separate from the table's
        // viewport.
        QWidget *viewport = results_view->horizontalHeader()->viewport();
        double_click(viewport, viewport->rect().center());
    }

    const QList<QWidget *> opened = details_windows();
    if (expected_root.isEmpty()) {
        QCOMPARE(opened.size(), 0);
        return;
    }
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first()->findChildren<QPlainTextEdit *>().first()->toPlainText(), expected_root);
}

void main_window_test::each_double_click_opens_its_own_window()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    // Row 2 is opened twice on purpose: a repeated double-click opens a second window rather than
    // reusing the first.
    double_click_row(0);
    double_click_row(2);
    double_click_row(2);
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 3);
    // A `QPointer` becomes null if its window is deleted, so the loop below can tell whether the
    // later search or Clear destroyed any of them.
    QList<QPointer<QWidget>> kept(opened.begin(), opened.end());

    search(QStringLiteral("-"), QStringLiteral("Affixes"));
    click("clear_btn");

    QStringList roots;
    for (const QPointer<QWidget> &detail : kept) {
        QVERIFY(detail && detail->isVisible());
        roots.push_back(detail->findChildren<QPlainTextEdit *>().first()->toPlainText());
    }
    // Sorting makes the comparison independent of the order in which the windows were found.
    roots.sort();
    QCOMPARE(roots, QStringList({"-L-", "-ZV-", "-ZV-"}));

    // Closing one leaves the others.
    kept.first()->close();
    QCOMPARE(details_windows().size(), 2);
}

void main_window_test::details_window_keeps_its_size_with_many_fields()
{
    QByteArray header = "Root";
    QByteArray row = "-L-";
    // Builds a header of Root, Gloss 1 to 12 and Notes, which makes 14 columns and the 14 boxes
    // checked below.
    for (int i = 1; i <= 12; ++i) {
        header += ",Gloss " + QByteArray::number(i);
        row += ",gloss number " + QByteArray::number(i);
    }
    // "a human being " is 14 characters; repeated 40 times and trimmed, it is 559 characters, far
    // more than two lines of the Notes box can hold.
    const QByteArray long_text = QByteArray("a human being ").repeated(40).trimmed();
    const QByteArray roots = header + ",Notes\n" + row + "," + long_text + "\n";
    const lexicon::loaded_lexicon wide = make_tables(roots.constData(), affixes_csv);
    // The old window is destroyed before the new one opens on the wide table.
    window.reset();
    open_window(wide);

    // The lowercase query still finds the root "-L-", the table's only row, which the double-click
    // on row 0 relies on.
    search(QStringLiteral("-l-"), QStringLiteral("Roots"));
    double_click_row(0);
    const QList<QWidget *> opened = details_windows();
    QCOMPARE(opened.size(), 1);
    QWidget *detail = opened.first();
    // Waiting until the window is shown lets its layout settle before any sizes or positions are
    // measured.
    QVERIFY(QTest::qWaitForWindowExposed(detail));
    QCOMPARE(detail->size(), QSize(500, 400));
    // A minimum size above 400 pixels would force the window taller, so both the hint and the set
    // minimum must fit within it.
    QVERIFY(detail->minimumSizeHint().height() <= 400);
    QVERIFY(detail->minimumSize().height() <= 400);

    // The fields keep their two-line height and their order: those past the lower edge are cut off,
    // never squeezed on top of each other.
    const QList<QPlainTextEdit *> boxes = detail->findChildren<QPlainTextEdit *>();
    QCOMPARE(boxes.size(), 14);
    // Each box has the first box's height and starts more than one box height below the top of the
    // box before it, so none overlap.
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        QCOMPARE(boxes[i]->height(), boxes[0]->height());
        QVERIFY(boxes[i]->mapTo(detail, QPoint()).y()
            > boxes[i - 1]->mapTo(detail, QPoint()).y() + boxes[0]->height());
    }
    // With 14 boxes, the last one starts below the window's lower edge, so it is cut off rather
    // than squeezed in.
    QVERIFY(boxes.last()->mapTo(detail, QPoint()).y() > detail->height());

    // A long text wraps inside its box instead of growing it.
    QPlainTextEdit *notes = boxes.last();
    QCOMPARE(notes->toPlainText(), QString::fromUtf8(long_text));
    // More than two laid-out lines in the single block shows the text wrapped inside the box.
    QVERIFY(notes->document()->firstBlock().layout()->lineCount() > 2);
}

void main_window_test::closing_main_window_ends_the_run_and_closes_details()
{
    search(QStringLiteral("-"), QStringLiteral("Roots"));
    double_click_row(0);
    QCOMPARE(details_windows().size(), 1);

    // A details window is a window of its own, yet closing the main window alone ends the event loop, and
    // hides its details windows with it.
    QVERIFY(QApplication::quitOnLastWindowClosed());
    // A zero-delay timer closes the window only once `exec` is running its loop. `exec` returning
    // 0 then shows that this close alone ended the run, although a details window was still open.
    QTimer::singleShot(0, window.get(), [this] {
        window->close();
    });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(details_windows().isEmpty());
}

QTEST_MAIN(main_window_test)
#include "main_window_test.moc"
