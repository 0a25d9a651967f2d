#pragma once
// The about window both programs share: the emblem, the program's name and
// version, a separator, the program author's contact lines and OK. What differs
// between the two programs is an AboutLayout.
#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;

namespace ui {

struct AboutLayout {
    QString objectName;
    QIcon icon;
    int clientHeight = 0; // at first; the window is 277 wide at 156,129
    QString title;
    QPoint titlePlace;
    double titlePoints = 0; // bold
    QPoint versionPlace;
    int lineLeft = 0, lineWidth = 0; // the separator below the title, at y 59
    QString webPage;
    QPoint webPagePlace;
    QPoint mailPlace;
    QRect okGeometry;
    bool okIsCancel = false; // whether Esc closes the window like OK
};

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const AboutLayout& layout, QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label1 = nullptr; // the program author's web page
    QLabel* Label2 = nullptr; // the program author's mail address
    QPushButton* cmdOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool okIsCancel_;
};

} // namespace ui
