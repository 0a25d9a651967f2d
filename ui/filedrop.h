#pragma once
// Game files dragged from a file manager onto a window: the first item
// dragged, when it is a file of this machine named *.mogu or *.ini, or a
// game's web page (*.html, *.htm), is taken
// by the bytes of its name; anything else is refused, so the pointer shows no
// drop.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace ui {

// The game file a drag carries, by the rule above.
std::optional<QString> draggedGameFile(const QMimeData* data);

class GameFileDrops : public QObject {
    Q_OBJECT
public:
    // Takes game files dropped anywhere on `window` while `taking` says so;
    // its text boxes still take dragged text. Owned by the window.
    GameFileDrops(QWidget* window, std::function<bool()> taking);

signals:
    // Once the drop has ended, so that the file manager is not kept waiting
    // on whatever opening the file shows; not when `taking` has turned false
    // meanwhile.
    void dropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool()> taking_;
};

} // namespace ui
