#include "launcher/form1.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    ui::QtServices services;
    launcher::Form1 board(services.services());
    board.show();
    return app.exec();
}
