#pragma once
// Module1: the maker's one routine that stands on a platform function, writing
// single entries into the settings file named after the maker program.
#include "ui/gamefile.h"

#include <QString>
#include <optional>

namespace maker {

class Module1 {
public:
    // `programFile` is the maker program's own path (ui::programFile() when running).
    explicit Module1(QString programFile);

    // The output file: "pokorin.mogu" beside a program called pokorin; when
    // that folder cannot be written (a kit installed into a system folder),
    // the same name in the user's games folder (ui::userGamesFolder()).
    struct Output {
        QString path;
        bool besideProgram;
    };
    Output output() const;

    // Writes `key=value` into `section` of the output file; between
    // beginFile() and finishFile() into the file as read at beginFile().
    ui::SaveResult sPut_ini(const QString& section, const QString& key, const QString& value);

    // Makes the writes that follow land together: they are made in memory (the
    // user's games folder made when missing), and finishFile() replaces the
    // output file once; abandonFile() (or a failed finish) drops them and
    // leaves the output file as it was.
    ui::SaveResult beginFile(const Output& output);
    ui::SaveResult finishFile();
    void abandonFile();

private:
    QString programFile_;
    std::optional<ui::GameFileBatch> batch_;
};

} // namespace maker
