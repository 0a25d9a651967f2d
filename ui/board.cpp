/*
 * Keeps the board's look in unscaled pixels beside a whole scale, and multiplies the two whenever
 * a widget is placed. dress() and reset() settle a new look and hand it to show(), which stores
 * it, colours the widgets and moves the holes. setScale() goes through layOut(), which also sets
 * sizes, fonts and line widths. Displays that were not built are skipped throughout.
 */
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
// QRect::right() is the last column inside, 90 here, hence the + 1: 90 + 1 - 88 = 3.
constexpr int kTimeOverlap = kTime.right() + 1 - kScore.left();
constexpr double kDisplayPoints = 20.25;

QLabel* makeDisplay(QWidget* parent, const QString& name) {
    QLabel* label = makeLabel(parent, name, QString(), 0, 0, 1, 1);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
    }
    // Both calls use the holes and displays, so they follow the building; layOut() adds the sizes
    // that show() leaves alone.
    reset();
    layOut();
}

QPoint Board::place(int index) const {
    const mogu::HolePlace at = look_.places[std::size_t(index)];
    return {at.x, at.y};
}

void Board::setPlace(int index, QPoint place) {
    look_.places[std::size_t(index)] = {place.x(), place.y()};
    hole(index)->move(place * scale_);
}

void Board::dress(const mogu::GameEntries& entries) {
    // Once a game has given a readable font colour, this stays true until reset(), even if the
    // next game's is bad. It is settled before show(), which reads it.
    scoreInked_ = scoreInked_ || mogu::colourFromCode(entries["fontcolor"]).has_value();
    show(mogu::dressedBoard(look_, entries));
}

void Board::reset() {
    scoreInked_ = false;
    // While scoreInked_ is false show() skips the score's ink, so an earlier game's ink has to be
    // replaced here.
    if (score_)
        setTextColour(score_, window_->palette().color(QPalette::HighlightedText));
    show(mogu::kBoardBeforeAnyGame);
}

void Board::show(const mogu::BoardLook& look) {
    // Stored first, because place() below reads look_.
    look_ = look;
    const auto colour = [&](mogu::BoardPart part) { return colourFromValue(look.colour(part)); };
    setBackColour(window_, colour(mogu::BoardPart::Window));
    setBackColour(field_, colour(mogu::BoardPart::Field));
    for (QLabel* display : {time_, score_}) {
        if (!display)
            continue;
        setBackColour(display, colour(mogu::BoardPart::DisplayBack));
        if (display == time_ || scoreInked_)
            setTextColour(display, colour(mogu::BoardPart::DisplayInk));
    }
    for (int i = 0; i < kHoles; ++i)
        hole(i)->move(place(i) * scale_);
}

void Board::setScale(int scale) {
    // 0 becomes 1 and 5 becomes 3; toLayout() divides by scale_, so it must never be zero.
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
