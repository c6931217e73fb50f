// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Pictures of the gloss window in a light and a dark palette (the program itself cannot pick one): a
// text typed into it as a person would, its first word selected, saved as OUT_DIR/gloss-light-scaleN.png
// and gloss-dark-scaleN.png, and the Entry Details of that word's first affix beside each as
// gloss-light-details-scaleN.png. The scale comes from QT_SCALE_FACTOR.
// Run by hand: gloss_window_shots LEXICON_DIR OUT_DIR [TEXT]
#include "bench/dark_palette.h"
#include "gloss_window/gloss_window.h"
#include "lexicon/search/search.h"
#include "ui/details_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTableView>

#include <cstdio>

namespace {

void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: gloss_window_shots LEXICON_DIR OUT_DIR [TEXT]\n");
        return 2;
    }
    const lexicon::load_result loaded = lexicon::load_lexicon(argv[1], true, lexicon::may_be_searched);
    if (!loaded.tables) {
        std::fprintf(stderr, "%s: %s\n", argv[1], loaded.failure.message.c_str());
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString text =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Malëuţřait lalo wezvwëi kšila lada.");
    const QString scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
        ? QStringLiteral("1")
        : qEnvironmentVariable("QT_SCALE_FACTOR");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? bench::dark_palette() : light);
        gloss_window::gloss_window window;
        window.set_lexicon(*loaded.tables);
        window.show();
        auto *field = window.findChild<QPlainTextEdit *>(QStringLiteral("gloss_text"));
        for (const char32_t c : text.toUcs4()) {
            const QString letter = QString::fromUcs4(&c, 1);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
            QApplication::sendEvent(field, &press);
        }
        auto *words = window.findChild<QTableView *>(QStringLiteral("gloss_words"));
        words->setFocus();
        words->setCurrentIndex(words->model()->index(0, 0));
        settle();
        const QString name =
            out + QStringLiteral("/gloss-") + (dark ? QStringLiteral("dark") : QStringLiteral("light"));
        window.grab().save(name + QStringLiteral("-scale") + scale + QStringLiteral(".png"));
        // The first affix's entry, opened from its slot.
        auto *slots_view = window.findChild<QTableView *>(QStringLiteral("gloss_slots"));
        for (int row = 0; row < slots_view->model()->rowCount(); ++row) {
            if (!slots_view->model()->index(row, 0).data().toString().startsWith(QStringLiteral("affix")))
                continue;
            if (ui::details_window *detail = window.open_entry(row)) {
                settle();
                detail->grab().save(name + QStringLiteral("-details-scale") + scale + QStringLiteral(".png"));
            }
            break;
        }
    }
    return 0;
}
