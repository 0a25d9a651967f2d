#pragma once
// A game takes its pictures along: when the maker writes a game into a
// folder, the pictures it names are put where the launcher looks for them.
#include "ui/picture.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace maker {

// Where a game in `gameFolder` looks for a picture it names first ("/"
// separated, backslashes read as separators), and whether the maker may
// write there: only inside the game's folder, never by an absolute name or
// one that climbs out with "..".
QString pictureTarget(const QString& gameFolder, const QString& name);
bool staysInGameFolder(const QString& name);

// A picture a game names, as its picture page knows it.
struct NamedPicture {
    QString name;   // as the game names it: the page's fname
    QString opened; // the file last opened on the page, "" when none
    friend bool operator==(const NamedPicture&, const NamedPicture&) = default;
};

// What the game will show for `picture` once takePicturesAlong() has taken
// it into `gameFolder`: a file of its name there; else the file opened on its
// page, when their file names match in any case; else, for a name that is not
// one of the kit's, a file of that name in `folders`, in order; else the
// kit's own picture for the kit's names (ui::Picture::kitPicture). Of the
// files a copy would come from, only one that decodes as a picture counts,
// and a name leading out of the game's folder takes none along. Names are
// found as the launcher finds them (code page 932 names, "pics\\mole.bmp").
// The empty picture when none loads, as the launcher's first load leaves it.
ui::Picture shownPicture(const NamedPicture& picture, const QString& gameFolder, const QStringList& folders);

// For each picture that the game's folder lacks and that does not show as
// the kit's own: the file the game will show (shownPicture), read by the
// bounded reader, is copied beside the game as the game names it, never over
// a file that is there. Names outside the game's folder (absolute, or
// climbing out with "..") are never written. Returns one line for the author
// per picture copied (naming where the copy went), not found, refused or
// failed; nothing for a picture the game finds as it is.
QStringList takePicturesAlong(const QString& gameFolder, const std::vector<NamedPicture>& pictures,
                              const QStringList& folders);

} // namespace maker
