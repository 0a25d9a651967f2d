#pragma once
// The launcher's about window: the program's name, version and contact lines,
// and a lower strip that unfolds to show the loaded game's author and home page.
#include "ui/about.h"

namespace launcher {

class Form2 : public ui::AboutWindow {
    Q_OBJECT
public:
    // `sakusyaText` and `httpText` are the loaded game's author and home page.
    Form2(const QString& sakusyaText, const QString& httpText, QWidget* parent = nullptr);

    static constexpr int kFoldedOuterHeight = 166;
    static constexpr int kUnfoldedOuterHeight = 236;

    QWidget* Shape1 = nullptr;
    QPushButton* Command1 = nullptr; // iniファイル作者
    QLabel* sakusya = nullptr;
    QLabel* http = nullptr;

    bool bExpanded = false;

    void toggleStrip(); // iniファイル作者
};

} // namespace launcher
