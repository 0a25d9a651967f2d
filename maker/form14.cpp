#include "maker/form14.h"

#include "assets/builtin.h"
#include "maker/pages.h"
#include "settings/keys.h"
#include "ui/gamefile.h"

#include <QMouseEvent>
#include <algorithm>

namespace maker {

namespace {
// Green at 192 of 255, darker than the launcher's field; none of the 14 colour codes.
constexpr std::uint32_t kFieldGreen = 0x00C000;

// Where the launcher puts a hole for this text: at its pixel, else where it stands (`design`).
int coordinate(const QString& text, int design) { return ui::holePixel(text).value_or(design); }
} // namespace

Form14::Form14(const std::array<QString, 10>& coordinates, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form14"));
    ui::setupWindow(this, {QStringLiteral("ポコリン"), 363, 146, 185, 113, ui::Border::FixedSingle, false});
    setWindowIcon(makerIcon());

    pBox = new QWidget(this);
    pBox->setObjectName(QStringLiteral("pBox"));
    pBox->setGeometry(0, 0, 185, 113);
    ui::setBackColour(pBox, ui::colourFromValue(kFieldGreen));

    m = new ui::ImageBox(this);
    m->setObjectName(QStringLiteral("m"));
    m->setGeometry(208, 56, 32, 32);
    m->setPicture(ui::Picture(mogu::assets::image(mogu::assets::Builtin::Mole)));

    for (std::size_t i = 0; i < mogu.size(); ++i) {
        auto* mole = new ui::ImageBox(pBox);
        mole->setObjectName(QStringLiteral("mogu%1").arg(i));
        const mogu::HolePlace design = mogu::kHolePlaces[i];
        mole->setGeometry(design.x, design.y, 34, 34);
        mole->setPicture(m->picture());
        // Left and top are placed one by one, as the launcher does when it loads the file.
        mole->move(coordinate(coordinates[2 * i], design.x), coordinate(coordinates[2 * i + 1], design.y));
        mole->setCursor(Qt::OpenHandCursor);
        mole->installEventFilter(this);
        mogu[i] = mole;
    }
}

bool Form14::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(mogu.begin(), mogu.end(), watched);
    const QEvent::Type type = event->type();
    if (found == mogu.end() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    ui::ImageBox* mole = *found;
    const int index = int(found - mogu.begin());
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || dragged_ >= 0)
            return false;
        dragged_ = index;
        grab_ = at;
        start_ = mole->pos();
        mole->raise();
        mole->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    if (dragged_ != index)
        return false;
    // The grabbed point follows the pointer; the mole stays wholly inside the field.
    const QPoint wanted = mole->mapToParent(at) - grab_;
    mole->move(std::clamp(wanted.x(), 0, pBox->width() - mole->width()),
               std::clamp(wanted.y(), 0, pBox->height() - mole->height()));
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        dragged_ = -1;
        mole->setCursor(Qt::OpenHandCursor);
        if (mole->pos() != start_)
            emit moleMoved(index, mole->pos());
    }
    return true;
}

} // namespace maker
