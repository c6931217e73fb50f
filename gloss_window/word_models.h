// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "gloss_window/text_glosses.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

#include <vector>

namespace gloss_window {

/// The part of a cell to draw in bold, as a QPoint(start, length) in UTF-16 units.
inline constexpr int bold_part_role = Qt::UserRole + 1;

/// The colour the window writes a word it cannot read in: a red that reads on the palette's base.
QColor error_colour(const QPalette &palette);

/// One row a word of the text: Word, Kind, Gloss.
class words_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit words_model(QObject *parent = nullptr);

    /// Takes the text's new version and tells the views only of the rows that changed.
    void set_text(std::string_view text);
    void set_lexicon(const lexicon::words::word_lexicon *lexicon);

    const text_glosses &glosses() const { return state; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    /// The row the views see at view_row while they are told of a change.
    const text_row &row_at(int view_row) const;

    text_glosses state;

    // What the views see while they are told of an update: the previous rows; the rows after the
    // removal of those beyond the ones changed in place (which are still the previous ones); the rows
    // changed in place before the insertion of the rest (and the previous ones after them); the rows.
    enum telling_step { before_update, removed_beyond, changed_in_place, updated };

    telling_step telling = updated;
    row_change told;
};

/// The selected word's slots: Slot, Letters, Values, Entry, Gloss.
class slots_model : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit slots_model(QObject *parent = nullptr);

    /// Shows the word's slots, or none for a word not read.
    void show_word(const text_row *row, const lexicon::words::word_lexicon *lexicon);

    const std::vector<lexicon::words::slot_line> &lines() const { return shown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<lexicon::words::slot_line> scratch;
    std::vector<lexicon::words::slot_line> shown;
};

/// Draws a cell as the style does, with the part that bold_part_role names in bold.
class bold_part_delegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace gloss_window
