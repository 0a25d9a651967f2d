#include "maker/wizard.h"
#include "ui/commandline.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    const ui::ProgramInfo program{
        .name = QStringLiteral("ポコリン"),
        .summary = QStringLiteral("ピョコラで遊ぶもぐらたたきのゲームファイルを作るウィザードです。"),
        .takesGameFile = false,
    };
    if (const std::optional<int> status = ui::printHelpOrVersion(argc, argv, program))
        return *status;

    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    const ui::CommandLine commandLine = ui::readCommandLine(QCoreApplication::arguments(), program);
    if (commandLine.exitStatus)
        return ui::printAndEnd(commandLine);

    ui::QtServices services;
    maker::Wizard wizard(services.services(), ui::programFile());
    wizard.start();
    return app.exec();
}
