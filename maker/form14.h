#pragma once
// Form14: the game being made as the launcher's board will show it, its
// field alone: the field's colour, the hole picture at the five places and
// the mole in one of them, drawn by the launcher's own board. It shows what
// the wizard's fields hold whenever they change, and the author can drag a
// hole to another place within the field.
#include "ui/board.h"
#include "ui/picture.h"
#include "ui/widgets.h"

#include <QPoint>
#include <array>

namespace maker {

class Form14 : public QWidget {
    Q_OBJECT
public:
    explicit Form14(QWidget* parent = nullptr);

    QWidget* pBox = nullptr;
    std::array<ui::ImageBox*, 5> mogu{};
    ui::ImageBox* m = nullptr; // holds the mole picture, outside the client area

    // Shows a game: its colours and places as the launcher's load gives them
    // to a board that had no game before, its mole and hole pictures.
    void showGame(const mogu::GameEntries& entries, const ui::Picture& mole, const ui::Picture& hole);

    // The hole the mole stands in: the one the pointer last came over or
    // dragged, the first at first.
    int moleHole() const { return moleHole_; }
    void showMoleIn(int hole);

signals:
    // Hole `index` (0 … 4) was dragged to a new left and top inside pBox.
    void holeMoved(int index, QPoint place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPictures();

    ui::Board board_;
    ui::Picture hole_;
    int moleHole_ = 0;
    int dragged_ = -1; // the hole under the held button, or -1
    QPoint grab_;      // where in that hole the button went down
    QPoint start_;     // where that hole stood then
};

} // namespace maker
