#pragma once
// Module1: the maker's one routine that stands on a platform function, writing
// single entries into the settings file named after the maker program.
#include "settings/profile.h"

#include <QString>
#include <memory>

namespace maker {

class Module1 {
public:
    // `programFile` is the maker program's own path (ui::programFile() when running).
    explicit Module1(QString programFile);
    ~Module1();

    // The output file: "pokorin.mogu" beside a program called pokorin; when
    // that folder cannot be written (a kit installed into a system folder),
    // the same name in the user's games folder (ui::userGamesFolder()).
    struct Output {
        QString path;
        bool besideProgram;
    };
    Output output() const;

    // Writes `key=value` into `section` of the output file, or of its staged
    // copy between beginFile() and finishFile().
    mogu::WriteResult sPut_ini(const QString& section, const QString& key, const QString& value) const;

    // Makes the writes that follow land together: they go to a copy of the
    // output file (the user's games folder made when missing), which replaces
    // it at finishFile(); abandonFile() (or a failed finish) drops the copy and
    // leaves the output file as it was.
    mogu::WriteResult beginFile(const Output& output);
    mogu::WriteResult finishFile();
    void abandonFile();

private:
    QString programFile_;
    std::unique_ptr<mogu::ProfileBatch> batch_;
};

} // namespace maker
