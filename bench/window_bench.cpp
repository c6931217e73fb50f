// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
// The main window over the benchmark lexicon, driven through its controls as a person would: build and
// show it, search "." over "All" (every row), scroll to the last row, a catastrophic pattern followed by
// an ordinary search, and Clear. Each time includes the events the step posts and the table's repaint,
// so it is what a person waits for; the paint counters show that a paint did happen in the timed part.
// A second, small lexicon holds a 5 MB cell: the paint of its row, and the details window for it.
#include "bench/bench_support.h"
#include "lexicon/reading/csv_reader.h"
#include "lexicon/search/search.h"
#include "lexicon/testing/csv_reader_testing.h"
#include "lexicon/testing/search_testing.h"
#include "ui/main_window.h"
#include "ui/results_model.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSize>
#include <QStyledItemDelegate>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const lexicon::loaded_lexicon *tables = nullptr;
std::uintmax_t file_bytes = 0;
std::size_t all_rows = 0;

// Counts the paints of a widget, to tell a step that repainted the table from one that left it stale.
class paint_counter : public QObject
{
public:
    int paints = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A search that finds nothing shows the modal "No results" box, which would wait for a person: this
// closes every box as soon as it shows and keeps its title and text.
class box_closer : public QObject
{
public:
    QString last_box;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            last_box = box->windowTitle() + QStringLiteral(": ") + box->text();
            QMetaObject::invokeMethod(
                box,
                [box] {
                    box->done(QMessageBox::Ok);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

box_closer *boxes = nullptr;

QtMessageHandler qt_messages = nullptr;

// The offscreen platform says this of every new window; it is noise here.
void drop_platform_noise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (qt_messages != nullptr)
        qt_messages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

struct window_controls
{
    ui::main_window *window = nullptr;
    QLineEdit *search_entry = nullptr;
    QComboBox *category_combo = nullptr;
    QPushButton *search_btn = nullptr;
    QPushButton *clear_btn = nullptr;
    QTableView *results_view = nullptr;
    paint_counter *viewport_paints = nullptr;
};

template <typename Widget> Widget *child(QWidget *window, const char *name)
{
    auto *found = window->findChild<Widget *>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "the main window has no %s\n", name);
        std::exit(1);
    }
    return found;
}

window_controls controls_of(ui::main_window *window)
{
    window_controls controls;
    controls.window = window;
    controls.search_entry = child<QLineEdit>(window, "search_entry");
    controls.category_combo = child<QComboBox>(window, "category_combo");
    controls.search_btn = child<QPushButton>(window, "search_btn");
    controls.clear_btn = child<QPushButton>(window, "clear_btn");
    controls.results_view = child<QTableView>(window, "results_view");
    controls.viewport_paints = new paint_counter;
    controls.viewport_paints->setParent(controls.results_view);
    controls.results_view->viewport()->installEventFilter(controls.viewport_paints);
    return controls;
}

// The window shared by every benchmark after the first; it stays shown for the whole run.
window_controls shared;

// Delivers what the last step posted: the view's delayed layout, scrollbar updates and the repaint.
void settle()
{
    QCoreApplication::processEvents();
}

int shown_rows(const window_controls &controls)
{
    return controls.results_view->model()->rowCount();
}

// One search through the window, as a click on Search with the field holding raw.
void search_through_window(const window_controls &controls, const QString &raw)
{
    controls.search_entry->setText(raw);
    controls.search_btn->click();
    settle();
}

bool last_row_visible(const window_controls &controls)
{
    const int rows = shown_rows(controls);
    if (rows == 0)
        return false;
    const QRect last = controls.results_view->visualRect(controls.results_view->model()->index(rows - 1, 0));
    return last.isValid() && controls.results_view->viewport()->rect().contains(last);
}

void count_memory(benchmark::State &state)
{
    const auto peak = lexicon_bench::peak_rss_bytes();
    state.counters["peak_rss_MB"] = lexicon_bench::megabytes(peak);
    state.counters["peak_x_files"] = static_cast<double>(peak) / static_cast<double>(file_bytes);
}

void ensure_full_result(const window_controls &controls)
{
    controls.category_combo->setCurrentText(QStringLiteral("All"));
    if (static_cast<std::size_t>(shown_rows(controls)) != all_rows)
        search_through_window(controls, QStringLiteral("."));
}

void bench_build_and_show(benchmark::State &state)
{
    int paints = 0;
    for (auto _ : state) {
        auto window = std::make_unique<ui::main_window>(*tables);
        const auto controls = controls_of(window.get());
        window->show();
        settle();
        paints = controls.viewport_paints->paints;
        state.PauseTiming();
        window.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["viewport_paints"] = paints;
    count_memory(state);
}

// After Clear, or with the full result still shown (Search pressed again), when the old result is held
// while the new one is made: the higher memory mark of the two.
void bench_search_everything(benchmark::State &state, bool clear_first)
{
    const auto &controls = shared;
    controls.category_combo->setCurrentText(QStringLiteral("All"));
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (clear_first) {
            controls.clear_btn->click();
            settle();
        } else {
            ensure_full_result(controls);
        }
        controls.search_entry->setText(QStringLiteral("."));
        const int paints_before = controls.viewport_paints->paints;
        state.ResumeTiming();
        controls.search_btn->click();
        settle();
        paints = controls.viewport_paints->paints - paints_before;
    }
    state.counters["rows"] = shown_rows(controls);
    state.counters["viewport_paints"] = paints;
    count_memory(state);
}

void bench_scroll_to_last(benchmark::State &state)
{
    const auto &controls = shared;
    ensure_full_result(controls);
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        controls.results_view->scrollToTop();
        settle();
        const int paints_before = controls.viewport_paints->paints;
        state.ResumeTiming();
        controls.results_view->scrollToBottom();
        settle();
        paints = controls.viewport_paints->paints - paints_before;
    }
    state.counters["rows"] = shown_rows(controls);
    state.counters["last_row_visible"] = last_row_visible(controls) ? 1 : 0;
    state.counters["scroll_value"] = controls.results_view->verticalScrollBar()->value();
    state.counters["viewport_paints"] = paints;
    count_memory(state);
}

// The table's widths as shown.
std::vector<int> column_widths(const window_controls &controls)
{
    std::vector<int> widths;
    for (int column = 0; column < controls.results_view->model()->columnCount(); ++column)
        widths.push_back(controls.results_view->columnWidth(column));
    return widths;
}

// The full result in a window of `size`: a scroll from the first rows (roots) to the last (affixes), timed
// with the columns shared out again for the rows now in view and the repaint; `reshared` is 1 when the
// widths changed, as they must between the roots' columns and the affixes'. Then a resize of the window
// by a pixel, which measures the rows in view and shares the width out as a search does (share_ms).
void bench_reshare_after_scroll(benchmark::State &state, QSize size)
{
    const auto &controls = shared;
    const QSize before = controls.window->size();
    controls.window->resize(size);
    settle();
    ensure_full_result(controls);
    bool reshared = true;
    for (auto _ : state) {
        state.PauseTiming();
        controls.results_view->scrollToTop();
        settle();
        const std::vector<int> at_the_top = column_widths(controls);
        state.ResumeTiming();
        controls.results_view->scrollToBottom();
        settle();
        state.PauseTiming();
        reshared = reshared && column_widths(controls) != at_the_top;
        state.ResumeTiming();
    }
    double share_ms = 0;
    constexpr int resizes = 20;
    for (int i = 0; i < resizes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        controls.window->resize(size.width() - (i % 2 == 0 ? 1 : 0), size.height());
        settle();
        share_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows"] = shown_rows(controls);
    state.counters["reshared"] = reshared ? 1 : 0;
    state.counters["share_ms"] = share_ms / resizes;
    controls.window->resize(before);
    settle();
    count_memory(state);
}

// The catastrophic pattern is timed; the ordinary search right after it (same window, same field) is the
// next_search_ms counter, with its row count beside the count the core finds for it on its own. The table
// starts empty, so those rows can only come from that search, and rows_after_hostile shows that the
// stopped search left nothing half-shown.
void bench_hostile_then_search(benchmark::State &state, const QString &pattern)
{
    const auto &controls = shared;
    controls.category_combo->setCurrentText(QStringLiteral("All"));
    const QString next_query = QStringLiteral("water");
    const auto expected =
        lexicon::search_lexicon(tables->roots_df, tables->affixes_df, next_query.toStdString(), "All");
    std::string report;
    QString box;
    double next_search_ms = 0;
    int next_rows = 0;
    int rows_after_hostile = 0;
    bool next_painted = true;
    for (auto _ : state) {
        state.PauseTiming();
        controls.clear_btn->click();
        settle();
        controls.search_entry->setText(pattern);
        // The window reports the stopped search on the standard error stream; keep it for the label.
        std::ostringstream caught;
        auto *const error_stream = std::cerr.rdbuf(caught.rdbuf());
        boxes->last_box.clear();
        state.ResumeTiming();
        controls.search_btn->click();
        settle();
        state.PauseTiming();
        std::cerr.rdbuf(error_stream);
        report = caught.str();
        box = boxes->last_box;
        rows_after_hostile = shown_rows(controls);
        const int paints_before = controls.viewport_paints->paints;
        const auto start = std::chrono::steady_clock::now();
        search_through_window(controls, next_query);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        next_search_ms += elapsed.count();
        next_rows = shown_rows(controls);
        next_painted = next_painted && controls.viewport_paints->paints > paints_before;
        state.ResumeTiming();
    }
    while (!report.empty() && report.back() == '\n')
        report.pop_back();
    state.counters["error_reported"] = report.empty() ? 0 : 1;
    state.counters["box_shown"] = box.isEmpty() ? 0 : 1;
    state.counters["rows_after_hostile"] = rows_after_hostile;
    state.counters["next_search_ms"] = next_search_ms / static_cast<double>(state.iterations());
    state.counters["next_rows"] = next_rows;
    state.counters["next_rows_expected"] = static_cast<double>(expected.rows.size());
    state.counters["next_painted"] = next_painted ? 1 : 0;
    state.SetLabel(!report.empty() ? "stderr: " + report
            : !box.isEmpty()       ? "completed, box " + box.toStdString()
                                   : "completed");
    count_memory(state);
}

void bench_clear_full_result(benchmark::State &state)
{
    const auto &controls = shared;
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ensure_full_result(controls);
        const int paints_before = controls.viewport_paints->paints;
        state.ResumeTiming();
        controls.clear_btn->click();
        settle();
        paints = controls.viewport_paints->paints - paints_before;
    }
    state.counters["rows_after"] = shown_rows(controls);
    state.counters["field_empty"] = controls.search_entry->text().isEmpty() ? 1 : 0;
    state.counters["viewport_paints"] = paints;
    count_memory(state);
}

// One search through the window, from the click on Search to the table painted, beside the same search
// by the core alone in the same iteration (core_ms): adds_ms is what the window adds to it, and events_ms
// the part of it after the click's handler has returned (the layout and the paint it posted). The previous
// result is still shown when Search is clicked, as when a person searches again.
void bench_search_query(benchmark::State &state, const QString &category, const QString &query)
{
    const auto &controls = shared;
    controls.category_combo->setCurrentText(category);
    const std::string normalized = lexicon::normalize_query(query.toStdString());
    const std::string chosen = category.toStdString();
    search_through_window(controls, query);
    double core_ms = 0;
    double window_ms = 0;
    double events_ms = 0;
    int paints = 0;
    std::size_t core_rows = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        core_rows =
            lexicon::search_lexicon(tables->roots_df, tables->affixes_df, normalized, chosen).rows.size();
        std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        core_ms += elapsed.count();

        const int paints_before = controls.viewport_paints->paints;
        start = std::chrono::steady_clock::now();
        controls.search_btn->click();
        const auto clicked = std::chrono::steady_clock::now();
        settle();
        const auto painted = std::chrono::steady_clock::now();
        elapsed = painted - start;
        window_ms += elapsed.count();
        events_ms += std::chrono::duration<double, std::milli>(painted - clicked).count();
        state.SetIterationTime(elapsed.count() / 1e3);
        paints = controls.viewport_paints->paints - paints_before;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["core_ms"] = core_ms / iterations;
    state.counters["adds_ms"] = (window_ms - core_ms) / iterations;
    state.counters["events_ms"] = events_ms / iterations;
    state.counters["rows"] = shown_rows(controls);
    state.counters["core_rows"] = static_cast<double>(core_rows);
    state.counters["viewport_paints"] = paints;
    count_memory(state);
}

// How a screenful is painted: by the window with its highlights, by the window with the marks taken
// away (the same rows, nothing matched), or by Qt's own delegate in the window's place.
enum class painting { highlights, unmarked, qt_delegate };

// A repaint of the table's screenful with the result of query shown: the cost of the highlights.
void bench_paint_screenful(benchmark::State &state, const QString &query, painting how)
{
    const auto &controls = shared;
    controls.category_combo->setCurrentText(QStringLiteral("All"));
    search_through_window(controls, query);
    QAbstractItemDelegate *own = controls.results_view->itemDelegate();
    QStyledItemDelegate plain;
    auto *model = static_cast<ui::results_model *>(controls.results_view->model());
    const ui::search_marks marks = model->marks();
    if (how == painting::qt_delegate)
        controls.results_view->setItemDelegate(&plain);
    if (how == painting::unmarked)
        model->show_marks({});
    for (auto _ : state)
        controls.results_view->viewport()->repaint();
    controls.results_view->setItemDelegate(own);
    model->show_marks(marks);
    state.counters["rows"] = shown_rows(controls);
    count_memory(state);
}

// One paragraph of words, with no line break, `bytes` long: the costliest text to lay out.
std::string long_paragraph(std::size_t bytes)
{
    const char *const words[] = {"water", "buffalo", "a", "kind", "of", "river", "that", "flows", "downhill"};
    std::string text;
    text.reserve(bytes + 16);
    std::uint32_t state = 1;
    while (text.size() < bytes) {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 9];
        text += ' ';
    }
    text.pop_back();
    return text;
}

