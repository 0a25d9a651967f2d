#pragma once
// Form9: the maker's about window, its name, version and the program author's
// contact lines.
#include "ui/about.h"

namespace maker {

class Form9 : public ui::AboutWindow {
    Q_OBJECT
public:
    explicit Form9(QWidget* parent = nullptr);
};

} // namespace maker
