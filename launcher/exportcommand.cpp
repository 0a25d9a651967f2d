#include "launcher/exportcommand.h"

#include "settings/messages.h"
#include "ui/gamefile.h"
#include "ui/platform.h"
#include "web/webpage.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace launcher {

namespace {

int refuse(const QString& command, const QString& reason) {
    std::fputs(QStringLiteral("%1: %2\n").arg(command, reason).toUtf8().constData(), stderr);
    return 1;
}

// A name from the command line, counted from the shell's folder.
QString absolute(const char* name) { return ui::absolutePath(ui::pathFromBytes(name)); }

} // namespace

QString exportOptionHelp() { return ui::fromUtf8(mogu::messages::kExportHelp); }

std::optional<int> runExportCommand(int argc, char* argv[]) {
    if (argc < 2 || std::strcmp(argv[1], kExportOption) != 0)
        return std::nullopt;
    const QString command = ui::displayPath(ui::fileNameOf(ui::pathFromBytes(argv[0])));
    // "--" lets the game's name start with "-".
    const int first = argc > 2 && std::strcmp(argv[2], "--") == 0 ? 3 : 2;
    const int names = argc - first;
    if (names < 1 || names > 2 || std::any_of(argv + first, argv + argc, [](const char* name) { return !*name; }))
        return refuse(command, ui::fromUtf8(mogu::messages::kExportUsage).arg(command));

    // The kit's folder and Qt's picture formats, without a display.
    QCoreApplication application(argc, argv);
    const QString game = absolute(argv[first]);
    const QString page = names == 2 ? absolute(argv[first + 1]) : web::defaultPagePath(game);
    // The names in the game count from its folder, as when it is opened on the board.
    ui::setWorkingFolder(ui::folderOf(game));
    const web::ExportResult result = web::exportPage(game, page, ui::programFolder());
    if (!result.written) {
        return refuse(command, result.isGame ? result.message
                                             : ui::displayPath(game) + QStringLiteral(": ") + result.message);
    }
    std::printf("%s\n", ui::pathBytes(page).c_str());
    return 0;
}

} // namespace launcher
