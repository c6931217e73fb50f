// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/details_window.h"

#include "lexicon/search/match_spans.h"
#include "lexicon/search/search.h"
#include "ui/cell_painting.h"
#include "ui/fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

    // A paragraph is laid out whole before any of it shows: one of megabytes takes seconds, while the box
    // lays out only the paragraphs in view. So a paragraph longer than this is put in as several, cut
    // where a space was; the wrapped lines read the same but for a shorter line at each cut.
    constexpr qsizetype longest_paragraph = 10'000;
    constexpr qsizetype cut_paragraph_at = 4'000;

    // The states of a block that fill() started in place of a space, or inside a word too long to cut at
    // a space.
    constexpr int after_space = 1;
    constexpr int inside_word = 2;

    // A text box whose copy puts back the spaces that fill() turned into paragraph ends.
    class details_box : public QPlainTextEdit
    {
    public:
        using QPlainTextEdit::QPlainTextEdit;

        bool has_cuts = false;
        std::vector<qsizetype> word_cuts; ///< where in the text fill() began a block inside a word

    protected:
        QMimeData *createMimeDataFromSelection() const override
        {
            if (!has_cuts)
                return QPlainTextEdit::createMimeDataFromSelection();
            const int start = textCursor().selectionStart();
            const int end = textCursor().selectionEnd();
            QString text;
            for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
                 block = block.next()) {
                if (block.position() > start && block.userState() != inside_word)
                    text += block.userState() == after_space ? QLatin1Char(' ') : QLatin1Char('\n');
                const int from = std::max(start, block.position()) - block.position();
                const int to = std::min(end, block.position() + block.length() - 1) - block.position();
                text += block.text().mid(from, to - from);
            }
            auto *copied = new QMimeData;
            copied->setText(text);
            return copied;
        }
    };

    void fill(details_box *box, const QString &text)
    {
        if (text.size() <= longest_paragraph) {
            box->setPlainText(text);
            return;
        }
        QTextDocument *document = box->document();
        document->clear();
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = text.size();
            const bool long_paragraph = end - start > longest_paragraph;
            if (long_paragraph) {
                end = start + cut_paragraph_at;
                const qsizetype space = text.lastIndexOf(QLatin1Char(' '), end);
                if (space > start)
                    end = space;
                else if (text[end - 1].isHighSurrogate())
                    --end;
            }
            cursor.insertText(text.mid(start, end - start));
            // The line break or the space the new block stands for is not kept as a character.
            const bool at_space = end < text.size() && text[end] == QLatin1Char(' ');
            start = end < text.size() && (at_space || text[end] == QLatin1Char('\n')) ? end + 1 : end;
            if (start < text.size() || text.back() == QLatin1Char('\n')) {
                cursor.insertBlock();
                if (long_paragraph) {
                    cursor.block().setUserState(at_space ? after_space : inside_word);
                    box->has_cuts = true;
                    if (!at_space)
                        box->word_cuts.push_back(start);
                }
            }
        }
        cursor.endEditBlock();
        document->clearUndoRedoStacks();
    }

    const QColor box_background(0xf6, 0xf6, 0xf6);

    details_box *make_text_box(const QString &text, QWidget *parent)
    {
        auto *box = new details_box(parent);
        box->setFont(lookup_font(10));
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A text longer than the box's two lines shows its scrollbar, so the reader sees there is more.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setUndoRedoEnabled(false);
        fill(box, text);
        // Read-only rather than disabled: a disabled box greys its text out, and the user should still be
        // able to select and copy a meaning. A zero-width cursor keeps keyboard selection without a caret.
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setCursorWidth(0);
        // The box keeps its light background in every palette; a dark palette's light text would hardly
        // show on it, so the text takes the palette's colour only where that reads on it, else black.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, box_background);
        palette.setColor(QPalette::Text, text_colour_on(palette.color(QPalette::Text), box_background));
        box->setPalette(palette);

        // Two lines as the box lays them out, a margin above and below. A laid-out line is taller than the
        // font's line spacing says (16 px against 15 for 10 points here), and its block adds a margin of
        // its own: a box sized by the font would show a scrollbar on every text of two lines.
        QTextDocument probe;
        probe.setDefaultFont(box->font());
        auto *probe_layout = new QPlainTextDocumentLayout(&probe);
        probe.setDocumentLayout(probe_layout);
        probe.setPlainText(QStringLiteral("X") + QChar(QChar::LineSeparator) + QStringLiteral("X"));
        const qreal two_lines = probe_layout->blockBoundingRect(probe.firstBlock()).height()
            + 2 * box->document()->documentMargin();
        box->setFixedHeight(static_cast<int>(std::ceil(two_lines)) + 2 * box->frameWidth());
        return box;
    }

    // The most matched parts one box highlights: each is drawn on every paint of the box.
    constexpr std::size_t most_highlights = 2'000;

    // Highlights in box the parts of its text that the query matched, as the table does.
    void highlight_matches(
        details_box *box, const QString &text, const std::string &compared, lexicon::span_finder &finder)
    {
        const QByteArray original = text.toUtf8();
        const std::string_view whole(original.constData(), static_cast<std::size_t>(original.size()));
        const lexicon::found_spans found = lexicon::match_spans(finder, whole, compared,
            lexicon::compared_form::lowercase, std::min(whole.size(), highlighted_bytes));
        if (found.spans.empty())
            return;
        // A position in the text, as a position in the document: a block begun inside a word adds one.
        // Asked in increasing order, so the UTF-16 count goes on from the last one.
        std::size_t counted_bytes = 0;
        qsizetype counted_units = 0;
        const auto position = [&](std::size_t byte, bool end) {
            for (; counted_bytes < byte; ++counted_bytes) {
                const auto lead = static_cast<unsigned char>(whole[counted_bytes]);
                if ((lead & 0xC0) != 0x80)
                    counted_units += lead >= 0xF0 ? 2 : 1;
            }
            // A part that ends where a block begins ends before the break; one that begins there, after.
            const auto cuts = end
                ? std::lower_bound(box->word_cuts.begin(), box->word_cuts.end(), counted_units)
                : std::upper_bound(box->word_cuts.begin(), box->word_cuts.end(), counted_units);
            return static_cast<int>(counted_units + (cuts - box->word_cuts.begin()));
        };
        QTextCharFormat marked;
        marked.setBackground(match_colour(box->palette(), false));
        QList<QTextEdit::ExtraSelection> selections;
        for (std::size_t i = 0; i < std::min(found.spans.size(), most_highlights); ++i) {
            QTextCursor cursor(box->document());
            cursor.setPosition(position(found.spans[i].begin, false));
            cursor.setPosition(position(found.spans[i].end, true), QTextCursor::KeepAnchor);
            selections.push_back({cursor, marked});
        }
        box->setExtraSelections(selections);
    }

    int screen_height(const QWidget *owner)
    {
        const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().height() : 0;
    }

} // namespace

