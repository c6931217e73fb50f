// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#include "tests/support/window_driver.h"

#include "tests/support/ui_test_support.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace test_support {

void open_main_window(std::unique_ptr<ui::main_window> &window, QTableView *&table,
    const lexicon::loaded_lexicon &loaded, QSize size)
{
    // Any earlier window held by the caller's pointer is destroyed when this one replaces it.
    window = std::make_unique<ui::main_window>(loaded);
    // A default QSize is invalid, which leaves the window at its own size.
    if (size.isValid())
        window->resize(size);
    window->show();
    // On failure QVERIFY returns from here before table is set, so the caller's pointer keeps its
    // old value.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    table = control<QTableView>(window.get(), "results_view");
    // The tester is parented to the table and dies with it; meanwhile it checks every change the
    // model reports and fails the test on an inconsistency.
    new QAbstractItemModelTester(
        table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, table);
}

void pick_category(QWidget *window, const QString &category)
{
    auto *combo = control<QComboBox>(window, "category_combo");
    const int choice = combo->findText(category);
    QVERIFY(choice >= 0);
    // Home goes to the first item, then one Down per step: a category at index 2 takes Home and
    // two Downs, as a user's keys would.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < choice; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), category);
}

void type_and_search(QWidget *window, const QString &query, const QString &category)
{
    auto *entry = control<QLineEdit>(window, "search_entry");
    QTest::mouseClick(entry, Qt::LeftButton);
    // Select all, then delete, so no earlier query is left in front of the new one.
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Delete);
    // Each code point goes as one key event carrying its text, so a character outside the basic
    // plane is never split into two surrogate halves.
    for (const char32_t c : query.toStdU32String())
        QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    pick_category(window, category);
    QTest::mouseClick(control<QPushButton>(window, "search_btn"), Qt::LeftButton);
    // Posted events from the click run before the caller inspects the results.
    QCoreApplication::processEvents();
}

} // namespace test_support