const lexicon::loaded_lexicon &long_cell_lexicon()
{
    static const lexicon::loaded_lexicon loaded = [] {
        const std::string roots = "Root,General Meaning,Notes\n-L-,human being,\"" + long_paragraph(5'000'000)
            + "\"\n-ZV-,common canine,short\n";
        return lexicon::loaded_lexicon {lexicon::parse_csv(roots, "roots.csv"),
            lexicon::parse_csv("Affix,General Meaning\n-t,this X\n", "affixes_standard.csv")};
    }();
    return loaded;
}

// Roots of 100,000 columns, a short word in each cell, and a few rows.
const lexicon::loaded_lexicon &wide_lexicon()
{
    static const lexicon::loaded_lexicon loaded = [] {
        constexpr int columns = 100'000;
        std::string header = "Root";
        std::string rows[3] = {"-L-", "-KŠT-", "-ZV-"};
        for (int column = 1; column < columns; ++column) {
            header += ",Gloss " + std::to_string(column);
            for (std::string &row : rows)
                row += ",word" + std::to_string(column % 97);
        }
        std::string roots = header + "\n";
        for (const std::string &row : rows)
            roots += row + "\n";
        return lexicon::loaded_lexicon {lexicon::parse_csv(roots, "roots.csv"),
            lexicon::parse_csv("Affix,General Meaning\n-t,this X\n", "affixes_standard.csv")};
    }();
    return loaded;
}

