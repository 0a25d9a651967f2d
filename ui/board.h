#pragma once
// The board a game is played on, built and drawn by this one piece for the
// launcher's window and for the maker's preview of it: the mole field in its
// colour, the five holes at the game's places showing their pictures (by the
// holes' rule, ui::drawShownPicture), the time and score displays in their
// colours, and the window's back colour around them; all of it at a whole
// scale of the layout's 96-dpi pixels, crisp.
#include "rules/board.h"
#include "settings/keys.h"
#include "ui/widgets.h"

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <array>
#include <functional>

namespace ui {

class Board {
public:
    static constexpr int kHoles = int(mogu::kHolePlaces.size());

    // The launcher shows the whole board; the maker's preview its field alone.
    enum class Parts { Field, FieldAndDisplays };

    // Builds the board's controls into `window` under the design's object
    // names (pBox holding mogu0 … mogu4; t and p), at the layout's places
    // with the board's own colours and holes that show nothing.
    Board(QWidget* window, Parts parts);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    QWidget* field() const { return field_; }
    ImageBox* hole(int index) const { return holes_[std::size_t(index)]; }
    // The time and score displays; nullptr on a board of the field alone.
    QLabel* time() const { return time_; }
    QLabel* score() const { return score_; }

    // A part's colour: the window's back, the field's, or both displays' back
    // or ink.
    void setColour(mogu::BoardPart part, const QColor& colour);

    // Where a hole stands in the field, in the layout's pixels.
    QPoint place(int index) const { return places_[std::size_t(index)]; }
    void setPlace(int index, QPoint place);

    // A game's entry by its key, as a game file or the maker's fields give it.
    using Entries = std::function<QString(const mogu::KeySpec& key)>;
    // Dresses the board with a game's entries as the launcher's load does:
    // each part whose code is one of the 14 takes its colour, each hole's left
    // and top move where its entry is a coordinate; anything else leaves what
    // the board showed before.
    void dress(const Entries& entries);
    // The board's own colours and the holes at the layout's places, as before any game.
    void reset();

    int scale() const { return scale_; }
    // Everything `scale` (1 to 3) times the layout: places, sizes, fonts and pictures.
    void setScale(int scale);
    // A point of the field at the scale, in the layout's pixels.
    QPoint toLayout(QPoint fieldPoint) const { return fieldPoint / scale_; }

private:
    void layOut();

    QWidget* window_;
    QWidget* field_ = nullptr;
    std::array<ImageBox*, kHoles> holes_{};
    std::array<QPoint, kHoles> places_{};
    QLabel* time_ = nullptr;
    QLabel* score_ = nullptr;
    int scale_ = 1;
};

} // namespace ui
