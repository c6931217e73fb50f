// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// Pictures of the main window in a light and a dark palette: the program itself has no way to pick a
// palette (the toolkit's platform theme does), so this opens the same window over a lexicon folder, types
// each search into it as a person would, and saves the window as drawn. The scale comes from
// QT_SCALE_FACTOR. After `water` it saves the window scrolled to the last row too, and opens the first
// row's details window and saves it with its highlights. Run by hand: window_shots LEXICON_DIR OUT_DIR
#include "bench/dark_palette.h"
#include "lexicon/reading/load.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableView>

#include <cstdio>

namespace {

struct shot
{
    const char *name;
    const char *query;
    const char *category;
};

// The details window of the table's first row, saved beside the window's picture as NAME-details.png.
bool save_details(ui::main_window &window, const QString &window_file)
{
    auto *results_view = window.findChild<QTableView *>(QStringLiteral("results_view"));
    if (results_view->model()->rowCount() == 0)
        return true;
    results_view->setCurrentIndex(results_view->model()->index(0, 0));
    window.show_details();
    QCoreApplication::processEvents();
    QWidget *detail = window.findChild<QWidget *>(QStringLiteral("detail"));
    if (detail == nullptr) {
        std::fprintf(stderr, "no details window opened\n");
        return false;
    }
    QString file = window_file;
    file.replace(QStringLiteral(".png"), QStringLiteral("-details.png"));
    const bool saved = detail->grab().save(file);
    if (saved)
        std::printf("%s\n", qPrintable(file));
    else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    delete detail;
    return saved;
}

// The same window scrolled to its last row, saved beside its picture as NAME-end.png: the widths the
// rows at the end are given.
bool save_at_the_end(ui::main_window &window, const QString &window_file)
{
    auto *results_view = window.findChild<QTableView *>(QStringLiteral("results_view"));
    results_view->scrollToBottom();
    QCoreApplication::processEvents();
    QString file = window_file;
    file.replace(QStringLiteral(".png"), QStringLiteral("-end.png"));
    const bool saved = window.grab().save(file);
    if (saved)
        std::printf("%s\n", qPrintable(file));
    else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    results_view->scrollToTop();
    QCoreApplication::processEvents();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_shots LEXICON_DIR OUT_DIR\n");
        return 2;
    }
    const lexicon::load_result loaded = lexicon::load_lexicon(argv[1]);
    if (!loaded.tables) {
        std::fprintf(stderr, "%s: %s\n", argv[1], loaded.failure.message.c_str());
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
        ? QStringLiteral("1")
        : qEnvironmentVariable("QT_SCALE_FACTOR");
    const shot shots[] = {
        {"water-all", "water", "All"}, {"t-all", "^-\u0163", "All"}, {"t-affixes", "-t", "Affixes"}};
    const QSize sizes[] = {{950, 650}, {1920, 1080}};
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? bench::dark_palette() : light);
        ui::main_window window(*loaded.tables);
        window.show();
        for (const QSize size : sizes) {
            window.resize(size);
            for (const shot &one : shots) {
                window.findChild<QLineEdit *>(QStringLiteral("search_entry"))
                    ->setText(QString::fromUtf8(one.query));
                window.findChild<QComboBox *>(QStringLiteral("category_combo"))
                    ->setCurrentText(QString::fromUtf8(one.category));
                window.findChild<QPushButton *>(QStringLiteral("search_btn"))->click();
                QCoreApplication::processEvents();
                const QString file =
                    QStringLiteral("%1/%2-%3-scale%4-%5.png")
                        .arg(out, QString::fromLatin1(one.name),
                            size.width() == 950 ? QStringLiteral("950x650") : QStringLiteral("1920x1080"),
                            scale, dark ? QStringLiteral("dark") : QStringLiteral("light"));
                if (!window.grab().save(file)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                }
                std::printf("%s\n", qPrintable(file));
                if (one.name == shots[0].name && !save_at_the_end(window, file))
                    return 1;
                if (one.name == shots[0].name && size == sizes[0] && !save_details(window, file))
                    return 1;
            }
        }
    }
    return 0;
}
