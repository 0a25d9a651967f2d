#pragma once
// The pictures a game names, found as the launcher's load finds them: through
// the load's one door, in the working folder (the game's). The board and the
// web page's export both take them from here.
#include "ui/gamefile.h"
#include "ui/picture.h"

#include <optional>

namespace ui {

class OutsideFiles;

struct GamePictures {
    std::optional<Picture> mole; // mname; nothing when it could not be loaded
    std::optional<Picture> hole; // aname
};

GamePictures loadGamePictures(const GameFile& game, OutsideFiles& files);

// The same load with what it found of each file (Picture::loadFile), and
// the name the game gives it.
struct GamePictureFile {
    QString name;
    PictureFile file;
};
struct GamePictureFiles {
    GamePictureFile mole, hole;
};
GamePictureFiles loadGamePictureFiles(const GameFile& game, OutsideFiles& files);

} // namespace ui
