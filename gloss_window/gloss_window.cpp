// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "gloss_window/gloss_window.h"

#include "ui/details_window.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace gloss_window {

namespace {

    QString from_utf8(std::string_view text)
    {
        // Passes the length explicitly, so a view with no terminating NUL converts exactly its own
        // bytes.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // Upper bound in pixels on each slot column that word_selected fits to its texts.
    constexpr int widest_slot_column = 240;

    QTableView *make_table(QWidget *parent, const QString &name, const QString &accessible)
    {
        auto *view = new QTableView(parent);
        view->setObjectName(name);
        view->setAccessibleName(accessible);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab leaves the table for the next widget in the tab order, instead of moving between
        // cells.
        view->setTabKeyNavigation(false);
        view->setWordWrap(false);
        view->setAlternatingRowColors(true);
        view->verticalHeader()->hide();
        // Every row is one line high: a pasted page of thousands of words is laid out without measuring
        // a row.
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Fixed row height: the font's line height plus 8 pixels of padding.
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
        view->horizontalHeader()->setStretchLastSection(true);
        view->horizontalHeader()->setHighlightSections(false);
        return view;
    }

} // namespace

// Every child widget is given this window as its parent, so Qt deletes them with it. The models
// exist before the views that are set to show them.
gloss_window::gloss_window(QWidget *parent)
    : QWidget(parent)
    , text_field(new QPlainTextEdit(this))
    , words(new words_model(this))
    , slot_lines(new slots_model(this))
{
    setObjectName(QStringLiteral("gloss_window"));
    setWindowTitle(QStringLiteral("Ithkuil Gloss"));
    setAccessibleName(QStringLiteral("Ithkuil Gloss"));
    setFont(ui::lookup_font(10));

    auto *text_label = new QLabel(QStringLiteral("&Text:"), this);
    text_field->setObjectName(QStringLiteral("gloss_text"));
    text_field->setAccessibleName(QStringLiteral("Text"));
    text_field->setPlaceholderText(QStringLiteral("Type or paste a New Ithkuil text"));
    text_field->setTabChangesFocus(true);
    text_field->setFont(ui::lookup_font(12));
    // The & in the label makes Alt with that letter move focus to the buddy; the other labels use
    // the same scheme.
    text_label->setBuddy(text_field);

    words_view = make_table(this, QStringLiteral("gloss_words"), QStringLiteral("Words"));
    words_view->setModel(words);
    words_view->setItemDelegateForColumn(2, new bold_part_delegate(words_view));
    words_view->setColumnWidth(0, 160);
    words_view->setColumnWidth(1, 130);
    auto *words_label = new QLabel(QStringLiteral("&Words:"), this);
    words_label->setBuddy(words_view);

    slots_view = make_table(this, QStringLiteral("gloss_slots"), QStringLiteral("Slots"));
    slots_view->setModel(slot_lines);
    slots_view->setColumnWidth(0, 150);
    slots_view->setColumnWidth(1, 70);
    slots_view->setColumnWidth(2, 260);
    slots_view->setColumnWidth(3, 200);
    auto *slots_label = new QLabel(
        QStringLiteral("&Slots of the selected word (Enter or double-click opens an entry):"), this);
    slots_label->setBuddy(slots_view);

    auto *words_part = new QWidget(this);
    auto *words_layout = new QVBoxLayout(words_part);
    words_layout->setContentsMargins(0, 0, 0, 0);
    words_layout->addWidget(words_label);
    words_layout->addWidget(words_view);
    auto *slots_part = new QWidget(this);
    auto *slots_layout = new QVBoxLayout(slots_part);
    slots_layout->setContentsMargins(0, 0, 0, 0);
    slots_layout->addWidget(slots_label);
    slots_layout->addWidget(slots_view);
    auto *text_part = new QWidget(this);
    auto *text_layout = new QVBoxLayout(text_part);
    text_layout->setContentsMargins(0, 0, 0, 0);
    text_layout->addWidget(text_label);
    text_layout->addWidget(text_field);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("gloss_parts"));
    // Dragging a splitter handle cannot shrink any of the three parts away entirely.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(text_part);
    splitter->addWidget(words_part);
    splitter->addWidget(slots_part);
    // Extra height is shared 1:2:2, so each table grows twice as fast as the text field.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(splitter);

