#pragma once
// A game's web page brought home for revision: the game it carries written
// beside it as a game file, its pictures beside that, so that the maker goes
// on with it as with any game.
#include "ui/services.h"

#include <QString>
#include <optional>

class QWidget;

namespace maker {

// The game file a page at `page` is brought home as: beside it, under its
// name with ".mogu" for its extension.
QString homeOfPage(const QString& page);

// Writes the game of the page at `page` (one the kit exported,
// web::readGamePage) into homeOfPage(page), afresh, and the pictures it
// carries beside it under the names the game gives them (a picture named as
// a BMP or ICO file written as one, any other as the page holds it; names
// that lead out of the game's folder, or to the game file, are not written).
// When the game file is there, or a picture file is there and differs, the
// author is asked first, once, naming them.
// Then tells the author what was written. The game file's path; nothing,
// after a message where there is something to say, when the page is no game
// of the kit's, the author said no, or the game file could not be written.
std::optional<QString> bringPageHome(const QString& page, ui::Services& services, QWidget* parent);

} // namespace maker
