// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QScrollArea;

namespace ui {

// Where a search's query matched one entry, for the details window to highlight in its own copy: the
// query, and for each field its text as the search compared it, or nothing for a field not searched.
struct field_matches
{
    std::string query; ///< empty: nothing is highlighted
    std::vector<std::optional<std::string>> compared;
    /// A field to bring into view with its whole text marked as a match is, or -1: the one a window
    /// that opened the entry for a single gloss points to.
    qsizetype shown_field = -1;
};

// How far into a field the details window looks for matches, in bytes: a field of megabytes opens as
// fast as one of a line, and every gloss of the lexicon is far shorter.
inline constexpr std::size_t highlighted_bytes = 64 * 1024;

// "Entry Details": every field of one result row under its column name. It keeps its own copies of the
// texts, so later searches leave it alone; it is a top-level window owned by the main window and closes
// with it.
class details_window : public QWidget
{
    Q_OBJECT

public:
    // Pairs names with texts up to the shorter of the two lists.
    details_window(QWidget *owner, const QStringList &names, const QStringList &texts,
        const field_matches &matches = {});

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *fields;
    field_matches kept_matches; ///< the window's own copy
    QScrollArea *scroll = nullptr; ///< when the fields need more height than the screen has, or one is shown
    QWidget *shown_box = nullptr; ///< the box of matches.shown_field, scrolled into view when shown
};

} // namespace ui
