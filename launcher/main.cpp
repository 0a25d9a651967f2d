#include "launcher/form1.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    ui::QtServices services;
    launcher::Form1 board(services.services());
    board.show();

    // A game file given by the desktop (%f) opens at once; the load runs inside
    // the event loop so that a rejected file can still end the program.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = arguments.at(1);
        QTimer::singleShot(0, &board, [&board, path] { board.openGameFile(path); });
    }
    return app.exec();
}
