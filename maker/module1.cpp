#include "maker/module1.h"

#include "settings/keys.h"

#include <utility>

namespace maker {

Module1::Module1(QString programFile) : programFile_(std::move(programFile)) {}

QString Module1::outputPath() const {
    return QString::fromStdString(mogu::makerOutputPath(programFile_.toStdString()));
}

mogu::WriteResult Module1::sPut_ini(const QString& section, const QString& key, const QString& value) const {
    return mogu::writeProfileString(outputPath().toStdString(), section.toStdString(), key.toStdString(),
                                    value.toStdString());
}

} // namespace maker
