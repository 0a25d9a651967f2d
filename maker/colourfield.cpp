/*
 * Shows beside a colour code, inside its line edit, the colour it gives, and marks a code that is
 * not shown with red text and a tip. Each text change runs showCode, which sets swatch, text
 * colour and tip, then showBalloon, which reads the tip back from the field, so the tip has to be
 * set first. The event filter runs showBalloon again when focus, position or visibility changes.
 */
#include "maker/colourfield.h"

#include "settings/messages.h"
#include "ui/gamefile.h"
#include "ui/widgets.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace maker {

namespace {

// The swatch's side, and the gap between the field's text and it.
constexpr int kSwatch = 10, kGap = 2;
// A code the launcher does not show.
const QColor kMarked(204, 0, 0);

class Swatch final : public QWidget {
public:
    using QWidget::QWidget;
    void setColour(const QColor& colour) {
        colour_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), colour_);
        // A frame keeps a colour like the field's own apart from it.
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor colour_;
};

} // namespace

// Keys are matched by address, not by content: an equal copy of a table key gives nothing.
std::optional<mogu::BoardPart> colouredPart(const mogu::KeySpec& key) {
    for (const mogu::ColourEntry& entry : mogu::kColourEntries) {
        if (&*entry.key == &key)
            return entry.part;
    }
    return std::nullopt;
}

// The field is parent to this object, the swatch and the balloon, so they go when it goes.
ColourField::ColourField(QLineEdit* field, mogu::BoardPart part)
    : QObject(field), field_(field), part_(part), swatch_(new Swatch(field)) {
    swatch_->setObjectName(QStringLiteral("swatch"));
    // Clicks on it reach the field, as they would anywhere inside it.
    swatch_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    // Placed once, from the field's size now: 100 wide with a frame of 2 puts the swatch at x =
    // 86, ending 2 short of the frame.
    swatch_->setGeometry(field->width() - frame - kGap - kSwatch, (field->height() - kSwatch) / 2, kSwatch, kSwatch);
    field->setTextMargins(0, 0, kSwatch + kGap, 0);
    field->installEventFilter(this);
    // The balloon is a window of its own and the field gets no Move when its window is dragged, so
    // the window is watched too.
    field->window()->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, &ColourField::showCode);
    // Text already in the field sends no textChanged.
    showCode();
}

void ColourField::showCode() {
    const QString code = field_->text();
    static_cast<Swatch*>(swatch_)->setColour(ui::colourFromValue(mogu::boardColour(part_, ui::toUtf8(code))));
    const bool shown = ui::colourFromCode(code).has_value();
    QPalette palette = field_->palette();
    // The normal colour comes from the window, since the field's own palette may still hold the
    // red.
    palette.setColor(QPalette::Text, shown ? field_->window()->palette().color(QPalette::Text) : kMarked);
    field_->setPalette(palette);
    field_->setToolTip(shown ? QString() : ui::fromUtf8(mogu::messages::kColourNotShown));
    showBalloon();
}

void ColourField::showBalloon() {
    const bool wanted = field_->hasFocus() && !field_->toolTip().isEmpty();
    if (!wanted) {
        if (balloon_)
            balloon_->hide();
        return;
    }
    if (!balloon_) {
        // A tool tip that stays while the field has the focus, and lets every click through.
        balloon_ = new QLabel(field_, Qt::ToolTip | Qt::WindowTransparentForInput);
        balloon_->setObjectName(QStringLiteral("balloon"));
        balloon_->setTextFormat(Qt::PlainText);
        balloon_->setPalette(QToolTip::palette());
        balloon_->setFont(QToolTip::font());
        balloon_->setForegroundRole(QPalette::ToolTipText);
        balloon_->setBackgroundRole(QPalette::ToolTipBase);
        balloon_->setAutoFillBackground(true);
        balloon_->setFrameStyle(QFrame::Box | QFrame::Plain);
        balloon_->setMargin(2);
    }
    balloon_->setText(field_->toolTip());
    balloon_->adjustSize();
    // Below the field, within its screen.
    QPoint at = field_->mapToGlobal(QPoint(0, field_->height() + 1));
    if (const QScreen* screen = field_->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen spanning 0 to 1919, a balloon 200 wide starts at 1720 at most. The max keeps
        // clamp's bounds in order when the balloon is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - balloon_->width())));
    }
    balloon_->move(at);
    balloon_->show();
}

bool ColourField::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == field_)
            emit focused();
        [[fallthrough]];
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Hide:
        showBalloon();
        break;
    // True ends the event here, so Qt opens no second tip.
    case QEvent::ToolTip:
        // The balloon already says it.
        return watched == field_ && balloon_ && balloon_->isVisible();
    default:
        break;
    }
    return false;
}

} // namespace maker
