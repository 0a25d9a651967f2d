#include "maker/wizard.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    ui::QtServices services;
    maker::Wizard wizard(services.services(), ui::programFile());
    wizard.start();
    return app.exec();
}
