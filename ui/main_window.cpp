// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include "lexicon/search.h"
#include "ui/details_window.h"
#include "ui/fonts.h"
#include "ui/headings.h"
#include "ui/message_boxes.h"
#include "ui/results_model.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <iostream>
#include <utility>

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

    // The rows whose texts a column's need is measured on: all of a small result, else the first and the
    // last of a large one, since the combined table puts the affixes after the roots.
    constexpr std::size_t sampled_rows = 1000;

    // A column whose texts are at most this many average characters wide is kept whole.
    constexpr int short_text_chars = 10;

    // The most a column of longer texts asks for, in average characters.
    constexpr int reading_width_chars = 40;

    // How many of a column's sampled texts, the longest in bytes, are laid out to find its widest.
    constexpr std::size_t measured_lines = 24;

    // How much of a cell's first line is measured, in code points: more than a column can show.
    constexpr qsizetype measured_prefix = 300;

    // Space the table's style leaves on either side of a cell's text, and one pixel more: the advance is
    // rounded, and a text laid out a fraction wider than its column is elided.
    int cell_padding(const QTableView &tree)
    {
        return 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1) + 1;
    }

    std::string_view first_line(std::string_view text)
    {
        return text.substr(0, text.find('\n'));
    }

    // A column's demand from its widest text (padded; 0 when empty) and its heading's width. Forms, and
    // columns of short texts such as abbreviations, are kept whole at their texts' width, or their
    // heading's up to that of a short text where most rows fill them, so that "Affix" over "-t" is not cut
    // to its first letter. The
    // others need their widest text or heading, up to a comfortable reading width: with the needs in
    // proportion to a single gloss of hundreds of characters, a column of them would leave the columns beside
    // it at the floor.
    column_demand column_need(
        const std::string &name, int widest, int heading, int average_char, double filled)
    {
        if (widest == 0)
            return {};
        if (name == "Root" || name == "Affix" || widest <= short_text_chars * average_char) {
            const int shown_heading = filled >= 0.5 ? std::min(heading, short_text_chars * average_char) : 0;
            return {std::max(widest, shown_heading), true, -1, filled};
        }
        return {std::min(std::max(widest, heading), reading_width_chars * average_char), false, -1, filled};
    }

    std::vector<column_demand> measure_columns(const results_model &model, const QTableView &tree)
    {
        const lexicon::table_view &result = model.result();
        const std::size_t rows = result.rows.size();
        const QFontMetrics metrics = tree.fontMetrics();
        const int padding = cell_padding(tree);
        const QHeaderView &headings = *tree.horizontalHeader();
        std::vector<column_demand> demands(result.columns.size());
        std::vector<std::string_view> lines;
        for (std::size_t column = 0; column < demands.size(); ++column) {
            lines.clear();
            const auto take = [&](std::size_t row) {
                const std::string_view line = first_line(lexicon::cell_text(result, row, column));
                if (!line.empty())
                    lines.push_back(line);
            };
            if (rows <= sampled_rows) {
                for (std::size_t row = 0; row < rows; ++row)
                    take(row);
            } else {
                for (std::size_t row = 0; row < sampled_rows / 2; ++row)
                    take(row);
                for (std::size_t row = rows - sampled_rows / 2; row < rows; ++row)
                    take(row);
            }
            // Laying out every sampled text would cost more than the search; the widest is among the
            // longest few.
            const auto longest =
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), measured_lines));
            std::partial_sort(
                lines.begin(), longest, lines.end(), [](std::string_view a, std::string_view b) {
                    return a.size() > b.size();
                });
            int widest = 0;
            for (auto line = lines.begin(); line != longest; ++line)
                widest = std::max(widest, metrics.horizontalAdvance(text_start(*line, measured_prefix)));
            const double filled =
                static_cast<double>(lines.size()) / static_cast<double>(std::min(rows, sampled_rows));
            demands[column] = column_need(result.columns[column], widest > 0 ? widest + padding : 0,
                headings.sectionSizeHint(static_cast<int>(column)), metrics.averageCharWidth(), filled);
        }
        return demands;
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
    setObjectName(QStringLiteral("root"));
    setWindowTitle(QStringLiteral("Ithkuil \u2194 English Morpheme Lookup"));
    resize(950, 650);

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

    auto *frame_table = new QWidget(this);
    frame_table->setObjectName(QStringLiteral("frame_table"));
    tree = new QTableView(frame_table);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setAccessibleName(QStringLiteral("Results"));
    tree->setFont(lookup_font(10));
    model = new results_model(tree);
    tree->setModel(model);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSortingEnabled(false);
    tree->setWordWrap(false);
    tree->setShowGrid(false);
    tree->setCornerButtonEnabled(false);
    // Tab leaves the table for the next control instead of walking its cells; the arrow keys move the
    // focused row.
    tree->setTabKeyNavigation(false);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tree->verticalScrollBar()->setObjectName(QStringLiteral("scroll_y"));

    // Uniform, fixed row heights keep a result of hundreds of thousands of rows instant: the view never
    // measures a row's contents.
    QHeaderView *rows_header = tree->verticalHeader();
    rows_header->hide();
    rows_header->setSectionResizeMode(QHeaderView::Fixed);
    rows_header->setDefaultSectionSize(
        tree->fontMetrics().lineSpacing() + 6); // 3 px above and below the text

    // Columns are asked for at 150 pixels each and then shared out over the view's width by what their
    // cells need (share_width), so that every column stays in view without a horizontal scrollbar. The
    // user may drag a heading's edge; the other columns give way.
    QHeaderView *headings = tree->horizontalHeader();
    headings->setFont(lookup_font(11, true));
    headings->setDefaultSectionSize(150);
    headings->setSectionResizeMode(QHeaderView::Interactive);
    headings->setStretchLastSection(false);
    // With many columns a share can be narrower than the style's minimum, which would push the last
    // columns off screen.
    headings->setMinimumSectionSize(1);
    column_floor = 3 * tree->fontMetrics().averageCharWidth() + cell_padding(*tree);
    // A double-click on a heading's edge would fit the column to every one of its cells; on the headings
    // a double-click opens the details instead.
    disconnect(headings, &QHeaderView::sectionHandleDoubleClicked, tree, nullptr);
    connect(headings, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (!sharing_columns)
            give_way_to(section, width);
    });
    headings->setSectionsClickable(false);
    headings->setHighlightSections(false);
    // Left-aligned, wrapped and elided, a squeezed heading still reads from its start, like the cells
    // below it. The tooltip has the whole name.
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A fresh instance of the window's style, since a proxy owns its base; and since a widget does not own
    // its style, the heading does.
    auto *wrapping_style = new heading_style(QApplication::style()->name());
    wrapping_style->setParent(headings);
    headings->setStyle(wrapping_style);

    auto *table_layout = new QVBoxLayout(frame_table);
    table_layout->setContentsMargins(10, 10, 10, 10);
    table_layout->addWidget(tree);

    auto *root_layout = new QVBoxLayout(this);
    root_layout->setContentsMargins(0, 0, 0, 0);
    root_layout->setSpacing(0);
    root_layout->addWidget(frame_top);
    root_layout->addWidget(frame_table, 1);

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
    tree->viewport()->installEventFilter(this);
    headings->viewport()->installEventFilter(this);
    tree->installEventFilter(this); // for the copy key

    // The order the controls read in, kept even if the layout code is rearranged.
    setTabOrder(search_entry, category_combo);
    setTabOrder(category_combo, search_btn);
    setTabOrder(search_btn, clear_btn);
    setTabOrder(clear_btn, tree);

    // No control has the focus at start: the window itself holds it until the user clicks a control.
    setFocusPolicy(Qt::NoFocus);
    setFocus();
}

