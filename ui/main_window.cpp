// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include "lexicon/reading/lowercased_columns.h"
#include "lexicon/search/search.h"
#include "ui/cell_painting.h"
#include "ui/details_window.h"
#include "ui/fonts.h"
#include "ui/headings.h"
#include "ui/results_model.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

namespace {

    // Qt must never see an exception leave a slot or an event handler, so every handler runs through this
    // guard, which reports what escaped it and lets the window carry on in whatever state the handler
    // reached. C++ gives no stack trace here; the handler's name and the error are the report.
    template <typename Handler> void run_handler(const char *name, Handler &&handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception &error) {
            std::cerr << name << ": " << error.what() << std::endl;
        } catch (...) {
            std::cerr << name << ": unknown error" << std::endl;
        }
    }

    // pad pixels of space on either side of the widget; the pads of neighbours add up.
    void pack(QHBoxLayout *layout, QWidget *widget, int pad)
    {
        layout->addSpacing(pad);
        layout->addWidget(widget);
        layout->addSpacing(pad);
    }

    // Space the table's style leaves on either side of a cell's text, and one pixel more: the advance is
    // rounded, and a text laid out a fraction wider than its column is elided.
    int cell_padding(const QTableView &results_view)
    {
        return 2
            * (results_view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &results_view) + 1)
            + 1;
    }

    QLabel *make_label(const QString &text, const QString &name, QWidget *buddy, QWidget *parent)
    {
        auto *label = new QLabel(text, parent);
        label->setObjectName(name);
        label->setFont(lookup_font(11));
        label->setBuddy(buddy);
        return label;
    }

} // namespace

main_window::main_window(const lexicon::loaded_lexicon &loaded)
    : tables(loaded)
{
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(QStringLiteral("Ithkuil \u2194 English Morpheme Lookup"));
    resize(950, 650);

    QWidget *frame_top = make_search_bar();
    QWidget *frame_table = make_results_view();
    auto *window_layout = new QVBoxLayout(this);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);
    window_layout->addWidget(frame_top);
    window_layout->addWidget(frame_table, 1);
    connect_controls();
    prepare_first_search();

    // No control has the focus at start: the window itself holds it until the user clicks a control.
    setFocusPolicy(Qt::NoFocus);
    setFocus();
}

// The search field, the category, Search and Clear, with their labels.
QWidget *main_window::make_search_bar()
{
    auto *frame_top = new QWidget(this);
    frame_top->setObjectName(QStringLiteral("frame_top"));
    frame_top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    search_entry = new QLineEdit(frame_top);
    search_entry->setObjectName(QStringLiteral("search_entry"));
    // QLineEdit's own size hint is 17 'x' wide; keep its frame and margins and make room for 30 digits,
    // the width a character-sized field is measured in.
    const QFontMetrics entry_metrics = search_entry->fontMetrics();
    const int entry_chrome =
        search_entry->sizeHint().width() - 17 * entry_metrics.horizontalAdvance(QLatin1Char('x'));
    search_entry->setFixedWidth(entry_chrome + 30 * entry_metrics.horizontalAdvance(QLatin1Char('0')));
    // A screen reader would take the buddy label's text, colon and all; it speaks the bare word better.
    search_entry->setAccessibleName(QStringLiteral("Search"));

    category_combo = new QComboBox(frame_top);
    category_combo->setObjectName(QStringLiteral("category_combo"));
    category_combo->setEditable(false);
    category_combo->addItems({QStringLiteral("All"), QStringLiteral("Roots"), QStringLiteral("Affixes")});
    category_combo->setMinimumContentsLength(10);
    category_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    category_combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // On Unix-like systems Qt names a chooser by its current choice and leaves "Category:" to the
    // buddy label's relation, which screen readers there speak; elsewhere this is the name spoken.
    category_combo->setAccessibleName(QStringLiteral("Category"));

    search_btn = new QPushButton(QStringLiteral("Search"), frame_top);
    search_btn->setObjectName(QStringLiteral("search_btn"));
    clear_btn = new QPushButton(QStringLiteral("Clear"), frame_top);
    clear_btn->setObjectName(QStringLiteral("clear_btn"));

    auto *top_layout = new QHBoxLayout(frame_top);
    top_layout->setContentsMargins(10, 10, 10, 10);
    top_layout->setSpacing(0);
    pack(top_layout,
        make_label(QStringLiteral("Search:"), QStringLiteral("search_label"), search_entry, frame_top), 5);
    pack(top_layout, search_entry, 5);
    pack(top_layout,
        make_label(QStringLiteral("Category:"), QStringLiteral("category_label"), category_combo, frame_top),
        5);
    pack(top_layout, category_combo, 5);
    pack(top_layout, search_btn, 10);
    top_layout->addWidget(clear_btn);
    top_layout->addStretch(1);
    return frame_top;
}

