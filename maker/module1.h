#pragma once
// Module1: the maker's one routine that stands on a platform function, writing
// single entries into the settings file named after the maker program, or
// into the game file the author opened.
#include "ui/gamefile.h"

#include <QString>
#include <optional>

namespace maker {

class Module1 {
public:
    // `programFile` is the maker program's own path (ui::programFile() when running).
    explicit Module1(QString programFile);

    // Where the output file lies, which says how it is made and named.
    enum class Place {
        BesideProgram, // "pokorin.mogu" beside a program called pokorin
        UserGames,     // that name in the user's games folder, made when missing
        Opened,        // the game file the author opened
    };
    struct Output {
        QString path;
        Place place;
    };
    // The opened file once one is set; else the file beside the program, or
    // the same name in the user's games folder (ui::userGamesFolder()) when
    // the program lies under a system prefix (/usr, /opt), installed, or its
    // folder cannot be written; with no home folder at all, that path is ""
    // and beginFile() refuses it.
    Output output() const;
    // `path`: an absolute path; every write from now on goes there.
    void setOpenedFile(const QString& path) { opened_ = path; }

    // Writes `key=value` into `section` of the output file as read at
    // beginFile(); only between a beginFile() that succeeded and finishFile().
    ui::SaveResult sPut_ini(const QString& section, const QString& key, const QString& value);

    // Makes the writes that follow land together: they are made in memory (the
    // user's games folder made when missing), and finishFile() replaces the
    // output file once; abandonFile() (or a failed finish) drops them and
    // leaves the output file as it was. finishFile() only follows a
    // beginFile() that succeeded.
    ui::SaveResult beginFile(const Output& output);
    ui::SaveResult finishFile();
    void abandonFile();

private:
    QString programFile_;
    QString opened_;
    std::optional<ui::GameFileBatch> batch_;
};

} // namespace maker
