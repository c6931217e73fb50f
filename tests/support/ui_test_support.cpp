// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/support/ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <future>

namespace test_support {

ui::start_result load_at_start(const std::filesystem::path &folder)
{
    // The loading future lives only in this frame and is handed to finish_loading, which takes its
    // result.
    std::future<lexicon::load_result> loading = ui::start_loading(folder);
    return ui::finish_loading(loading);
}

box_catcher::box_catcher()
{
    // The timer runs for the catcher's whole life and fires in whichever event loop is running,
    // including a box's own exec().
    connect(&poll, &QTimer::timeout, this, &box_catcher::close_open_box);
    poll.start(10);
}

void box_catcher::close_open_box()
{
    // qobject_cast gives null when no modal widget is active or it is not a message box, so other
    // modal dialogs are left alone; a box not yet visible waits for a later tick.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    const QList<QAbstractButton *> buttons = box->buttons();
    // For example, a box shown over the main window and one details window records 2.
    qsizetype other_windows = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        other_windows += widget != box && widget->isVisible() ? 1 : 0;
    // The record is taken before the box is closed, because closing it may hide or delete it.
    boxes.push_back({box->windowTitle(), box->text(), box->icon(), buttons.size(),
        box->parentWidget() != nullptr, other_windows});
    // Clicking the single button lets exec() return that button's result, as if a person had
    // pressed it.
    if (buttons.size() == 1)
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    else
        box->reject(); // more than the one button a box should have: record it and get it out of the way
}

void double_click(QWidget *widget, QPoint position)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

QList<QWidget *> details_windows()
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QLatin1String("Entry Details"))
            found.push_back(widget);
    }
    return found;
}

void verify_nothing_left(std::unique_ptr<box_catcher> &catcher)
{
    // Windows closed with deleteLater are destroyed here, so they do not count as outliving the
    // main window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window outlived the main window");
    // The records are copied out first because reset destroys the catcher, its timer and its
    // vector.
    const std::vector<box_record> unexpected = catcher->boxes;
    catcher.reset();
    for (const box_record &box : unexpected)
        qWarning("unexpected box: %s / %s", qPrintable(box.title), qPrintable(box.text));
    // QVERIFY2 returns from this function on failure, after every unexpected box has been warned
    // about.
    QVERIFY2(unexpected.empty(), "a box showed that the test did not expect");
}

} // namespace test_support
