#include "maker/wizard.h"
#include "ui/platform.h"
#include "ui/qtservices.h"
#include "ui/startup.h"

int main(int argc, char* argv[]) {
    const ui::ProgramInfo program{
        .name = QStringLiteral("ポコリン"),
        .summary = QStringLiteral("ピョコラで遊ぶもぐらたたきのゲームファイルを作るウィザードです。"),
        .gameFileHelp = {QStringLiteral("直すゲームファイル（.mogu または .ini）。ページにはその値が入り、"),
                         QStringLiteral("「ファイルを作成」でそのファイルに書き込みます。"),
                         QStringLiteral("まだないファイルなら、その名前で新しく作ります。")},
    };
    return ui::runProgram(argc, argv, program, [](ui::QtServices& services, const ui::CommandLine& commandLine) {
        auto wizard = std::make_unique<maker::Wizard>(services.services(), ui::programFile());
        wizard->start();
        // A file named by the desktop (%f) or the shell: the welcome page is
        // up first, so that a file that is no game has a page to be told on.
        if (!commandLine.gameFile.isEmpty())
            wizard->openFile(commandLine.gameFile, wizard->page(maker::PageId::Form1));
        return wizard;
    });
}