// The results table, in a frame of its own.
QWidget *main_window::make_results_view()
{
    auto *frame_table = new QWidget(this);
    frame_table->setObjectName(QStringLiteral("frame_table"));
    results_view = new QTableView(frame_table);
    results_view->setObjectName(QStringLiteral("results_view"));
    results_view->setAccessibleName(QStringLiteral("Results"));
    results_view->setFont(lookup_font(10));
    model = new results_model(results_view);
    results_view->setModel(model);
    results_view->setItemDelegate(new cell_delegate(*model, results_view));
    results_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_view->setSelectionMode(QAbstractItemView::SingleSelection);
    results_view->setSortingEnabled(false);
    results_view->setWordWrap(false);
    results_view->setShowGrid(false);
    results_view->setCornerButtonEnabled(false);
    // Tab leaves the table for the next control instead of walking its cells; the arrow keys move the
    // focused row.
    results_view->setTabKeyNavigation(false);
    results_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    results_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    results_view->verticalScrollBar()->setObjectName(QStringLiteral("scroll_y"));

    // Uniform, fixed row heights keep a result of hundreds of thousands of rows instant: the view never
    // measures a row's contents.
    QHeaderView *rows_header = results_view->verticalHeader();
    rows_header->hide();
    rows_header->setSectionResizeMode(QHeaderView::Fixed);
    rows_header->setDefaultSectionSize(
        results_view->fontMetrics().lineSpacing() + 6); // 3 px above and below the text

    // Wide enough to show that a column is there, and the digit of a squeezed "Degree 1 Gloss" heading.
    column_floor = 2 * results_view->fontMetrics().averageCharWidth() + cell_padding(*results_view);
    cell_widths = std::make_unique<text_widths>(QFontMetricsF(results_view->font()));
    set_up_headings(*results_view->horizontalHeader());

    auto *table_layout = new QVBoxLayout(frame_table);
    table_layout->setContentsMargins(10, 10, 10, 10);
    table_layout->addWidget(results_view);
    return frame_table;
}

void main_window::set_up_headings(QHeaderView &headings)
{
    // Columns are asked for at 150 pixels each and then shared out over the view's width by what their
    // cells need (share_width), so that every column stays in view without a horizontal scrollbar. The
    // user may drag a heading's edge; the other columns give way.
    headings.setFont(lookup_font(11, true));
    headings.setDefaultSectionSize(150);
    headings.setSectionResizeMode(QHeaderView::Interactive);
    headings.setStretchLastSection(false);
    // With many columns a share can be narrower than the style's minimum, which would push the last
    // columns off screen.
    headings.setMinimumSectionSize(1);
    headings.setSectionsClickable(false);
    headings.setHighlightSections(false);
    // Left-aligned, wrapped and elided, a squeezed heading still reads from its start, like the cells
    // below it. The tooltip has the whole name.
    headings.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A fresh instance of the window's style, since a proxy owns its base; and since a widget does not own
    // its style, the heading does.
    auto *wrapping_style = new heading_style(QApplication::style()->name());
    wrapping_style->setParent(&headings);
    headings.setStyle(wrapping_style);
}

