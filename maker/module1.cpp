#include "maker/module1.h"

#include "settings/keys.h"
#include "ui/platform.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace maker {

namespace {
// Asked of the effective user, who is the one the write runs as.
bool canCreateFilesIn(const QString& folder) {
    return faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}
} // namespace

Module1::Module1(QString programFile) : programFile_(std::move(programFile)) {}

Module1::~Module1() = default;

Module1::Output Module1::output() const {
    const QString beside =
        QFile::decodeName(QByteArray::fromStdString(mogu::makerOutputPath(QFile::encodeName(programFile_).toStdString())));
    // Only a folder that is there and refuses new files sends the file
    // elsewhere; a missing folder, or a file in its place, gets the write's
    // own error.
    const QFileInfo folder(QFileInfo(beside).path());
    if (!folder.isDir() || canCreateFilesIn(folder.filePath()))
        return {beside, true};
    return {ui::userGamesFolder() + QLatin1Char('/') + QFileInfo(beside).fileName(), false};
}

mogu::WriteResult Module1::sPut_ini(const QString& section, const QString& key, const QString& value) const {
    const std::string path = batch_ ? batch_->stagingPath() : QFile::encodeName(output().path).toStdString();
    return mogu::writeProfileString(path, section.toStdString(), key.toStdString(), value.toStdString());
}

mogu::WriteResult Module1::beginFile(const Output& output) {
    if (!output.besideProgram) {
        const QString folder = QFileInfo(output.path).path();
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error)
            return {mogu::WriteStatus::IoError, "cannot create the folder " + folder.toStdString(), {}, error.value()};
    }
    batch_ = std::make_unique<mogu::ProfileBatch>(QFile::encodeName(output.path).toStdString());
    mogu::WriteResult begun = batch_->begin();
    if (!begun)
        batch_.reset();
    return begun;
}

mogu::WriteResult Module1::finishFile() {
    if (!batch_)
        return {mogu::WriteStatus::IoError, "no file was begun", {}};
    mogu::WriteResult finished = batch_->commit();
    batch_.reset();
    return finished;
}

void Module1::abandonFile() { batch_.reset(); }

} // namespace maker
