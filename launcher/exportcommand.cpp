#include "launcher/exportcommand.h"

#include "settings/messages.h"
#include "ui/gamefile.h"
#include "ui/platform.h"
#include "web/webpage.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace launcher {

namespace {

void printLine(const QString& line, std::FILE* stream) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

int refuse(const QString& command, const QString& reason) {
    printLine(QStringLiteral("%1: %2").arg(command, reason), stderr);
    return 1;
}

// A name from the command line, counted from the shell's folder; a "/" at
// its end stays, so that the export can refuse a name of a folder.
QString absolute(std::string_view name) {
    QString path = ui::absolutePath(ui::pathFromBytes(name));
    if (name.ends_with('/') && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

QString exportOptionHelp() { return ui::fromUtf8(mogu::messages::kExportHelp); }

std::optional<int> runExportCommand(int argc, char* argv[]) {
    if (argc < 2)
        return std::nullopt;
    const std::string_view option = argv[1];
    const std::string withValue = std::string(kExportOption) + "=";
    if (option != kExportOption && !option.starts_with(withValue))
        return std::nullopt;
    const QString command = ui::displayPath(ui::fileNameOf(ui::pathFromBytes(argv[0])));
    // The game's name follows the option, after "=" or as the next argument;
    // "--" before it lets it start with "-".
    std::vector<std::string_view> names;
    int next = 2;
    if (option.starts_with(withValue)) {
        names.push_back(option.substr(withValue.size()));
    } else if (argc > 2 && std::strcmp(argv[2], "--") == 0) {
        next = 3;
    }
    names.insert(names.end(), argv + next, argv + argc);
    const auto empty = [](std::string_view name) { return name.empty(); };
    if (names.empty() || names.size() > 2 || std::any_of(names.begin(), names.end(), empty))
        return refuse(command, ui::fromUtf8(mogu::messages::kExportUsage).arg(command));

    // The kit's folder and Qt's picture formats, without a display.
    QCoreApplication application(argc, argv);
    const QString game = absolute(names[0]);
    const QString page = names.size() == 2 ? absolute(names[1]) : web::defaultPagePath(game);
    // The names in the game count from its folder, as when it is opened on the board.
    ui::setWorkingFolder(ui::folderOf(game));
    const web::ExportResult result = web::exportPage(game, page, ui::programFolder());
    if (!result.written) {
        return refuse(command, result.isGame ? result.message
                                             : ui::displayPath(game) + QStringLiteral(": ") + result.message);
    }
    std::printf("%s\n", ui::pathBytes(page).c_str());
    std::fflush(stdout);
    for (const QString& note : result.notes)
        printLine(QStringLiteral("%1: %2").arg(command, note), stderr);
    return 0;
}

} // namespace launcher