void main_window::connect_controls()
{
    QHeaderView *headings = results_view->horizontalHeader();
    // A double-click on a heading's edge would fit the column to every one of its cells; on the headings
    // a double-click opens the details instead.
    disconnect(headings, &QHeaderView::sectionHandleDoubleClicked, results_view, nullptr);
    connect(headings, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (!sharing_columns)
            give_way_to(section, width);
    });
    // The view's rows decide the widths: as it moves, the columns are shared again when the rows now in
    // view need it, but not while the scrollbar's handle is held (once it is let go) or an edge dragged.
    QScrollBar *scroll_y = results_view->verticalScrollBar();
    connect(scroll_y, &QScrollBar::valueChanged, this, [this, scroll_y] {
        if (!scroll_y->isSliderDown() && !heading_pressed)
            share_columns(sharing::on_scroll);
    });
    connect(scroll_y, &QScrollBar::sliderReleased, this, [this] {
        share_columns(sharing::on_scroll);
    });
    connect(search_btn, &QPushButton::clicked, this, [this] {
        run_handler("search_entries", [this] {
            search_entries();
        });
    });
    connect(clear_btn, &QPushButton::clicked, this, [this] {
        run_handler("clear_search", [this] {
            clear_search();
        });
    });
    // A double-click anywhere on the table counts, the headings and the empty space below the rows
    // included; doubleClicked would only report one on a cell.
    results_view->viewport()->installEventFilter(this);
    headings->viewport()->installEventFilter(this);
    results_view->installEventFilter(this); // for the copy key

    // The order the controls read in, kept even if the layout code is rearranged.
    setTabOrder(search_entry, category_combo);
    setTabOrder(category_combo, search_btn);
    setTabOrder(search_btn, clear_btn);
    setTabOrder(clear_btn, results_view);
}

void main_window::search_entries()
{
    const std::string query = lexicon::normalize_query(search_entry->text().toStdString());
    if (query.empty()) {
        tell(QStringLiteral("Info"), QStringLiteral("Please enter a search term."));
        return;
    }
    // The chooser's three entries, in its order: all, roots, affixes.
    const auto category = static_cast<lexicon::lexicon_category>(std::max(category_combo->currentIndex(), 0));
    lexicon::search_result results =
        lexicon::search_entries(tables.roots_df, tables.affixes_df, query, category);
    search_marks marks = marks_for(results, query);
    update_tree(std::move(results.found), std::move(marks));
}

void main_window::update_tree(lexicon::table_view result, search_marks marks)
{
    if (result.rows.empty()) {
        model->clear_rows();
        // The headings stay, marked as this search chose: how a user learns what was searched.
        model->show_marks(std::move(marks));
        tell(QStringLiteral("No results"), QStringLiteral("No entries found."));
        return;
    }
    model->show_rows(std::move(result), std::move(marks));
    demands.clear();
    share_columns();
}

void main_window::clear_search()
{
    search_entry->clear();
    model->clear_rows();
}

void main_window::show_details()
{
    const QModelIndex focused = results_view->currentIndex();
    if (!focused.isValid())
        return;
    QStringList texts;
    field_matches matches;
    matches.query = model->marks().query;
    for (int column = 0; column < model->columnCount(); ++column) {
        texts.push_back(model->index(focused.row(), column).data(full_text_role).toString());
        matches.compared.push_back(model->is_searched(column)
                ? std::optional<std::string>(model->compared_text(focused.row(), column))
                : std::nullopt);
    }
    auto *detail = new details_window(this, model->headings(), texts, matches);
    detail->show();
}

void main_window::tell(const QString &title, const QString &text)
{
    // One box, made with the window and shown again each time: on X11 a new box each time took about
    // 4.7 ms to come up, the kept one 2.4 ms, beside a search of a million rows that finds nothing in 3.
    notice->setWindowTitle(title);
    notice->setText(text);
    notice->exec();
}

std::vector<column_demand> main_window::measure_view(std::size_t columns, int available)
{
    QHeaderView *headings = results_view->horizontalHeader();
    // With more columns than fit at the floor only the forms' needs change a width, and only they are
    // measured: thousands of headings' hints would cost seconds.
    const bool forms_only = static_cast<double>(columns) * column_floor > available;
    std::vector<int> heading_widths(columns);
    for (std::size_t column = 0; column < columns; ++column) {
        // The same few names come back search after search; each hint lays its heading out.
        const QString &name = model->headings()[static_cast<qsizetype>(column)];
        if (forms_only && !lexicon::is_form_column(name.toStdString()))
            continue;
        auto known = heading_hints.find(name);
        if (known == heading_hints.end())
            known = heading_hints.insert(name, headings->sectionSizeHint(static_cast<int>(column)));
        heading_widths[column] = *known;
    }
    const int row_height = std::max(results_view->verticalHeader()->defaultSectionSize(), 1);
    const int top = std::max(results_view->rowAt(0), 0);
    const int shown = results_view->viewport()->height() / row_height + 1;
    const row_range measured = rows_to_measure(
        static_cast<std::size_t>(top), static_cast<std::size_t>(shown), model->result().rows.size());
    return measure_columns(model->result(), measured, *cell_widths, cell_padding(*results_view),
        results_view->fontMetrics().averageCharWidth(), heading_widths, forms_only);
}

