// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_window/gloss_window.h"
#include "tests/support/ui_test_support.h"
#include "ui/cell_painting.h"
#include "ui/details_window.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace test_support;

// The gloss window driven as a reader would: typing and pasting a text, reading its words and their
// slots, opening an entry from a slot, copying, and all of it from the keyboard. Every model has a
// tester watching it throughout.

namespace {

// One key a character, with its text as a keyboard layout gives it (keyClicks takes Latin-1 only).
void type_text(QWidget *widget, const QString &text)
{
    // Steps by UCS-4 code point, so a letter outside the Basic Multilingual Plane is sent as one
    // key event rather than two surrogate halves. A newline becomes Return, so the text field
    // handles it as it would a pressed Enter.
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(
                QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

QString cell(QTableView *view, int row, int column, int role = Qt::DisplayRole)
{
    // Reading a cell past the model's rows gives an invalid index and so an empty string, not a
    // failure.
    return view->model()->index(row, column).data(role).toString();
}

// The text of the details window's box for a field, and whether it is marked whole and in view.
struct shown_box
{
    // The box's plain text; it stays empty when no box has the asked accessible name.
    QString text;
    // True only when the box has exactly one extra selection, running from 0 to the text's length.
    // For a 64-character text, a selection from 0 to 63 or a second selection leaves it false.
    bool marked_whole = false;
    // True when the box's whole rectangle lies inside the viewport; a box half scrolled off counts
    // as out of view.
    bool in_view = false;
};

// Each box whose accessible name matches overwrites what was found, so if several share a name,
// the last one found wins.
shown_box box_of(QWidget *detail, const QString &field)
{
    shown_box found;
    for (auto *box : detail->findChildren<QPlainTextEdit *>()) {
        if (box->accessibleName() != field)
            continue;
        found.text = box->toPlainText();
        const QList<QTextEdit::ExtraSelection> marks = box->extraSelections();
        found.marked_whole = marks.size() == 1 && marks[0].cursor.selectionStart() == 0
            && marks[0].cursor.selectionEnd() == found.text.size();
        // With no scroll area, the details window itself is the frame the box must fit in.
        auto *scroll = detail->findChild<QScrollArea *>();
        const QWidget *viewport = scroll ? scroll->viewport() : detail;
        // Maps the box's top-left corner into viewport coordinates and keeps the box's size, so
        // contains() tests the whole box and not just its corner.
        const QRect place(box->mapTo(viewport, QPoint(0, 0)), box->size());
        found.in_view = viewport->rect().contains(place);
    }
    return found;
}

} // namespace

// Each test gets a fresh window built in init and torn down in cleanup, sharing one lexicon loaded
// once in initTestCase.
class gloss_window_test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typing_glosses_each_word_as_it_comes();
    void a_paste_fills_the_rows_and_one_letter_more_reads_one_word();
    void a_word_that_cannot_be_read_shows_its_reason_in_the_error_colour();
    void selecting_a_word_shows_its_slots_with_their_entries();
    void a_double_click_on_a_slot_opens_its_entry_with_the_gloss_marked();
    void copies_the_gloss_line_and_the_interlinear_text();
    void the_keyboard_reaches_every_step();
    void every_control_has_an_accessible_name();
    void the_error_colour_reads_in_light_and_dark_palettes();

private:
    // Moved out of the load result once, then handed to every new window in init.
    lexicon::loaded_lexicon tables;
    // Built before the window in each init; verify_nothing_left runs on it in cleanup, only after
    // the window is gone.
    std::unique_ptr<box_catcher> catcher;
    std::unique_ptr<gloss_window::gloss_window> window;
    // Watch the models behind the two tables; they are reset before the window so they never
    // outlive the models they watch.
    std::unique_ptr<QAbstractItemModelTester> words_tester;
    std::unique_ptr<QAbstractItemModelTester> slots_tester;
    // Non-owning pointers to the window's children, found by object name. They are stale between
    // window.reset and the next init.
    QPlainTextEdit *text = nullptr;
    QTableView *words = nullptr;
    QTableView *slot_view = nullptr;
};

void gloss_window_test::initTestCase()
{
    lexicon::load_result loaded = lexicon::load_lexicon(LOOKUP_TEST_DATA "/words_lexicon", true);
    // Fails with the loader's own message when no tables came back, so the move below only runs on
    // a loaded lexicon.
    QVERIFY2(loaded.tables, loaded.failure.message.c_str());
    tables = std::move(*loaded.tables);
}

void gloss_window_test::init()
{
    catcher = std::make_unique<box_catcher>();
    window = std::make_unique<gloss_window::gloss_window>();
    window->set_lexicon(tables);
    text = control<QPlainTextEdit>(window.get(), "gloss_text");
    words = control<QTableView>(window.get(), "gloss_words");
    slot_view = control<QTableView>(window.get(), "gloss_slots");
    words_tester = std::make_unique<QAbstractItemModelTester>(words->model());
    slots_tester = std::make_unique<QAbstractItemModelTester>(slot_view->model());
    window->show();
    // With no window manager (a bare X server) nothing gives a new window the focus but itself.
    window->activateWindow();
    // Fails the test if the window never becomes active, so every test starts with the text field
    // able to take keys.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void gloss_window_test::cleanup()
{
    // Order matters: testers first, then the window, and only then the catcher check, so nothing
    // from the window is still alive when it runs.
    words_tester.reset();
    slots_tester.reset();
    window.reset();
    verify_nothing_left(catcher);
}

void gloss_window_test::typing_glosses_each_word_as_it_comes()
{
    // The text field has the focus from the start, so typing needs no click first.
    QCOMPARE(QApplication::focusWidget(), text);
    type_text(text, QStringLiteral("Malëuţřait lada."));
    // The full stop is not a word of its own: two words give two rows.
    QCOMPARE(words->model()->rowCount(), 2);
    QCOMPARE(cell(words, 0, 0), QStringLiteral("Malëuţřait"));
    QCOMPARE(cell(words, 0, 1), QStringLiteral("formative"));
    QVERIFY(cell(words, 0, 2).startsWith(QStringLiteral("S1-“linguistic utterance for communication”-")));
    QCOMPARE(cell(words, 1, 0), QStringLiteral("lada"));
    QCOMPARE(cell(words, 1, 2), QStringLiteral("S1-“adult human”-PRX"));
    // The root's meaning is the part drawn in bold.
    const QPoint bold = words->model()->index(1, 2).data(gloss_window::bold_part_role).toPoint();
    QCOMPARE(cell(words, 1, 2).mid(bold.x(), bold.y()), QStringLiteral("adult human"));
    // Deleting the last word takes its row away; the first stays as it was.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(text, Qt::Key_Backspace);
    // Six backspaces remove " lada.", the space, four letters and the full stop, leaving one row.
    QCOMPARE(words->model()->rowCount(), 1);
    QCOMPARE(cell(words, 0, 0), QStringLiteral("Malëuţřait"));
}

void gloss_window_test::a_paste_fills_the_rows_and_one_letter_more_reads_one_word()
{
    QString page;
    // 500 words on 50 lines: each i ending in 9 writes "kštala." and a newline. The others
    // alternate "ladal " for even i and "lada " for odd i, so only three distinct words appear.
    for (int i = 0; i < 500; ++i)
        page += i % 10 == 9 ? QStringLiteral("kštala.\n")
                            : QStringLiteral("lada%1 ").arg(i % 2 ? QString() : QStringLiteral("l"));
    QApplication::clipboard()->setText(page);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(words->model()->rowCount(), 500);
    // Row 9 is the first "kštala", the tenth word.
    QCOMPARE(cell(words, 9, 2), QStringLiteral("S1-“🪑 chair”"));
    const auto *model = static_cast<const gloss_window::words_model *>(words->model());
    // Three distinct words in the page: each read once.
    QCOMPARE(model->glosses().words_read, std::size_t {3});
    const std::size_t before = model->glosses().words_read;
    // The page ends in a newline after word 499, so the typed "l" starts a new word. That makes
    // 501 rows and one new read.
    type_text(text, QStringLiteral("l"));
    QCOMPARE(model->glosses().words_read - before, std::size_t {1});
    QCOMPARE(words->model()->rowCount(), 501);
}

void gloss_window_test::a_word_that_cannot_be_read_shows_its_reason_in_the_error_colour()
{
    type_text(text, QStringLiteral("lada wezvwïmpa"));
    QCOMPARE(words->model()->rowCount(), 2);
    QCOMPARE(cell(words, 1, 1), QStringLiteral("not read"));
    QCOMPARE(cell(words, 1, 2), QStringLiteral("ï is not a New Ithkuil letter"));
    const QColor shown = words->model()->index(1, 2).data(Qt::ForegroundRole).value<QColor>();
    QCOMPARE(shown, gloss_window::error_colour(QApplication::palette()));
    // A row that reads sets no foreground, leaving the view's own colour.
    QVERIFY(!words->model()->index(0, 2).data(Qt::ForegroundRole).isValid());
    // It has no slots to show.
    words->setCurrentIndex(words->model()->index(1, 0));
    QCOMPARE(slot_view->model()->rowCount(), 0);
}

void gloss_window_test::selecting_a_word_shows_its_slots_with_their_entries()
{
    type_text(text, QStringLiteral("Malëuţřait lada."));
    // A real click, so the selection goes through the view as a reader's would rather than through
    // setCurrentIndex.
    QTest::mouseClick(
        words->viewport(), Qt::LeftButton, {}, words->visualRect(words->model()->index(0, 0)).center());
    QCOMPARE(words->currentIndex().row(), 0);
    QAbstractItemModel *slot_model = slot_view->model();
    QStringList glosses;
    QStringList entries;
    // Slots without an entry have an empty column 3 and are skipped; those with entries keep their
    // order.
    for (int row = 0; row < slot_model->rowCount(); ++row) {
        if (!cell(slot_view, row, 3).isEmpty()) {
            entries.push_back(cell(slot_view, row, 3));
            glosses.push_back(cell(slot_view, row, 4));
        }
    }
    QCOMPARE(entries,
        QStringList({QStringLiteral("-M- (linguistic communication)"), QStringLiteral("-ţř (SYS)"),
            QStringLiteral("-t (Deictic Demonstratives)")}));
    QCOMPARE(glosses,
        QStringList({QStringLiteral("linguistic utterance for communication"),
            QStringLiteral("A feedback-driven/self-sustaining/autopoietic system based on X"),
            QStringLiteral("this")}));
    QCOMPARE(cell(slot_view, 2, 2), QStringLiteral("STA static, BSC basic, EXS existential"));
    // The arrow key moves to the next word and its slots.
    words->setFocus();
    QTest::keyClick(words, Qt::Key_Down);
    QCOMPARE(words->currentIndex().row(), 1);
    QVERIFY(cell(slot_view, 1, 3).startsWith(QStringLiteral("-L-")));
    // Retyping the selected word changes its row in place: it stays selected, and its slots follow.
    text->moveCursor(QTextCursor::End);
    // Cursor at the end of "Malëuţřait lada.": the two backspaces and the "o" below turn the
    // second word into "lado", whose gloss ends in -ERG.
    QTest::keyClick(text, Qt::Key_Backspace); // the full stop
    QTest::keyClick(text, Qt::Key_Backspace);
    type_text(text, QStringLiteral("o"));
    QCOMPARE(words->currentIndex().row(), 1);
    QVERIFY(cell(words, 1, 2).endsWith(QStringLiteral("-ERG")));
    QVERIFY(cell(slot_view, 1, 3).startsWith(QStringLiteral("-L-")));
    bool ergative = false;
    for (int row = 0; row < slot_view->model()->rowCount(); ++row)
        ergative = ergative || cell(slot_view, row, 2).startsWith(QStringLiteral("ERG"));
    QVERIFY(ergative);
    // An edit elsewhere in the text keeps the selected word and its slots.
    text->moveCursor(QTextCursor::Start);
    // A word inserted before both moves the selected word from row 1 to row 2, and its slots still
    // show the -L- root.
    type_text(text, QStringLiteral("lada "));
    QCOMPARE(words->model()->rowCount(), 3);
    QCOMPARE(words->currentIndex().row(), 2);
    QVERIFY(cell(slot_view, 1, 3).startsWith(QStringLiteral("-L-")));
    // A concatenated formative with nothing after it to join says so among its slots, until a
    // formative follows it.
    text->clear();
    // A lone concatenated formative; its last slot row is a note until a formative follows it.
    type_text(text, QStringLiteral("hlala"));
    words->setCurrentIndex(words->model()->index(0, 0));
    const int last = slot_view->model()->rowCount() - 1;
    QCOMPARE(cell(slot_view, last, 0), QStringLiteral("note"));
    QVERIFY(cell(slot_view, last, 2).contains(QStringLiteral("no formative after it")));
    type_text(text, QStringLiteral(" lada"));
    QCOMPARE(words->currentIndex().row(), 0);
    QVERIFY(cell(slot_view, slot_view->model()->rowCount() - 1, 0) != QStringLiteral("note"));
}

void gloss_window_test::a_double_click_on_a_slot_opens_its_entry_with_the_gloss_marked()
{
    type_text(text, QStringLiteral("Malëuţřait lada."));
    words->setCurrentIndex(words->model()->index(0, 0));
    // Stays -1 if no slot has the letters ëuţř, which the QVERIFY below catches. If several match,
    // the last one wins.
    int affix_row = -1;
    for (int row = 0; row < slot_view->model()->rowCount(); ++row)
        if (cell(slot_view, row, 1) == QStringLiteral("ëuţř"))
            affix_row = row;
    QVERIFY(affix_row >= 0);
    double_click(
        slot_view->viewport(), slot_view->visualRect(slot_view->model()->index(affix_row, 1)).center());
    // Polls the event loop until the details window exists or the timeout passes.
    QTRY_COMPARE(details_windows().size(), 1);
    QWidget *detail = details_windows().front();
    QVERIFY(QTest::qWaitForWindowExposed(detail));
    const shown_box degree = box_of(detail, QStringLiteral("Degree 5 Gloss"));
    QCOMPARE(degree.text, QStringLiteral("A feedback-driven/self-sustaining/autopoietic system based on X"));
    QVERIFY(degree.marked_whole);
    // Re-reads the box on each poll, so scrolling that settles after exposure still passes.
    QTRY_VERIFY(box_of(detail, QStringLiteral("Degree 5 Gloss")).in_view);
    QCOMPARE(box_of(detail, QStringLiteral("Affix")).text, QStringLiteral("-ţř"));
    QVERIFY(!box_of(detail, QStringLiteral("Degree 4 Gloss")).marked_whole);
    // The root's entry opens beside it, with its stem's gloss marked; Esc closes both.
    QWidget *root_entry = window->open_entry(1);
    QVERIFY(root_entry != nullptr);
    QCOMPARE(details_windows().size(), 2);
    QVERIFY(box_of(root_entry, QStringLiteral("Stem 1 Gloss")).marked_whole);
    QCOMPARE(box_of(root_entry, QStringLiteral("Root")).text, QStringLiteral("-M-"));
    // A slot with no entry opens nothing.
    QVERIFY(window->open_entry(0) == nullptr);
    // The main window must be active again so Esc reaches the slot table and closes both details
    // windows.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(slot_view, Qt::Key_Escape);
    QTRY_COMPARE(details_windows().size(), 0);
}

void gloss_window_test::copies_the_gloss_line_and_the_interlinear_text()
{
    type_text(text, QStringLiteral("Lada kštala.\nwezvwïmpa"));
    words->setFocus();
    // Row 1 is "kštala"; row 2 is the unread word on the second line.
    words->setCurrentIndex(words->model()->index(1, 0));
    QTest::keyClick(words, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kštala\tS1-“🪑 chair”"));
    words->setCurrentIndex(words->model()->index(2, 0));
    QTest::keyClick(words, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(
        QApplication::clipboard()->text(), QStringLiteral("wezvwïmpa\terror: ï is not a New Ithkuil letter"));
    // The whole text from anywhere in the window, the text field too.
    text->setFocus();
    // Ctrl+Shift+C copies the interlinear text even with the focus in the text field, where plain
    // Ctrl+C is the field's own.
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // "Lada" is padded to the width of "S1-“adult human”-PRX", 20 characters, plus one space: 4 +
    // 17 = 21. A blank line separates text lines, and the unread word shows "(not read)".
    const QString interlinear = QStringLiteral("Lada                 kštala\n"
                                               "S1-“adult human”-PRX S1-“🪑 chair”\n"
                                               "\n"
                                               "wezvwïmpa\n"
                                               "(not read)\n");
    QCOMPARE(QApplication::clipboard()->text(), interlinear);
    // In the text field Ctrl+C copies the text selected there, as any field does.
    text->selectAll();
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Lada kštala.\nwezvwïmpa"));
}

void gloss_window_test::the_keyboard_reaches_every_step()
{
    QCOMPARE(QApplication::focusWidget(), text);
    type_text(text, QStringLiteral("Malëuţřait lada"));
    // Tab moves the focus on and leaves the text as it was, with no tab character inserted.
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(text->toPlainText(), QStringLiteral("Malëuţřait lada"));
    QCOMPARE(QApplication::focusWidget(), words);
    QTest::keyClick(words, Qt::Key_Home);
    QCOMPARE(words->currentIndex().row(), 0);
    // Enter on a word goes on to its slots; Down to the affix's; Enter opens its entry.
    QTest::keyClick(words, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), slot_view);
    // Stops on the affix's row or on the last row, so a missing affix fails the QCOMPARE below
    // instead of looping forever.
    while (cell(slot_view, slot_view->currentIndex().row(), 1) != QStringLiteral("ëuţř")
        && slot_view->currentIndex().row() + 1 < slot_view->model()->rowCount())
        QTest::keyClick(slot_view, Qt::Key_Down);
    QCOMPARE(cell(slot_view, slot_view->currentIndex().row(), 1), QStringLiteral("ëuţř"));
    QTest::keyClick(slot_view, Qt::Key_Return);
    QTRY_COMPARE(details_windows().size(), 1);
    QVERIFY(box_of(details_windows().front(), QStringLiteral("Degree 5 Gloss")).marked_whole);
    // Esc in the details window closes it too.
    QWidget *detail = details_windows().front();
    detail->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(detail));
    QTest::keyClick(detail, Qt::Key_Escape);
    QTRY_COMPARE(details_windows().size(), 0);
    // Shift+Tab goes back to the text field.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    slot_view->setFocus();
    // Two Shift+Tabs: slots to words, then words back to the text field.
    QTest::keyClick(slot_view, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(words, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), text);
}

void gloss_window_test::every_control_has_an_accessible_name()
{
    // findChildren searches every level. Only visible widgets that accept focus are counted, and
    // exactly three must be.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    int named = 0;
    for (QWidget *child : children) {
        if (child->focusPolicy() == Qt::NoFocus || !child->isVisible())
            continue;
        QAccessibleInterface *found = QAccessible::queryAccessibleInterface(child);
        QVERIFY(found != nullptr);
        QVERIFY2(!found->text(QAccessible::Name).isEmpty(), qPrintable(child->objectName()));
        ++named;
    }
    QCOMPARE(named, 3); // the text field and the two tables
    QCOMPARE(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), QStringLiteral("Text"));
    QCOMPARE(QAccessible::queryAccessibleInterface(window.get())->text(QAccessible::Name),
        QStringLiteral("Ithkuil Gloss"));
}

void gloss_window_test::the_error_colour_reads_in_light_and_dark_palettes()
{
    // Default palettes with only Base changed: white for light, dark grey for dark.
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x2b, 0x2b, 0x2b));
    for (const QPalette &palette : {light, dark}) {
        const QColor shown = gloss_window::error_colour(palette);
        // 4.5:1 is the WCAG AA contrast floor for normal text. Red must also stay the strongest
        // channel in both palettes.
        QVERIFY2(ui::contrast_ratio(shown, palette.color(QPalette::Base)) >= 4.5, qPrintable(shown.name()));
        QVERIFY(shown.red() > shown.green() && shown.red() > shown.blue());
    }
}

// QTEST_MAIN makes the QApplication and runs each private slot between init and cleanup. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(gloss_window_test)
#include "gloss_window_test.moc"