// A search in "Roots" over the table of 100,000 columns, from the click to the table painted, in a
// window of its own: query as a form (one column searched) or as a meaning (all the others).
void bench_wide_table(benchmark::State &state, const QString &query)
{
    ui::main_window window(wide_lexicon());
    const auto controls = controls_of(&window);
    window.show();
    settle();
    controls.category_combo->setCurrentText(QStringLiteral("Roots"));
    controls.search_entry->setText(query);
    for (auto _ : state) {
        state.PauseTiming();
        controls.clear_btn->click();
        settle();
        controls.search_entry->setText(query);
        state.ResumeTiming();
        controls.search_btn->click();
        settle();
    }
    state.counters["rows"] = shown_rows(controls);
    state.counters["columns"] = controls.results_view->model()->columnCount();
    count_memory(state);
}

window_controls open_long_cell_window(std::unique_ptr<ui::main_window> &window)
{
    window = std::make_unique<ui::main_window>(long_cell_lexicon());
    const auto controls = controls_of(window.get());
    window->show();
    settle();
    controls.category_combo->setCurrentText(QStringLiteral("Roots"));
    search_through_window(controls, QStringLiteral("-"));
    return controls;
}

// The table's paint with the row of the 5 MB cell in view.
void bench_paint_long_cell(benchmark::State &state)
{
    std::unique_ptr<ui::main_window> window;
    const auto controls = open_long_cell_window(window);
    for (auto _ : state)
        controls.results_view->viewport()->repaint();
    state.counters["rows"] = shown_rows(controls);
    count_memory(state);
}

