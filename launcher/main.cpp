#include "launcher/form1.h"
#include "ui/commandline.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    const ui::ProgramInfo program{
        .name = QStringLiteral("ピョコラ"),
        .summary = QStringLiteral("もぐらたたきのゲームです。ゲームファイルを指定すると、そのゲームを開いて始まります。"),
        .takesGameFile = true,
    };
    if (const std::optional<int> status = ui::printHelpOrVersion(argc, argv, program))
        return *status;

    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    // Read before the board makes the launcher's folder the working folder: a
    // relative game name counts from the folder the shell was in.
    const ui::CommandLine commandLine = ui::readCommandLine(QCoreApplication::arguments(), program);
    if (commandLine.exitStatus)
        return ui::printAndEnd(commandLine);

    ui::QtServices services;
    // Games the maker saved in the documents folder are one click away.
    services.files.places << ui::userGamesFolder();
    launcher::Form1 board(services.services());
    board.bestScoreFolder = ui::userDataFolder();
    board.show();

    // A game named by the desktop (%f) or the shell opens at once; the load
    // runs inside the event loop so that a rejected file can still end the
    // program.
    if (const QString path = commandLine.gameFile; !path.isEmpty())
        QTimer::singleShot(0, &board, [&board, path] { board.openGameFile(path); });
    return app.exec();
}
