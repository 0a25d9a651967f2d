#include "maker/module1.h"

#include "settings/keys.h"

#include <QFile>
#include <utility>

namespace maker {

Module1::Module1(QString programFile) : programFile_(std::move(programFile)) {}

Module1::~Module1() = default;

QString Module1::outputPath() const {
    return QFile::decodeName(QByteArray::fromStdString(mogu::makerOutputPath(QFile::encodeName(programFile_).toStdString())));
}

mogu::WriteResult Module1::sPut_ini(const QString& section, const QString& key, const QString& value) const {
    if (batch_)
        return batch_->put(section.toStdString(), key.toStdString(), value.toStdString());
    return mogu::writeProfileString(QFile::encodeName(outputPath()).toStdString(), section.toStdString(),
                                    key.toStdString(), value.toStdString());
}

mogu::WriteResult Module1::beginFile() {
    batch_ = std::make_unique<mogu::ProfileBatch>(QFile::encodeName(outputPath()).toStdString());
    mogu::WriteResult begun = batch_->begin();
    if (!begun)
        batch_.reset();
    return begun;
}

mogu::WriteResult Module1::finishFile() {
    if (!batch_) {
        mogu::WriteResult result;
        result.status = mogu::WriteStatus::IoError;
        result.message = "no file was begun";
        return result;
    }
    mogu::WriteResult finished = batch_->commit();
    batch_.reset();
    return finished;
}

void Module1::abandonFile() { batch_.reset(); }

} // namespace maker
