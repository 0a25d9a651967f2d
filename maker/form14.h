#pragma once
// Form14: where the five holes will sit on the launcher's mole field, built
// from the coordinate texts at the moment the window is made.
#include "ui/widgets.h"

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
};

} // namespace maker
