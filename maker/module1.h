#pragma once
// Module1: the maker's one routine that stands on a platform function, writing
// single entries into the settings file named after the maker program.
#include "settings/profile.h"

#include <QString>

namespace maker {

class Module1 {
public:
    // `programFile` is the maker program's own path (ui::programFile() when running).
    explicit Module1(QString programFile);

    // The output file: "pokorin.mogu" beside a program called pokorin.
    QString outputPath() const;

    // Writes `key=value` into `section` of the output file.
    mogu::WriteResult sPut_ini(const QString& section, const QString& key, const QString& value) const;

private:
    QString programFile_;
};

} // namespace maker
