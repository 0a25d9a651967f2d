#pragma once
// The board a game is played on, built and drawn by this one piece for the
// launcher's window and for the maker's preview of it: the mole field in its
// colour, the five holes at the game's places showing their pictures (by the
// holes' rule, ui::drawShownPicture), the time and score displays in their
// colours, and the window's back colour around them; all of it at a whole
// scale of the layout's 96-dpi pixels, crisp.
#include "rules/game.h"
#include "settings/keys.h"
#include "ui/widgets.h"

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <array>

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

    // Where a hole stands in the field, in the layout's pixels.
    QPoint place(int index) const;
    void setPlace(int index, QPoint place);

    // Dresses the board with a game's entries as the launcher's load does
    // (mogu::dressedBoard): what a bad entry would set keeps what the board
    // showed before.
    void dress(const mogu::GameEntries& entries);
    // The board's own colours and the holes at the layout's places, as
    // before any game (the score in the desktop's ink).
    void reset();

    int scale() const { return scale_; }
    // Everything `scale` (1 to 3) times the layout: places, sizes, fonts and pictures.
    void setScale(int scale);
    // A point of the field at the scale, in the layout's pixels.
    QPoint toLayout(QPoint fieldPoint) const { return fieldPoint / scale_; }

private:
    void show(const mogu::BoardLook& look);
    void layOut();

    QWidget* window_;
    QWidget* field_ = nullptr;
    std::array<ImageBox*, kHoles> holes_{};
    QLabel* time_ = nullptr;
    QLabel* score_ = nullptr;
    mogu::BoardLook look_ = mogu::kBoardBeforeAnyGame;
    // The score is drawn in the desktop's title-bar text colour until a game
    // gives the displays their ink.
    bool scoreInked_ = false;
    int scale_ = 1;
};

} // namespace ui