void main_window::search_entries()
{
    const std::string query = lexicon::normalize_query(search_entry->text().toStdString());
    if (query.empty()) {
        show_message(this, QMessageBox::Information, QStringLiteral("Info"),
            QStringLiteral("Please enter a search term."));
        return;
    }
    const std::string category = category_combo->currentText().toStdString();
    update_tree(lexicon::search_lexicon(tables.roots_df, tables.affixes_df, query, category));
}

void main_window::update_tree(lexicon::table_view df)
{
    if (df.rows.empty()) {
        model->clear_rows();
        show_message(this, QMessageBox::Information, QStringLiteral("No results"),
            QStringLiteral("No entries found."));
        return;
    }
    model->show_rows(std::move(df));
    demands = measure_columns(*model, *tree);
    share_columns();
}

void main_window::clear_search()
{
    search_entry->clear();
    model->clear_rows();
}

void main_window::show_details()
{
    const QModelIndex focused = tree->currentIndex();
    if (!focused.isValid())
        return;
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts.push_back(model->index(focused.row(), column).data(full_text_role).toString());
    auto *detail = new details_window(this, model->headings(), texts);
    detail->show();
}

void main_window::share_columns()
{
    if (demands.size() != static_cast<std::size_t>(model->columnCount()))
        return;
    const std::vector<int> widths = share_width(demands, tree->viewport()->width(), column_floor);
    sharing_columns = true;
    for (std::size_t column = 0; column < widths.size(); ++column)
        tree->horizontalHeader()->resizeSection(static_cast<int>(column), widths[column]);
    fit_heading_height(*tree->horizontalHeader());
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
    share_columns();
}

bool main_window::show_cell_tooltip(const QHelpEvent &help)
{
    const QModelIndex index = tree->indexAt(help.pos());
    const QRect cell = tree->visualRect(index);
    const QString shown = index.data().toString();
    const bool cut = shown.contains(QLatin1Char('\n')) || shown.endsWith(QChar(0x2026))
        || tree->fontMetrics().horizontalAdvance(shown) > cell.width() - cell_padding(*tree);
    if (!index.isValid() || !cut) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(help.globalPos(), index.data(Qt::ToolTipRole).toString(), tree->viewport(), cell);
    return true;
}

bool main_window::show_heading_tooltip(const QHelpEvent &help)
{
    QHeaderView *headings = tree->horizontalHeader();
    const int section = headings->logicalIndexAt(help.pos());
    if (section < 0
        || !heading_is_cut(model->headings().value(section), headings->fontMetrics(),
            heading_label_width(*headings, section))) {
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
    const QModelIndex current = tree->currentIndex();
    if (current.isValid())
        QGuiApplication::clipboard()->setText(current.data(full_text_role).toString());
}

bool main_window::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *headings = tree->horizontalHeader()->viewport();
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
        if (watched == tree->viewport())
            return show_cell_tooltip(*static_cast<QHelpEvent *>(event));
        if (watched == headings)
            return show_heading_tooltip(*static_cast<QHelpEvent *>(event));
        break;
    case QEvent::Resize:
        if (watched == tree->viewport())
            share_columns();
        break;
    case QEvent::KeyPress:
        if (watched == tree && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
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
