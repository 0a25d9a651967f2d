#pragma once
// A page this kit exported, read back into its game: the 23 entries, the mole
// and hole pictures and the hit sound, as the page holds them.
#include "settings/keys.h"
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"

#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// The largest page read: two pictures of a picture file's bound, each in the
// page twice (its style and its data), and a sound file's bound, all as
// base64, fit with room to spare.
inline constexpr std::size_t kMaxPageBytes = 64 * 1024 * 1024;

struct PageGame {
    mogu::GameEntries entries; // UTF-8
    std::optional<std::string> mole, hole;               // the picture files' bytes, PNG or JPEG
    std::optional<std::string> sound;                    // the wave file's bytes
};

// The game of a page that this kit wrote, or nothing. The page must be the
// kit's page template with its places filled as an export fills them; the
// game's data is read from its one data element there, and nowhere else. Its
// entries must be the 23 texts, each no longer than an entry the launcher
// reads can be, its pictures must pass the picture check and decode
// (ui::Picture::decode), its sound must be a playable wave (ui::parseWave),
// and its name (gameId) must be that of its data. A page larger than
// kMaxPageBytes is no game, unread.
std::optional<PageGame> gameFromPage(std::string_view pageBytes);

// The game at `path` as the programs open it: a settings file, or for a
// page's name (ui::isPageName) the game of a page the kit wrote, whose
// pictures and sound `files` then gives under the names its entries give
// them (and "!!.wav"). A page the kit did not write is no game.
ui::GameFile openGame(const QString& path, ui::OutsideFiles& files);

// The page at `path`, read through the bounded reader of outside files
// within kMaxPageBytes (ui::readFile), as gameFromPage reads it: its game, or
// why it has none in the words of ui::GameFile::reason (a file the reader
// could not read, or that is no page of the kit's).
struct PageRead {
    std::optional<PageGame> game;
    QString reason; // "" for a game
};
PageRead readGamePage(const QString& path);

} // namespace web
