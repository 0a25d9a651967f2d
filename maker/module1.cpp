#include "maker/module1.h"

#include "settings/messages.h"
#include "ui/platform.h"

#include <utility>

namespace maker {

namespace {

// A folder of the system's installed software: /usr (/usr/local too), /opt,
// and the folders a merged /usr links into it. A kit there was installed,
// and its folder is no place for a game, even to a user who may write there.
bool isSystemFolder(const QString& folder) {
    const QString path = ui::absolutePath(folder) + QLatin1Char('/');
    for (const char* prefix : {"/usr/", "/opt/", "/bin/", "/sbin/", "/lib/", "/lib32/", "/lib64/", "/libx32/"}) {
        if (path.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

Module1::Module1(QString programFile) : programFile_(std::move(programFile)) {}

Module1::Output Module1::output() const {
    if (!opened_.isEmpty())
        return {opened_, Place::Opened};
    const QString beside = ui::makerOutputPath(programFile_);
    // Only an installed kit, or a folder that is there and refuses new files,
    // sends the file elsewhere; a missing folder, or a file in its place,
    // gets the write's own error.
    const QString folder = ui::folderOf(beside);
    if (!isSystemFolder(folder) && (!ui::isFolder(folder) || ui::canCreateFilesIn(folder)))
        return {beside, Place::BesideProgram};
    // Without a home there is no documents folder either, and no place to save.
    const QString games = ui::userGamesFolder();
    return {games.isEmpty() ? QString() : ui::joinPath(games, ui::fileNameOf(beside)), Place::UserGames};
}

ui::SaveResult Module1::sPut_ini(const QString& section, const QString& key, const QString& value) {
    return batch_->put(section, key, value);
}

ui::SaveResult Module1::beginFile(const Output& output) {
    if (output.path.isEmpty()) {
        const QString name = ui::displayPath(ui::fileNameOf(ui::makerOutputPath(programFile_)));
        return {mogu::WriteStatus::IoError,
                ui::fromUtf8(mogu::messages::kNotCreated).arg(name, ui::fromUtf8(mogu::messages::kNowhereToSave))};
    }
    batch_.emplace(output.path);
    ui::SaveResult begun = batch_->begin(output.place == Place::UserGames);
    if (!begun)
        batch_.reset();
    return begun;
}

ui::SaveResult Module1::finishFile() {
    ui::SaveResult finished = batch_->commit();
    batch_.reset();
    return finished;
}

void Module1::abandonFile() { batch_.reset(); }

} // namespace maker