// A double-click on that row, until the details window has shown and painted; then scrolling the 5 MB
// box by a page, ten times, each with its repaint (scroll_page_ms, the slowest of them).
void bench_details_long_cell(benchmark::State &state)
{
    std::unique_ptr<ui::main_window> window;
    const auto controls = open_long_cell_window(window);
    controls.results_view->setCurrentIndex(controls.results_view->model()->index(0, 2));
    double scroll_page_ms = 0;
    int box_scroll_max = 0;
    for (auto _ : state) {
        window->show_details();
        QWidget *detail = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QLatin1String("Entry Details"))
                detail = widget;
        }
        settle();
        if (detail != nullptr)
            detail->repaint();
        state.PauseTiming();
        QScrollBar *longest = nullptr;
        if (detail != nullptr) {
            for (QScrollBar *bar : detail->findChildren<QScrollBar *>()) {
                if (bar->orientation() == Qt::Vertical && (!longest || bar->maximum() > longest->maximum()))
                    longest = bar;
            }
        }
        if (longest != nullptr) {
            box_scroll_max = longest->maximum();
            for (int i = 0; i < 10; ++i) {
                const auto start = std::chrono::steady_clock::now();
                longest->setValue(longest->value() + longest->pageStep());
                longest->parentWidget()->repaint();
                settle();
                const std::chrono::duration<double, std::milli> elapsed =
                    std::chrono::steady_clock::now() - start;
                scroll_page_ms = std::max(scroll_page_ms, elapsed.count());
            }
        }
        delete detail;
        settle();
        state.ResumeTiming();
    }
    state.counters["scroll_page_ms"] = scroll_page_ms;
    state.counters["box_scroll_max"] = box_scroll_max;
    count_memory(state);
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display unless the caller asks for one (QT_QPA_PLATFORM=xcb to watch it).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qt_messages = qInstallMessageHandler(drop_platform_noise);
    QApplication app(argc, argv);
    boxes = new box_closer;
    boxes->setParent(&app);
    app.installEventFilter(boxes);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const auto lexicon = lexicon_bench::bench_lexicon();
    file_bytes = lexicon.roots_bytes + lexicon.affixes_bytes;
    static const auto loaded = lexicon_bench::load_or_exit(lexicon);
    tables = &loaded;
    all_rows = loaded.roots_df.row_count + loaded.affixes_df.row_count;
    const auto peak_after_load = lexicon_bench::peak_rss_bytes();

    ui::main_window window(loaded);
    shared = controls_of(&window);
    // LOOKUP_BENCH_WINDOW=1920x1050, say, for the searches in a window of that size.
    const QStringList size = qEnvironmentVariable("LOOKUP_BENCH_WINDOW").split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        window.resize(size[0].toInt(), size[1].toInt());
    window.show();
    settle();

    benchmark::RegisterBenchmark("window/build_and_show", bench_build_and_show)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/search_all/.", [](benchmark::State &state) {
        bench_search_everything(state, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/search_all/./again", [](benchmark::State &state) {
        bench_search_everything(state, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/scroll_to_last", bench_scroll_to_last)
        ->Unit(benchmark::kMillisecond);
    for (const QSize window_size : {QSize(950, 650), QSize(1920, 1080)})
        benchmark::RegisterBenchmark(("window/reshare_after_scroll/" + std::to_string(window_size.width())
                                         + "x" + std::to_string(window_size.height()))
                                         .c_str(),
            [window_size](benchmark::State &state) {
                bench_reshare_after_scroll(state, window_size);
            })
            ->Unit(benchmark::kMillisecond);
    for (const char *pattern : {"(a+)+$", "(a|aa)*c", "(x+x+)+y"})
        benchmark::RegisterBenchmark((std::string("window/hostile_then_water/") + pattern).c_str(),
            [pattern](benchmark::State &state) {
                bench_hostile_then_search(state, QString::fromLatin1(pattern));
            })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/clear_full_result", bench_clear_full_result)
        ->Unit(benchmark::kMillisecond);
    // search_bench's queries over "All", then the full lexicon's checks (LOOKUP_BENCH_FOLDER).
    const std::pair<const char *, const char *> searches[] = {{"All", "water"}, {"All", "^ka"},
        {"All", "a.c"}, {"All", "light|dark"}, {"All", "sun"}, {"All", "zzqxj"}, {"All", "^-\u0163"},
        {"Affixes", "-t"}, {"Roots", "bird"}};
    for (const auto &[category, query] : searches)
        benchmark::RegisterBenchmark((std::string("window/search/") + category + "/" + query).c_str(),
            [=](benchmark::State &state) {
                bench_search_query(state, QString::fromUtf8(category), QString::fromUtf8(query));
            })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const auto &[how, name] : {std::pair {painting::qt_delegate, "qt_delegate"},
             std::pair {painting::unmarked, "unmarked"}, std::pair {painting::highlights, "highlights"}})
        benchmark::RegisterBenchmark((std::string("window/paint_screenful/water/") + name).c_str(),
            [how = how](benchmark::State &state) {
                bench_paint_screenful(state, QStringLiteral("water"), how);
            })
            ->Unit(benchmark::kMillisecond);
    for (const char *query : {"-l-", "word1"})
        benchmark::RegisterBenchmark((std::string("window/wide_table/100000_columns/") + query).c_str(),
            [query](benchmark::State &state) {
                bench_wide_table(state, QString::fromLatin1(query));
            })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/long_cell/paint_row", bench_paint_long_cell)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window/long_cell/open_details", bench_details_long_cell)
        ->Unit(benchmark::kMillisecond);

    const int status = lexicon_bench::run_benchmarks({
        {"window/hostile_then_water/", "ms", true, 1000},
        {"window/search/", "adds_ms", true, 5},
        {"window/wide_table/", "ms", true, 1000},
        // A pause a person would notice: about a tenth of a second.
        {"window/scroll_to_last", "ms", true, 100},
        {"window/", "peak_x_files", true, 3},
    });
    const auto peak = lexicon_bench::peak_rss_bytes();
    std::printf("\nfiles %.1f MB; peak RSS after loading %.1f MB = %.2f x files; at the end %.1f MB = %.2f x "
                "files (goal <= 3 x)\n",
        lexicon_bench::megabytes(file_bytes), lexicon_bench::megabytes(peak_after_load),
        static_cast<double>(peak_after_load) / static_cast<double>(file_bytes),
        lexicon_bench::megabytes(peak), static_cast<double>(peak) / static_cast<double>(file_bytes));
    return status;
}
