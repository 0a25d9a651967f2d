#include "ui/filedrop.h"

#include "ui/gamefile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QWidget>
#include <string>

namespace ui {

namespace {

// The first URI of a URI list: lines end in CRLF (or LF), "#" starts a comment.
QByteArray firstUri(const QByteArray& list) {
    for (const QByteArray& line : list.split('\n')) {
        const QByteArray uri = line.trimmed();
        if (!uri.isEmpty() && !uri.startsWith('#'))
            return uri;
    }
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of the path a file URI names on this machine ("file:///p",
// "file://localhost/p", "file://HOST/p" with this machine's name, "file:/p"),
// its escapes decoded to the bytes they stand for. Nothing for another scheme
// or host, a broken escape, or an escaped NUL, which would end the name early.
std::optional<std::string> localPath(const QByteArray& uri) {
    static const QByteArray scheme = "file:";
    if (!uri.left(scheme.size()).toLower().startsWith(scheme))
        return std::nullopt;
    QByteArray rest = uri.mid(scheme.size());
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0)
            return std::nullopt;
        const QByteArray host = rest.mid(2, slash - 2).toLower();
        if (!host.isEmpty() && host != "localhost" && host != QSysInfo::machineHostName().toLower().toUtf8())
            return std::nullopt;
        rest = rest.mid(slash);
    }
    if (!rest.startsWith('/'))
        return std::nullopt;
    std::string path;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '?' || c == '#')
            break;
        if (c == '%') {
            const int high = i + 2 < rest.size() ? hexDigit(rest[i + 1]) : -1;
            const int low = high >= 0 ? hexDigit(rest[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            c = char(high * 16 + low);
            i += 2;
        }
        if (c == '\0')
            return std::nullopt;
        path += c;
    }
    return path;
}

} // namespace

std::optional<QString> draggedGameFile(const QMimeData* data) {
    // The list's own bytes: Qt's URLs would read a name that is not UTF-8 lossily.
    static const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList))
        return std::nullopt;
    const std::optional<std::string> bytes = localPath(firstUri(data->data(uriList)));
    if (!bytes)
        return std::nullopt;
    const QString path = pathFromBytes(*bytes);
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QStringView suffix = dot < 0 ? QStringView() : QStringView(name).mid(dot + 1);
    for (const char* known : {"mogu", "ini"}) {
        if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return path;
    }
    // A game's page opens as its game.
    if (isPageName(path))
        return path;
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
