// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "gloss_window/word_models.h"
#include "lexicon/reading/load.h"
#include "lexicon/words/gloss.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QTableView;

namespace ui {
class details_window;
}

namespace gloss_window {

/// "Ithkuil Gloss": a text field for a New Ithkuil text, a row a word with its gloss, the selected
/// word's slots, and from a root or affix its "Entry Details".
class gloss_window : public QWidget
{
    Q_OBJECT

public:
    explicit gloss_window(QWidget *parent = nullptr);

    /// Reads from tables from now on (they must outlive the window) and glosses the text again.
    void set_lexicon(const lexicon::loaded_lexicon &tables);

    /// Opens the entry of the selected word's slot line (a root or an affix), as a double-click does.
    /// Returns the window, or null when the line has no entry.
    ui::details_window *open_entry(int slot_row);

    /// The line Ctrl+C copies for the selected word, and the text Ctrl+Shift+C copies.
    QString selected_gloss_line() const;
    QString interlinear_text() const;

    const QList<QPointer<ui::details_window>> &opened_entries() const { return opened; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void text_changed();
    void word_selected();
    void close_entries();

    const lexicon::loaded_lexicon *tables = nullptr;
    lexicon::words::word_lexicon word_tables;
    QPlainTextEdit *text_field;
    QTableView *words_view;
    QTableView *slots_view;
    words_model *words;
    slots_model *slot_lines;
    QList<QPointer<ui::details_window>> opened;
};

} // namespace gloss_window
