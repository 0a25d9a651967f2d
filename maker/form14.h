#pragma once
// Form14: where the five holes will sit on the launcher's mole field, built
// from the coordinate texts at the moment the window is made. The author can
// drag a mole to another place within the field.
#include "ui/widgets.h"

#include <QPoint>
#include <QString>
#include <array>

namespace maker {

class Form14 : public QWidget {
    Q_OBJECT
public:
    // `coordinates` holds the texts of x1, y1, x2, y2 … x5, y5.
    explicit Form14(const std::array<QString, 10>& coordinates, QWidget* parent = nullptr);

    QWidget* pBox = nullptr;
    std::array<ui::ImageBox*, 5> mogu{};
    ui::ImageBox* m = nullptr; // holds the built-in mole, outside the client area

signals:
    // Mole `index` (0 … 4) was dragged to a new left and top inside pBox.
    void moleMoved(int index, QPoint place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int dragged_ = -1; // the mole under the held button, or -1
    QPoint grab_;      // where in that mole the button went down
    QPoint start_;     // where that mole stood then
};

} // namespace maker