namespace {

    // A table of these columns and rows, made as a read makes one (its columns lowercased), for the
    // rehearsal of a first search.
    lexicon::lexicon_table sample_table(
        std::vector<std::string> columns, const std::vector<std::vector<std::string_view>> &rows)
    {
        lexicon::lexicon_table table;
        table.columns = std::move(columns);
        table.cells.resize(table.columns.size());
        table.row_count = rows.size();
        for (std::size_t column = 0; column < table.columns.size(); ++column) {
            lexicon::column_cells &cells = table.cells[column];
            for (const std::vector<std::string_view> &row : rows) {
                const std::size_t at = cells.text.size();
                cells.text.resize_for_overwrite(at + row[column].size());
                std::copy(row[column].begin(), row[column].end(), cells.text.data() + at);
                cells.ends.push_back(static_cast<std::uint32_t>(cells.text.size()));
            }
        }
        lexicon::lowercase_columns(table);
        return table;
    }

} // namespace

// The window is built while the lexicon loads, so work done here is hidden behind the load. The first
// search of a run paid for what no earlier step had needed: the "No results" box, made, laid out and
// given its X window (30 ms of its first showing, 25 to 40 ms from the click on Search instead of 55 to
// 95), and the table's first paint of a result: the headings' bold font, the glyphs, the highlights and
// their matcher, drawn here once over a sample in a table of its own, into an image. The sample's cells
// are short, so that none is cut and every letter is drawn.
void main_window::prepare_first_search()
{
    notice = new QMessageBox(QMessageBox::Information, QStringLiteral("No results"),
        QStringLiteral("No entries found."), QMessageBox::Ok, this);
    notice->setTextFormat(Qt::PlainText);
    notice->ensurePolished();
    notice->adjustSize();
    notice->winId();
    // Made hidden, as a shown and closed box is: a window that was never shown would count as shown
    // along with the main window.
    notice->hide();

    const lexicon::lexicon_table sample =
        sample_table({"Root", "General Meaning", "Stem 1 Gloss", "Affix", "Description"},
            {{"-KŠT-", "water, abcdefghijklm", "nopqrstuvwxyz", "-čšžř-", "(0123456789)"},
                {"-ţḑļňẓ’-", "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "the \"x\" y’s", "a/b; c: d."}});
    const lexicon::table_view sample_view = lexicon::whole_table(sample);
    results_model sample_model;
    QTableView rehearsal;
    rehearsal.setFont(results_view->font());
    rehearsal.setModel(&sample_model);
    rehearsal.setItemDelegate(new cell_delegate(sample_model, &rehearsal));
    rehearsal.setShowGrid(false);
    rehearsal.verticalHeader()->hide();
    set_up_headings(*rehearsal.horizontalHeader());
    rehearsal.resize(size());
    // The marks of a search of "water" over the sample, with every row shown.
    lexicon::search_result sample_result =
        lexicon::search_entries(sample, sample, "water", lexicon::lexicon_category::roots);
    sample_result.found = sample_view;
    sample_model.show_rows(sample_view, marks_for(sample_result, "water"));
    QImage image(rehearsal.size(), QImage::Format_ARGB32_Premultiplied);
    rehearsal.render(&image);
}

void main_window::share_columns(sharing how)
{
    const auto columns = static_cast<std::size_t>(model->columnCount());
    const int available = results_view->viewport()->width();
    QHeaderView *headings = results_view->horizontalHeader();
    // Without rows (after Clear) the last result's needs stand, as its headings do.
    if (how == sharing::on_scroll && model->rowCount() == 0)
        return;
    if (how != sharing::as_measured && columns > 0 && model->rowCount() > 0) {
        std::vector<column_demand> measured = measure_view(columns, available);
        if (how == sharing::on_scroll && demands.size() == columns) {
            std::vector<int> shown_widths(columns);
            for (std::size_t column = 0; column < columns; ++column)
                shown_widths[column] = headings->sectionSize(static_cast<int>(column));
            if (!must_share_again(demands, shown_widths, measured))
                return;
        }
        for (std::size_t column = 0; column < std::min(columns, demands.size()); ++column)
            measured[column].held = demands[column].held;
        demands = std::move(measured);
    }
    demands.resize(columns);
    const std::vector<int> widths = share_width(demands, available, column_floor);
    sharing_columns = true;
    // Resized with its updates off, a heading does not work out where each section lies after each one,
    // which over thousands of columns took seconds.
    headings->setUpdatesEnabled(false);
    for (std::size_t column = 0; column < widths.size(); ++column)
        headings->resizeSection(static_cast<int>(column), widths[column]);
    headings->setUpdatesEnabled(true);
    headings->viewport()->update();
    fit_heading_height(*headings);
    sharing_columns = false;
}

