/*
 * Loads both pictures through the same OutsideFiles, so they share its folder listings and budget.
 */
#include "ui/gamemedia.h"

#include "ui/outsidefiles.h"

namespace ui {

GamePictures loadGamePictures(const GameFile& game, OutsideFiles& files) {
    GamePictures pictures;
    pictures.mole = Picture::load(game.read("mname"), files);
    pictures.hole = Picture::load(game.read("aname"), files);
    return pictures;
}

} // namespace ui
