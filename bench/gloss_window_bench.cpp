// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// The gloss window's speed on a real lexicon: a paste of the first 5,000 words of a word list (one word a
// line, as bench/make_gloss_words.py writes it), from the paste to the last row painted, into a fresh
// window (every word read) and again into the same window (every word known); then one letter typed at
// the end of that text, the handler's work (the text taken from the field and the model's update) and the
// whole key press (the text field's own work, the update and the views told). Medians of the runs. On the
// offscreen platform unless QT_QPA_PLATFORM says otherwise. Run by hand: gloss_window_bench LEXICON_DIR
// WORDS_FILE [RUNS]
#include "gloss_window/gloss_window.h"
#include "lexicon/search/search.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void send_key(QWidget *to, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

// Pastes text into window's field and paints the words table scrolled to its last row; the time taken.
double paste_and_paint(gloss_window::gloss_window &window, const QString &text)
{
    auto *field = window.findChild<QPlainTextEdit *>(QStringLiteral("gloss_text"));
    auto *table = window.findChild<QTableView *>(QStringLiteral("gloss_words"));
    field->clear();
    QApplication::processEvents();
    QApplication::clipboard()->setText(text);
    const auto start = clock_type::now();
    send_key(field, Qt::Key_V, Qt::ControlModifier);
    table->scrollToBottom();
    table->viewport()->repaint();
    return ms_since(start);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: gloss_window_bench LEXICON_DIR WORDS_FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
    lexicon::load_result loaded = lexicon::load_lexicon(argv[1], true, lexicon::may_be_searched);
    if (!loaded.tables) {
        std::fprintf(stderr, "%s: %s\n", argv[1], loaded.failure.message.c_str());
        return 1;
    }
    QFile list(QString::fromLocal8Bit(argv[2]));
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
        return 1;
    }
    // Twelve words a line, as a text is pasted: the rows follow its lines.
    QString text;
    int words = 0;
    while (words < 5000 && !list.atEnd()) {
        const QString word = QString::fromUtf8(list.readLine()).trimmed();
        if (word.isEmpty())
            continue;
        text += word;
        ++words;
        text += words % 12 == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    text = text.trimmed();

    std::vector<double> cold;
    std::vector<double> warm;
    std::vector<double> update;
    std::vector<double> key_press;
    std::size_t rows = 0;
    std::size_t read_per_letter = 0;
    for (int run = 0; run < runs; ++run) {
        auto window = std::make_unique<gloss_window::gloss_window>();
        window->set_lexicon(*loaded.tables);
        window->resize(900, 650);
        window->show();
        QApplication::processEvents();
        cold.push_back(paste_and_paint(*window, text));
        warm.push_back(paste_and_paint(*window, text));
        auto *table = window->findChild<QTableView *>(QStringLiteral("gloss_words"));
        rows = static_cast<std::size_t>(table->model()->rowCount());
        auto *field = window->findChild<QPlainTextEdit *>(QStringLiteral("gloss_text"));
        field->moveCursor(QTextCursor::End);
        auto *model = static_cast<gloss_window::words_model *>(table->model());
        // A letter at the end: a key press through the field, then the update alone on a text a letter
        // longer again (a word the cache has not seen either time).
        const std::size_t before = model->glosses().words_read;
        const auto pressed = clock_type::now();
        send_key(field, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("l"));
        key_press.push_back(ms_since(pressed));
        read_per_letter = model->glosses().words_read - before;
        // As the field's handler does it: the text taken out of the field, then the model's update.
        const auto updated = clock_type::now();
        const QByteArray longer = (field->toPlainText() + QStringLiteral("l")).toUtf8();
        model->set_text(std::string_view(longer.constData(), static_cast<std::size_t>(longer.size())));
        update.push_back(ms_since(updated));
    }
    // The update's own part, without the toolkit: cutting the text, finding its words, comparing rows.
    std::vector<double> core;
    {
        const lexicon::words::word_lexicon indexed =
            lexicon::words::index_lexicon(loaded.tables->roots_df, loaded.tables->affixes_df);
        gloss_window::text_glosses g;
        g.lexicon = &indexed;
        std::string longer = text.toStdString();
        gloss_window::update_text(g, longer);
        for (int run = 0; run < runs; ++run) {
            longer += 'l';
            const auto start = clock_type::now();
            gloss_window::update_text(g, longer);
            core.push_back(ms_since(start));
        }
    }
    std::printf("%d words pasted (%zu rows), medians of %d runs:\n", words, rows, runs);
    std::printf("  paste to last row painted, fresh window:  %.1f ms\n", median(cold));
    std::printf("  paste to last row painted, words known:   %.1f ms\n", median(warm));
    std::printf(
        "  one letter typed at the end: key press %.2f ms, of it the handler %.2f ms; words read: %zu\n",
        median(key_press), median(update), read_per_letter);
    std::printf("  the same update without the window (text cut, words found, rows compared): %.2f ms\n",
        median(core));
    return 0;
}
