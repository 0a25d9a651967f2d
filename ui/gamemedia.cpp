/*
 * Reads the game's two picture names and loads each through Picture::loadFile with the same
 * OutsideFiles, so both lookups share its listings and budget; the shorter function keeps just the
 * pictures of the fuller result.
 */
#include "ui/gamemedia.h"

#include "ui/outsidefiles.h"

namespace ui {

GamePictures loadGamePictures(const GameFile& game, OutsideFiles& files) {
    GamePictureFiles found = loadGamePictureFiles(game, files);
    return {std::move(found.mole.file.picture), std::move(found.hole.file.picture)};
}

GamePictureFiles loadGamePictureFiles(const GameFile& game, OutsideFiles& files) {
    const auto load = [&](mogu::KnownKey key) {
        const QString name = game.read(key);
        return GamePictureFile{name, Picture::loadFile(name, files)};
    };
    // The mole first, as the launcher's load reads them.
    GamePictureFile mole = load("mname");
    return {std::move(mole), load("aname")};
}

} // namespace ui
