#include "ui/board.h"

#include "ui/gamefile.h"

#include <QPalette>
#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The displays below the field; p overlaps t's right edge by three pixels,
// and t's digits end before it.
constexpr QRect kTime(0, 112, 91, 31);
constexpr QRect kScore(88, 112, 97, 31);
constexpr int kTimeOverlap = kTime.right() + 1 - kScore.left();
constexpr double kDisplayPoints = 20.25;

QColor boardDefault(mogu::BoardPart part) { return colourFromValue(mogu::defaultColour(part)); }

QLabel* makeDisplay(QWidget* parent, const QString& name) {
    QLabel* label = makeLabel(parent, name, QString(), 0, 0, 1, 1);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackColour(label, boardDefault(mogu::BoardPart::DisplayBack));
    return label;
}

QRect scaled(const QRect& rect, int scale) { return {rect.topLeft() * scale, rect.size() * scale}; }

} // namespace

Board::Board(QWidget* window, Parts parts) : window_(window) {
    field_ = new QWidget(window);
    field_->setObjectName(QStringLiteral("pBox"));
    for (int i = 0; i < kHoles; ++i) {
        auto* hole = new ImageBox(field_);
        hole->setObjectName(QStringLiteral("mogu%1").arg(i));
        holes_[std::size_t(i)] = hole;
    }
    if (parts == Parts::FieldAndDisplays) {
        time_ = makeDisplay(window, QStringLiteral("t"));
        score_ = makeDisplay(window, QStringLiteral("p"));
        // The score is drawn in the desktop's title-bar text colour until a game sets the ink.
        setTextColour(score_, window->palette().color(QPalette::HighlightedText));
    }
    reset();
    layOut();
}

void Board::setColour(mogu::BoardPart part, const QColor& colour) {
    switch (part) {
    case mogu::BoardPart::Window:
        setBackColour(window_, colour);
        return;
    case mogu::BoardPart::Field:
        setBackColour(field_, colour);
        return;
    case mogu::BoardPart::DisplayBack:
    case mogu::BoardPart::DisplayInk:
        for (QLabel* display : {time_, score_}) {
            if (display && part == mogu::BoardPart::DisplayBack)
                setBackColour(display, colour);
            else if (display)
                setTextColour(display, colour);
        }
        return;
    }
}

void Board::setPlace(int index, QPoint place) {
    places_[std::size_t(index)] = place;
    hole(index)->move(place * scale_);
}

void Board::dress(const Entries& entries) {
    using mogu::BoardPart;
    for (const auto& [part, key] : {std::pair{BoardPart::Window, mogu::KnownKey("wcolor")},
                                    std::pair{BoardPart::Field, mogu::KnownKey("mcolor")},
                                    std::pair{BoardPart::DisplayBack, mogu::KnownKey("backcolor")},
                                    std::pair{BoardPart::DisplayInk, mogu::KnownKey("fontcolor")}}) {
        if (const std::optional<std::uint32_t> value = colourFromCode(entries(*key)))
            setColour(part, colourFromValue(*value));
    }
    // Left and top are placed one by one: a hole keeps what its other entry cannot give.
    for (int i = 0; i < kHoles; ++i) {
        const mogu::HoleKeys& keys = mogu::kHoleKeys[std::size_t(i)];
        if (const std::optional<int> left = holePixel(entries(*keys.x)))
            setPlace(i, {*left, place(i).y()});
        if (const std::optional<int> top = holePixel(entries(*keys.y)))
            setPlace(i, {place(i).x(), *top});
    }
}

void Board::reset() {
    for (const mogu::BoardPart part : {mogu::BoardPart::Window, mogu::BoardPart::Field, mogu::BoardPart::DisplayBack})
        setColour(part, boardDefault(part));
    // Only the time starts in the board's ink; the score's is the desktop's.
    if (time_)
        setTextColour(time_, boardDefault(mogu::BoardPart::DisplayInk));
    for (int i = 0; i < kHoles; ++i)
        setPlace(i, {mogu::kHolePlaces[std::size_t(i)].x, mogu::kHolePlaces[std::size_t(i)].y});
}

void Board::setScale(int scale) {
    scale_ = std::clamp(scale, 1, 3);
    layOut();
}

void Board::layOut() {
    field_->setGeometry(0, 0, mogu::kFieldWidth * scale_, mogu::kFieldHeight * scale_);
    for (int i = 0; i < kHoles; ++i) {
        ImageBox* box = hole(i);
        box->setGeometry(QRect(place(i) * scale_, QSize(mogu::kHoleSize, mogu::kHoleSize) * scale_));
        box->setScale(scale_);
    }
    for (const auto& [display, rect] : {std::pair{time_, kTime}, std::pair{score_, kScore}}) {
        if (!display)
            continue;
        display->setGeometry(scaled(rect, scale_));
        display->setLineWidth(scale_);
        display->setFont(designFont(kDisplayPoints * scale_, true));
    }
    if (time_)
        time_->setContentsMargins(0, 0, kTimeOverlap * scale_, 0);
}

} // namespace ui
