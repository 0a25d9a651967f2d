#include "maker/wizard.h"
#include "ui/commandline.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    const ui::CommandLine commandLine = ui::readCommandLine(
        QCoreApplication::arguments(),
        {.name = QStringLiteral("ポコリン"),
         .summary = QStringLiteral("ピョコラで遊ぶもぐらたたきのゲームファイルを作るウィザードです。"),
         .takesGameFile = false});
    if (commandLine.exitStatus)
        return ui::printAndEnd(commandLine);

    ui::QtServices services;
    maker::Wizard wizard(services.services(), ui::programFile());
    wizard.start();
    return app.exec();
}
