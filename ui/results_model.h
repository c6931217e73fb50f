// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "lexicon/base/table.h"
#include "lexicon/search/match_spans.h"
#include "lexicon/search/search.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

// The whole text of a cell. Qt::DisplayRole gives only its start (display_prefix), so that a cell of
// megabytes costs about as much to draw as a short one; the details window, the accessible text and
// copying read this role instead.
inline constexpr int full_text_role = Qt::UserRole + 1;

// How much of a cell the table draws: wider than any column on any screen, in code points.
inline constexpr qsizetype display_prefix = 500;

// How much of a text a tooltip shows, in code points.
inline constexpr qsizetype tooltip_prefix = 1000;

// How many code points a tooltip shows before the part it is shown around.
inline constexpr qsizetype tooltip_context = 100;

// A heading's searched mark, as headerData gives it: true for a column that the last search searched.
inline constexpr int searched_role = Qt::UserRole + 2;

// What the last search chose, for the marks of where it matched: the headings of the searched columns,
// the matched parts of their cells, and the tooltips that say how the query was read.
struct search_marks
{
    std::string query; ///< the normalised query; empty: no marks (before a search, after Clear)
    bool as_form = false; ///< read as an Ithkuil form (the form columns searched), else as a meaning
    std::vector<std::string> searched; ///< the names of the searched columns
};

// What the last search chose, as the search says it: its query, how it was read and its searched
// columns.
search_marks marks_for(const lexicon::search_result &result, const std::string &query);

// What the results table shows: the columns of the last result and its rows. Rows are indices into the
// loaded tables, which never change during the run, so a result of any size costs one index a row and
// cell texts are made only for the cells on screen.
class results_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Each is one model reset. Clearing the rows clears the marks with them.
    void show_rows(lexicon::table_view result, search_marks marks = {});
    void clear_rows();

    // The marks of a search that found no rows: the headings stay, and say what it searched.
    void show_marks(search_marks marks);

    const QStringList &headings() const { return column_names; }

    const lexicon::table_view &result() const { return view; }

    const search_marks &marks() const { return current_marks; }

    bool is_searched(int column) const;

    // A cell's whole text, and as the search compares it.
    std::string_view cell_text(int row, int column) const;
    std::string_view compared_text(int row, int column) const;

    // Where the query matched a cell of a searched column (nothing in the others): the matches that
    // begin before byte `limit` of its text, and the first one at or after it.
    lexicon::found_spans cell_matches(int row, int column, std::size_t limit = std::string_view::npos) const;

    // The tooltip of a cell, shown from a little before byte around of its text, as cut cells show the
    // text around a match the table does not show.
    QString cell_tooltip_around(int row, int column, std::size_t around) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex &index, QModelRoleDataSpan role_data) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void mark_columns();

    lexicon::table_view view;
    QStringList column_names;
    search_marks current_marks;
    std::vector<char> searched; ///< per column shown: its name is among current_marks.searched
    mutable std::optional<lexicon::span_finder> finder; ///< compiled when a cell is first matched
    /// Matches in cells so long that finding the one further on costs more than a paint should, found
    /// once per result: key row << 32 | column, with the limit they were found for.
    mutable std::unordered_map<std::uint64_t, std::pair<std::size_t, lexicon::found_spans>> long_cells;
};

} // namespace ui
