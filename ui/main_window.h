// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/reading/load.h"
#include "ui/column_widths.h"
#include "ui/results_model.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QHeaderView;
class QHelpEvent;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTableView;

namespace ui {

// The one main window: the search bar along the top and the results table below it. It reads the
// loaded tables, which must outlive it, only to search them: they may be put in place once it is built,
// before it is shown.
class main_window : public QWidget
{
    Q_OBJECT

public:
    explicit main_window(const lexicon::loaded_lexicon &tables);

    // The handlers. Each may throw (an invalid pattern throws lexicon::search_error); the controls call
    // them through a guard that reports the error and carries on.
    void search_entries();
    void update_tree(lexicon::table_view result, search_marks marks = {});
    void clear_search();
    void show_details();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *make_search_bar();
    QWidget *make_results_view();
    void set_up_headings(QHeaderView &headings);
    // The controls' signals to the handlers, the event filters, and the tab order.
    void connect_controls();
    void prepare_first_search();
    void tell(const QString &title, const QString &text);
    // Shares the width out by the needs of the rows in view: measured afresh (after a search or a
    // resize), or only when the view has moved to rows that need other widths (after a scroll).
    enum class sharing { measure, on_scroll, as_measured };
    void share_columns(sharing how = sharing::measure);
    std::vector<column_demand> measure_view(std::size_t columns, int available);
    void give_way_to(int dragged, int width);
    bool show_cell_tooltip(const QHelpEvent &help);
    bool show_heading_tooltip(const QHelpEvent &help);
    void copy_current_cell();

    const lexicon::loaded_lexicon &tables;
    QLineEdit *search_entry;
    QComboBox *category_combo;
    QPushButton *search_btn;
    QPushButton *clear_btn;
    QTableView *results_view;
    results_model *model;
    std::vector<column_demand> demands; ///< of the columns shown, measured on the rows in view; empty
                                        ///< until a result is shown
    std::unique_ptr<text_widths> cell_widths; ///< of the cells' font
    QHash<QString, int> heading_hints; ///< the headings' own widths, by name
    int column_floor = 0; ///< about two average characters, in pixels
    bool sharing_columns = false; ///< set while the window itself resizes the columns
    bool heading_pressed = false; ///< set while the mouse button is down on the headings (an edge dragged)
    QMessageBox *notice = nullptr; ///< the box that says a search found nothing, made with the window
};

} // namespace ui