    setTabOrder(text_field, words_view);
    setTabOrder(words_view, slots_view);

    connect(text_field, &QPlainTextEdit::textChanged, this, &gloss_window::text_changed);
    // setModel gives the view a new selection model, so this connection has to be made after the
    // model is set, or it would listen to a replaced one.
    connect(words_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &gloss_window::word_selected);
    // Keyboard Enter on the slots never reaches this signal, because eventFilter consumes it and
    // opens the entry itself. This connection serves the other ways of activating a slot, such as
    // a double-click.
    connect(slots_view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        open_entry(index.row());
    });
    slots_view->installEventFilter(this);
    words_view->installEventFilter(this);

    // Qt::WidgetShortcut limits this to the words table having focus, so Ctrl+C in the text field
    // still copies the field's own selection.
    auto *copy_word = new QShortcut(QKeySequence::Copy, words_view, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy_word, &QShortcut::activated, this, [this] {
        const QString line = selected_gloss_line();
        if (!line.isEmpty())
            QApplication::clipboard()->setText(line);
    });
    // Works anywhere in the window and copies every word, in interlinear form.
    auto *copy_all = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(copy_all, &QShortcut::activated, this, [this] {
        QApplication::clipboard()->setText(interlinear_text());
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &gloss_window::close_entries);

    resize(1000, 700);
    text_field->setFocus();
}

void gloss_window::set_lexicon(const lexicon::loaded_lexicon &loaded)
{
    // Only a pointer is kept, so loaded must outlive its use here. The word index is rebuilt into
    // this window's own member, whose address the words model keeps, and then the slots are
    // refreshed against it.
    tables = &loaded;
    word_tables = lexicon::words::index_lexicon(loaded.roots_df, loaded.affixes_df);
    words->set_lexicon(&word_tables);
    word_selected();
}

void gloss_window::text_changed()
{
    const QByteArray text = text_field->toPlainText().toUtf8();
    // Saves the selected word's row data before set_text rebuilds the rows. Afterwards the row at
    // the current index is compared with it, and the slots are redrawn only if they differ. Typing
    // after an earlier selected word leaves that word unchanged, so its slots stay as they are.
    const int before = words_view->currentIndex().row();
    std::optional<text_row> selected;
    if (before >= 0 && static_cast<std::size_t>(before) < words->glosses().rows.size())
        selected = words->glosses().rows[static_cast<std::size_t>(before)];
    words->set_text(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // The slots follow the selected word when it stays as it was; the view moves the selection with
    // its row.
    const int after = words_view->currentIndex().row();
    std::optional<text_row> now;
    if (after >= 0 && static_cast<std::size_t>(after) < words->glosses().rows.size())
        now = words->glosses().rows[static_cast<std::size_t>(after)];
    if (selected != now)
        word_selected();
}

void gloss_window::word_selected()
{
    const int row = words_view->currentIndex().row();
    const auto &rows = words->glosses().rows;
    // A null word clears the slots when no valid row is current. Null tables are passed until a
    // lexicon has been set.
    slot_lines->show_word(row >= 0 && static_cast<std::size_t>(row) < rows.size()
            ? &rows[static_cast<std::size_t>(row)]
            : nullptr,
        tables ? &word_tables : nullptr);
    // A word has a dozen slots or so: their columns take the width of their texts, each within a bound
    // so that the glosses keep room. Measured here, not by the view, which measures only the rows it has
    // laid out, and none before it first shows.
    const QFontMetrics metrics(slots_view->font());
    // On each side, the style's focus-frame margin plus one pixel, then 8 more pixels in all.
    const int margins =
        2 * (slots_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, slots_view) + 1) + 8;
    // The last column is skipped because it stretches to fill the view. Each width starts from the
    // header's hint, so the title fits; text 300 pixels wide is capped at 240.
    for (int column = 0; column + 1 < slot_lines->columnCount(); ++column) {
        int width = slots_view->horizontalHeader()->sectionSizeHint(column);
        for (int line = 0; line < slot_lines->rowCount(); ++line)
            width = std::max(width,
                metrics.horizontalAdvance(slot_lines->index(line, column).data().toString()) + margins);
        slots_view->setColumnWidth(column, std::min(width, widest_slot_column));
    }
}

