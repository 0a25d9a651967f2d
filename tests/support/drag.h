#pragma once
// A left-button drag sent through a window's system window, as the pointer
// does it: the widget under the press takes it and every move until the release.
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace drag {

// Presses at `from` (window pixels), moves halfway and all the way by `by`, releases there.
inline void inWindow(QWidget* window, QPoint from, QPoint by) {
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + by / 2);
    QTest::mouseMove(handle, from + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + by);
}

} // namespace drag
