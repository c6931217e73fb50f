// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "ui/details_window.h"

#include "ui/fonts.h"

#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

    QPlainTextEdit *make_text_box(const QString &text, QWidget *parent)
    {
        auto *box = new QPlainTextEdit(text, parent);
        box->setFont(lookup_font(10));
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Read-only rather than disabled: a disabled box greys its text out, and the user should still be
        // able to select and copy a meaning. A zero-width cursor keeps keyboard selection without a caret.
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setCursorWidth(0);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QColor(0xf6, 0xf6, 0xf6));
        box->setPalette(palette);

        const auto document_margin = static_cast<int>(2 * box->document()->documentMargin());
        box->setFixedHeight(2 * box->fontMetrics().lineSpacing() + document_margin + 2 * box->frameWidth());
        return box;
    }

} // namespace

details_window::details_window(QWidget *owner, const QStringList &names, const QStringList &texts)
    : QWidget(owner, Qt::Window)
    , fields(new QWidget(this))
{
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
        QPlainTextEdit *box = make_text_box(texts[i], fields);
        label->setBuddy(box);
        box->setAccessibleName(names[i]); // the column, without the label's colon
        layout->addSpacing(5);
        layout->addWidget(label);
        layout->addWidget(box);
        layout->addSpacing(5);
    }
    layout->addStretch(1);

    // The window has no layout of its own, so the fields' height never becomes its minimum size: fields
    // that do not fit are cut off at the lower edge until the user makes the window taller.
    resize(500, 400);
}

void details_window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fields->setGeometry(0, 0, width(), std::max(height(), fields->minimumSizeHint().height()));
}

} // namespace ui