ui::details_window *gloss_window::open_entry(int slot_row)
{
    // Returns null, opening nothing, when there is no lexicon, the row is out of range, or
    // find_entry finds no entry.
    if (tables == nullptr || slot_row < 0 || static_cast<std::size_t>(slot_row) >= slot_lines->lines().size())
        return nullptr;
    const entry_place place =
        find_entry(word_tables, slot_lines->lines()[static_cast<std::size_t>(slot_row)]);
    if (!place.found)
        return nullptr;
    const lexicon::lexicon_table &table = place.root ? tables->roots_df : tables->affixes_df;
    QStringList names;
    QStringList texts;
    for (std::size_t column = 0; column < table.columns.size(); ++column) {
        names.push_back(from_utf8(table.columns[column]));
        texts.push_back(from_utf8(lexicon::cell_text(table, place.row, column)));
    }
    ui::field_matches matches;
    // The value -1 marks the absence of a gloss column; only when a column is given is the details
    // window told which field to show.
    if (place.gloss_column != static_cast<std::size_t>(-1))
        matches.shown_field = static_cast<qsizetype>(place.gloss_column);
    auto *detail = new ui::details_window(this, names, texts, matches);
    // Escape inside an entry window closes every opened entry, just as Escape in the main window
    // does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), detail);
    connect(escape, &QShortcut::activated, this, &gloss_window::close_entries);
    // A QPointer turns null once its window is destroyed, so those are dropped before the new one
    // is added, and the list holds only live windows.
    opened.removeAll(nullptr);
    opened.push_back(detail);
    detail->show();
    return detail;
}

void gloss_window::close_entries()
{
    // Skips windows that are already gone; clearing the list afterwards forgets every entry,
    // whether open or not.
    for (const QPointer<ui::details_window> &detail : opened)
        if (detail)
            detail->close();
    opened.clear();
}

QString gloss_window::selected_gloss_line() const
{
    const int row = words_view->currentIndex().row();
    // An empty string when no row is current, so the copy shortcut leaves the clipboard as it was.
    if (row < 0 || static_cast<std::size_t>(row) >= words->glosses().rows.size())
        return {};
    return from_utf8(gloss_line(words->glosses().rows[static_cast<std::size_t>(row)]));
}

QString gloss_window::interlinear_text() const
{
    return from_utf8(interlinear(words->glosses()));
}

bool gloss_window::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a slot opens its entry; on a word it goes on to that word's slots.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == slots_view) {
                open_entry(slots_view->currentIndex().row());
                // Returning true consumes the key, so the view's own Enter handling does not also
                // run.
                return true;
            }
            // With no slots, Enter on the words table is not consumed and goes on to the view.
            if (watched == words_view && slot_lines->rowCount() > 0) {
                slots_view->setFocus();
                // Makes the first slot current if none is, so the next Enter opens an entry right
                // away.
                if (!slots_view->currentIndex().isValid())
                    slots_view->setCurrentIndex(slot_lines->index(0, 0));
                return true;
            }
        }
    }
    // Every other event, and Enter on any other watched object, goes to the base class unchanged.
    return QWidget::eventFilter(watched, event);
}

} // namespace gloss_window
