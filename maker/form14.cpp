/*
 * Draws the game on a launcher board and lets the mouse rearrange it. The constructor makes the
 * form the event filter of each hole, so the eventFilter() sees a hole's events first. A left
 * press starts a drag, moves place the hole, and the release ends the drag and reports a changed
 * place. `dragged_` ties these steps together, while `moleHole_` outlives showGame(), so the mole
 * keeps its hole.
 */
#include "maker/form14.h"

#include "maker/pages.h"

#include <QMouseEvent>
#include <algorithm>

namespace maker {

Form14::Form14(QWidget* parent) : QWidget(parent), board_(this, ui::Board::Parts::Field) {
    setObjectName(QStringLiteral("Form14"));
    ui::setupWindow(this, {QStringLiteral("ポコリン"), 363, 146, mogu::kFieldWidth, mogu::kFieldHeight,
                           ui::Border::FixedSingle, false});
    setWindowIcon(makerIcon());

    pBox = board_.field();
    m = new ui::ImageBox(this);
    m->setObjectName(QStringLiteral("m"));
    m->setGeometry(208, 56, 32, 32);
    for (int i = 0; i < ui::Board::kHoles; ++i) {
        ui::ImageBox* hole = board_.hole(i);
        hole->setCursor(Qt::OpenHandCursor);
        hole->installEventFilter(this);
        mogu[std::size_t(i)] = hole;
    }
}

void Form14::showGame(const mogu::GameEntries& entries, const ui::Picture& mole, const ui::Picture& hole) {
    board_.reset();
    board_.dress(entries);
    m->setPicture(mole);
    hole_ = hole;
    showPictures();
}

void Form14::showMoleIn(int hole) {
    if (hole < 0 || hole >= ui::Board::kHoles || hole == moleHole_)
        return;
    moleHole_ = hole;
    showPictures();
}

void Form14::showPictures() {
    for (int i = 0; i < ui::Board::kHoles; ++i)
        mogu[std::size_t(i)]->setPicture(i == moleHole_ ? m->picture() : hole_);
}

bool Form14::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(mogu.begin(), mogu.end(), watched);
    const QEvent::Type type = event->type();
    if (found == mogu.end())
        return QWidget::eventFilter(watched, event);
    const int index = int(found - mogu.begin());
    // During a drag, passing over another hole leaves the mole where it is.
    if (type == QEvent::Enter && dragged_ < 0) {
        showMoleIn(index);
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    ui::ImageBox* hole = *found;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || dragged_ >= 0)
            return false;
        dragged_ = index;
        grab_ = at;
        start_ = board_.place(index);
        showMoleIn(index);
        hole->raise();
        hole->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    // Moves count only for the hole that took the press.
    if (dragged_ != index)
        return false;
    // The grabbed point follows the pointer; the hole stays wholly inside the field.
    const QPoint wanted = board_.toLayout(hole->mapToParent(at) - grab_);
    // Grabbed at (5, 4) with the pointer at (60, 40) in the parent, the hole's corner is wanted at
    // (55, 36), before conversion to layout units and clamping.
    board_.setPlace(index, {std::clamp(wanted.x(), 0, mogu::kFieldWidth - mogu::kHoleSize),
                            std::clamp(wanted.y(), 0, mogu::kFieldHeight - mogu::kHoleSize)});
    // The release has already placed the hole above, so its last position counts. A click that
    // moved nothing emits no signal.
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        dragged_ = -1;
        hole->setCursor(Qt::OpenHandCursor);
        if (board_.place(index) != start_)
            emit holeMoved(index, board_.place(index));
    }
    return true;
}

} // namespace maker
