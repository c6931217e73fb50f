// SPDX-FileCopyrightText: 2026 The ithkuil-lookup developers
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/startup.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace test_support {

// The program's start without the window built meanwhile: ui::start_loading and ui::finish_loading, one
// after the other.
ui::start_result load_at_start(const std::filesystem::path &folder);

// What a person saw in one modal box before closing it.
struct box_record
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype button_count = 0;
    bool owned_by_a_window = false;
    qsizetype other_windows = 0; ///< visible top-level widgets besides the box, while it showed
};

// While it lives, closes every modal message box as soon as it shows, by clicking its button, and
// records it. A box shows from inside exec(), whose nested event loop runs the polling timer; a box
// nobody expected is closed too, so the test fails on its assertions instead of hanging.
class box_catcher : public QObject
{
    Q_OBJECT

public:
    box_catcher();

    std::vector<box_record> boxes;

private:
    void close_open_box();
    QTimer poll;
};

// The end of every window test, once its main window is gone: fails when a window outlived it or a box
// showed that the test did not expect (each one is named in a warning). Ends the catcher.
void verify_nothing_left(std::unique_ptr<box_catcher> &catcher);

// A double-click as the window system delivers it: press, release, double-click, release. (QTest's
// mouseDClick alone sends only the double-click event, without the first click.)
void double_click(QWidget *widget, QPoint position);

// The child of `window` with this object name; the test program stops when there is none, since every
// later step would fail on a null pointer.
template <typename T> T *control(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// The "Entry Details" windows on the screen, in the order the application lists its windows.
QList<QWidget *> details_windows();

// Collects what is written to std::cerr while it lives.
class cerr_capture
{
public:
    cerr_capture()
        : old(std::cerr.rdbuf(text.rdbuf()))
    {
    }

    ~cerr_capture() { std::cerr.rdbuf(old); }

    cerr_capture(const cerr_capture &) = delete;
    cerr_capture &operator=(const cerr_capture &) = delete;

    QString str() const { return QString::fromStdString(text.str()); }

private:
    std::ostringstream text;
    std::streambuf *old;
};

} // namespace test_support
