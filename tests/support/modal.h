#pragma once
// Looks at a modal window from inside the event loop that shows it: the look is
// queued before the click that opens the window and runs as soon as that loop
// does, so a test neither waits on the window nor shows it another way.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace modal {

// The visible top-level window of type W, or nullptr.
template <class W>
W* openWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<W*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// When the event loop next runs, gives the open window of type W to `look` and
// closes it afterwards, also when a failed check left `look` early, so the
// modal show always returns. Nothing runs once `context` is gone.
template <class W>
void lookThenClose(QObject* context, std::function<void(W&)> look) {
    QTimer::singleShot(0, context, [look = std::move(look)] {
        if (W* window = openWindow<W>()) {
            look(*window);
            window->close();
        }
    });
}

} // namespace modal
