#include "ui/filedrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace ui {

std::optional<QString> draggedGameFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    const QString suffix = QFileInfo(path).suffix();
    for (const char* known : {"mogu", "ini"}) {
        if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return path;
    }
    return std::nullopt;
}

namespace {

// Opening reads the file where it lies: a copy or a link, never a move, which
// a file manager would follow by deleting the file.
std::optional<Qt::DropAction> openingAction(Qt::DropActions possible) {
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return std::nullopt;
}

} // namespace

GameFileDrops::GameFileDrops(QWidget* window, std::function<bool()> taking)
    : QObject(window), window_(window), taking_(std::move(taking)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Controls that take drags of their own (text boxes) hear a game file first.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

bool GameFileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // QDragEnterEvent and QDragMoveEvent are drop events too.
    auto* drag = static_cast<QDropEvent*>(event);
    const std::optional<QString> path = draggedGameFile(drag->mimeData());
    const std::optional<Qt::DropAction> action = openingAction(drag->possibleActions());
    if (!path || !action || !taking_()) {
        // Whatever else is dragged over the window itself is refused; a text
        // box decides on its own.
        if (watched != window_)
            return false;
        drag->ignore();
        return true;
    }
    drag->setDropAction(*action);
    drag->accept();
    if (type == QEvent::Drop) {
        QMetaObject::invokeMethod(
            this,
            [this, file = *path] {
                if (taking_())
                    emit dropped(file);
            },
            Qt::QueuedConnection);
    }
    return true;
}

} // namespace ui
