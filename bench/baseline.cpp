// The start-up baseline: one bare Qt window with the launcher's client size;
// with --japanese it also shows one button with a Japanese text, which costs
// loading a Japanese font.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(269, 148);
    if (QCoreApplication::arguments().contains(QStringLiteral("--japanese")))
        (new QPushButton(QStringLiteral("開く"), &window))->setGeometry(184, 24, 81, 25);
    window.show();
    return app.exec();
}
