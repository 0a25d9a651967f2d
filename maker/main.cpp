#include "maker/wizard.h"
#include "settings/messages.h"
#include "ui/platform.h"
#include "ui/qtservices.h"
#include "ui/startup.h"

int main(int argc, char* argv[]) {
    const ui::ProgramInfo program{
        .name = QStringLiteral("ポコリン"),
        .summary = ui::fromUtf8(mogu::messages::kMakerSummary),
        .gameFileHelp = ui::fromUtf8(mogu::messages::kMakerGameFile).split(u'\n'),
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