void main_window::give_way_to(int dragged, int width)
{
    if (dragged < 0 || static_cast<std::size_t>(dragged) >= demands.size())
        return;
    demands[dragged].held = std::max(width, column_floor);
    // With every other column dragged already there would be none left to give way: they share again.
    const bool others_held = std::all_of(demands.begin(), demands.end(), [&](const column_demand &column) {
        return &column == &demands[dragged] || column.held >= 0;
    });
    if (others_held) {
        for (column_demand &column : demands)
            column.held = &column == &demands[dragged] ? column.held : -1;
    }
    share_columns(sharing::as_measured);
}

bool main_window::show_cell_tooltip(const QHelpEvent &help)
{
    const QModelIndex index = results_view->indexAt(help.pos());
    const QRect cell = results_view->visualRect(index);
    const shown_text shown = fit_cell_text(
        index.data().toString(), results_view->font(), cell_text_width(results_view, cell.width()));
    if (!index.isValid() || !shown.cut) {
        QToolTip::hideText();
        return true;
    }
    // A cut cell whose first match the table does not show: the tooltip shows the text around it.
    const std::string_view whole = model->cell_text(index.row(), index.column());
    const lexicon::found_spans found =
        model->cell_matches(index.row(), index.column(), utf8_prefix_bytes(whole, shown.length));
    const QString tip = found.spans.empty() && found.next
        ? model->cell_tooltip_around(index.row(), index.column(), found.next->begin)
        : index.data(Qt::ToolTipRole).toString();
    QToolTip::showText(help.globalPos(), tip, results_view->viewport(), cell);
    return true;
}

bool main_window::show_heading_tooltip(const QHelpEvent &help)
{
    QHeaderView *headings = results_view->horizontalHeader();
    const int section = headings->logicalIndexAt(help.pos());
    // Every heading says how the last search read its query; without one, a cut heading gives its name.
    if (section < 0
        || (model->marks().query.empty()
            && !heading_is_cut(model->headings().value(section), headings->fontMetrics(),
                heading_label_width(*headings, section), neighbour_headings(*headings, section)))) {
        QToolTip::hideText();
        return true;
    }
    const QRect area(headings->sectionViewportPosition(section), 0, headings->sectionSize(section),
        headings->viewport()->height());
    QToolTip::showText(help.globalPos(),
        model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString(), headings->viewport(), area);
    return true;
}

void main_window::copy_current_cell()
{
    // What the view's own copy does, with the whole text rather than the start the table draws.
    const QModelIndex current = results_view->currentIndex();
    if (current.isValid())
        QGuiApplication::clipboard()->setText(current.data(full_text_role).toString());
}

bool main_window::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *headings = results_view->horizontalHeader()->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        run_handler("show_details", [this] {
            show_details();
        });
        // The headings' own handling would fit a column to its contents when the click is on an edge.
        return watched == headings;
    case QEvent::ToolTip:
        if (watched == results_view->viewport())
            return show_cell_tooltip(*static_cast<QHelpEvent *>(event));
        if (watched == headings)
            return show_heading_tooltip(*static_cast<QHelpEvent *>(event));
        break;
    case QEvent::Resize:
        if (watched == results_view->viewport() && !heading_pressed) {
            // A change of height alone (the headings taking another line, say) only brings rows into view
            // when the table grows; those are measured as a scroll's are, and a shrink changes nothing.
            // Sharing again for a shrink could undo the share that made the headings taller.
            const auto *resize = static_cast<QResizeEvent *>(event);
            if (resize->size().width() != resize->oldSize().width())
                share_columns();
            else if (resize->size().height() > resize->oldSize().height())
                share_columns(sharing::on_scroll);
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == headings)
            heading_pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == headings)
            heading_pressed = false;
        break;
    case QEvent::KeyPress:
        if (watched == results_view && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
            copy_current_cell();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
