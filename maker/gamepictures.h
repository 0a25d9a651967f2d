#pragma once
// A game takes its pictures along: when the maker writes a game into a
// folder, the pictures it names are put where the launcher looks for them.
#include <QString>
#include <QStringList>
#include <vector>

namespace maker {

// A picture a game names, as its picture page knows it.
struct NamedPicture {
    QString name;   // as the game names it: the page's fname
    QString opened; // the file last opened on the page, "" when none
};

// For each picture that the game's folder lacks and that is none of the
// kit's own (ui::Picture::kitPicture): the file of that name the maker knows
// (the one opened on its page, else one in `folders`, in order), read by the
// bounded reader and decoded as a picture, is copied beside the game as the
// game names it, never over a file that is there. Names outside the game's
// folder (absolute, or climbing out with "..") are never written. Returns one
// line for the author per picture copied, not found, refused or failed;
// nothing for a picture the game finds as it is.
QStringList takePicturesAlong(const QString& gameFolder, const std::vector<NamedPicture>& pictures,
                              const QStringList& folders);

} // namespace maker
