#pragma once
// The launcher's about window: the program's name, version and contact lines,
// and a lower strip that unfolds to show the loaded game's author and home page.
#include <QDialog>

class QLabel;
class QPushButton;

namespace launcher {

class Form2 : public QDialog {
    Q_OBJECT
public:
    // `sakusyaText` and `httpText` are the loaded game's author and home page.
    Form2(const QString& sakusyaText, const QString& httpText, QWidget* parent = nullptr);

    static constexpr int kFoldedOuterHeight = 166;
    static constexpr int kUnfoldedOuterHeight = 236;

    QWidget* Shape1 = nullptr;
    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label1 = nullptr; // the program author's web page
    QLabel* Label2 = nullptr; // the program author's mail address
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr; // iniファイル作者
    QLabel* sakusya = nullptr;
    QLabel* http = nullptr;

    bool bExpanded = false;

    void toggleStrip(); // iniファイル作者

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace launcher
