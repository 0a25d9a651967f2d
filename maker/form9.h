#pragma once
// Form9: the maker's about window, its name, version and the program author's
// contact lines.
#include <QDialog>

class QLabel;
class QPushButton;

namespace maker {

class Form9 : public QDialog {
    Q_OBJECT
public:
    explicit Form9(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label1 = nullptr; // the program author's web page
    QLabel* Label2 = nullptr; // the program author's mail address
    QPushButton* cmdOK = nullptr;
};

} // namespace maker