details_window::details_window(
    QWidget *owner, const QStringList &names, const QStringList &texts, const field_matches &matches)
    : QWidget(owner, Qt::Window)
    , fields(new QWidget(this))
    , kept_matches(matches)
{
    std::optional<lexicon::span_finder> finder;
    if (!kept_matches.query.empty()) {
        try {
            finder = lexicon::make_span_finder(kept_matches.query);
        } catch (const lexicon::search_error &) {
            // A query that the search ran compiles; were it not to, nothing is highlighted.
        }
    }
    setObjectName(QStringLiteral("detail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Entry Details"));

    fields->setObjectName(QStringLiteral("detail_fields"));
    auto *layout = new QVBoxLayout(fields);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    const qsizetype count = std::min(names.size(), texts.size());
    for (qsizetype i = 0; i < count; ++i) {
        auto *label = new QLabel(names[i] + QLatin1Char(':'), fields);
        label->setTextFormat(Qt::PlainText);
        label->setFont(lookup_font(10, true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        details_box *box = make_text_box(texts[i], fields);
        const auto field = static_cast<std::size_t>(i);
        if (finder && field < kept_matches.compared.size() && kept_matches.compared[field])
            highlight_matches(box, texts[i], *kept_matches.compared[field], *finder);
        if (i == kept_matches.shown_field) {
            QTextCursor whole(box->document());
            whole.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            QTextCharFormat marked;
            marked.setBackground(match_colour(box->palette(), false));
            box->setExtraSelections({{whole, marked}});
            shown_box = box;
        }
        label->setBuddy(box);
        box->setAccessibleName(names[i]); // the column, without the label's colon
        layout->addSpacing(5);
        layout->addWidget(label);
        layout->addWidget(box);
        layout->addSpacing(5);
    }
    layout->addStretch(1);

    // Fields that need more height than the screen has could never be reached by making the window
    // taller, so then the content scrolls. Otherwise the window has no scrollbar and no layout of its own:
    // the fields' height never becomes its minimum size, and fields that do not fit are cut off at the
    // lower edge until the user makes the window taller.
    // A field to show may lie below the window's lower edge, so then the content scrolls too.
    if (fields->minimumSizeHint().height() > screen_height(owner) || shown_box != nullptr) {
        scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("detail_scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setWidgetResizable(true);
        scroll->setWidget(fields);
    }
    resize(500, 400);
}

void details_window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (scroll)
        scroll->setGeometry(rect());
    else
        fields->setGeometry(0, 0, width(), std::max(height(), fields->minimumSizeHint().height()));
}

void details_window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (scroll && shown_box) {
        // The scroll area learns its range from its first resize, which a window about to show gets on
        // its way to the screen: so the box is scrolled to once the events of the show are through.
        QTimer::singleShot(0, this, [this] {
            if (!shown_box)
                return;
            // The fields' layout may still wait for its turn; the box's place is known only after it.
            fields->layout()->activate();
            // In the middle of the view: ensureWidgetVisible would show only the box's text cursor, at its
            // top.
            const QRect place = shown_box->geometry();
            scroll->verticalScrollBar()->setValue(place.center().y() - scroll->viewport()->height() / 2);
        });
    }
}

} // namespace ui
