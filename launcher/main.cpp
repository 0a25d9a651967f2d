#include "launcher/exportcommand.h"
#include "launcher/form1.h"
#include "settings/messages.h"
#include "ui/platform.h"
#include "ui/qtservices.h"
#include "ui/startup.h"

#include <QTimer>

int main(int argc, char* argv[]) {
    const ui::ProgramInfo program{
        .name = QStringLiteral("ピョコラ"),
        .summary = ui::fromUtf8(mogu::messages::kLauncherSummary),
        .gameFileHelp = ui::fromUtf8(mogu::messages::kLauncherGameFile).split(u'\n'),
        .optionsHelp = launcher::exportOptionHelp(),
    };
    if (const std::optional<int> status = launcher::runExportCommand(argc, argv))
        return *status;
    return ui::runProgram(argc, argv, program, [](ui::QtServices& services, const ui::CommandLine& commandLine) {
        // Games the maker saved in the documents folder, and the documents
        // folder itself, are one click away.
        for (const QString& place : {ui::userGamesFolder(), ui::userDocumentsFolder()}) {
            if (!place.isEmpty())
                services.files.places << place;
        }
        auto board = std::make_unique<launcher::Form1>(services.services());
        board->bestScoreFolder = ui::userDataFolder();
        board->setPreferencesFolder(ui::userDataFolder());
        board->show();
        // A game named by the desktop (%f) or the shell opens at once; the load
        // runs inside the event loop so that a rejected file can still end the
        // program.
        if (const QString path = commandLine.gameFile; !path.isEmpty())
            QTimer::singleShot(0, board.get(), [form = board.get(), path] { form->openGameFile(path); });
        return board;
    });
}
