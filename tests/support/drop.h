#pragma once
// A file manager's drag onto a window, sent to its system window as the
// platform sends it: the pointer enters and moves at one place, then the
// button is let go there. What the window answered at each step comes back.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace drop {

struct Answer {
    bool entered = false; // the pointer shows that a drop would be taken
    bool moved = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction; // what the source is asked to do with its files
};

// Drags `urls` to `at` (window pixels) and drops them; then lets the window
// act on the drop, which it does once the drop has ended.
inline Answer urls(QWidget* window, const QList<QUrl>& urls, QPoint at,
                   Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMimeData data;
    data.setUrls(urls);
    QWindow* handle = window->windowHandle();
    Answer answer;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(handle, &enter);
    answer.entered = enter.isAccepted();
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(handle, &move);
    answer.moved = move.isAccepted();
    // The platform lets go over a window only where the last move was taken.
    if (answer.moved) {
        QDropEvent dropped(at, offered, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(handle, &dropped);
        answer.dropped = dropped.isAccepted();
        answer.action = dropped.dropAction();
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
    }
    QCoreApplication::sendPostedEvents();
    return answer;
}

inline Answer file(QWidget* window, const QString& path, QPoint at) {
    return urls(window, {QUrl::fromLocalFile(path)}, at);
}

} // namespace drop
