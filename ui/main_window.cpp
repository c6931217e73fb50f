// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include "lexicon/search.h"
#include "ui/details_window.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"
#include "ui/results_model.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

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

    // Qt 6.4 draws a heading that does not fit cut off mid-letter: the style copies it into an option that
    // has no elide mode before drawing its label. This style elides the label itself, as the cells are.
    class eliding_heading_style : public QProxyStyle
    {
    public:
        using QProxyStyle::QProxyStyle;

        void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
            const QWidget *widget) const override
        {
            const auto *heading = qstyleoption_cast<const QStyleOptionHeader *>(option);
            if (element != CE_HeaderLabel || !heading) {
                QProxyStyle::drawControl(element, option, painter, widget);
                return;
            }
            QStyleOptionHeader elided = *heading;
            elided.text =
                heading->fontMetrics.elidedText(heading->text, Qt::ElideRight, heading->rect.width());
            QProxyStyle::drawControl(element, &elided, painter, widget);
        }
    };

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

    // Columns are asked for at 150 pixels each and then shared out over the view's width, so that every
    // column stays in view without a horizontal scrollbar.
    QHeaderView *headings = tree->horizontalHeader();
    headings->setFont(lookup_font(11, true));
    headings->setDefaultSectionSize(150);
    headings->setSectionResizeMode(QHeaderView::Stretch);
    headings->setSectionsClickable(false);
    headings->setHighlightSections(false);
    // Left-aligned and elided, a squeezed heading still reads from its start, like the cells below it.
    // The tooltip has the whole name.
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A fresh instance of the window's style, since a proxy owns its base; and since a widget does not own
    // its style, the heading does.
    auto *heading_style = new eliding_heading_style(QApplication::style()->name());
    heading_style->setParent(headings);
    headings->setStyle(heading_style);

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
        texts.push_back(model->index(focused.row(), column).data().toString());
    auto *detail = new details_window(this, model->headings(), texts);
    detail->show();
}

bool main_window::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        run_handler("show_details", [this] {
            show_details();
        });
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
