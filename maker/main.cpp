#include "maker/wizard.h"
#include "ui/platform.h"
#include "ui/qtservices.h"
#include "ui/startup.h"

int main(int argc, char* argv[]) {
    const ui::ProgramInfo program{
        .name = QStringLiteral("ポコリン"),
        .summary = QStringLiteral("ピョコラで遊ぶもぐらたたきのゲームファイルを作るウィザードです。"),
        .takesGameFile = false,
    };
    return ui::runProgram(argc, argv, program, [](ui::QtServices& services, const ui::CommandLine&) {
        auto wizard = std::make_unique<maker::Wizard>(services.services(), ui::programFile());
        wizard->start();
        return wizard;
    });
}
