#pragma once
// A game as one web page that plays it in any browser: its entries as the
// launcher reads them, its pictures and hit sound as the launcher's load finds
// them, and the rules compiled to WebAssembly, all inside the one file.
#include "ui/gamefile.h"

#include <QString>
#include <string>

namespace web {

// Where a game's page goes when no name is given: beside the game, under its
// name with ".html" for its extension.
QString defaultPagePath(const QString& gamePath);

// The page of an opened game. Its pictures and hit sound are looked up as a
// load looks them up, relative names in the working folder, the kit's own
// sound in `kitFolder` when the game's is missing or unplayable; each picture
// passes the picture check and goes in as PNG.
std::string buildPage(const ui::GameFile& game, const QString& kitFolder);

struct ExportResult {
    bool written = false;
    bool isGame = false;
    // Why not, in Japanese: for a file that is no game its reason
    // (ui::GameFile::reason()), else the failed write's message, which names
    // the page.
    QString message;
};

// Reads the game at `gamePath` through the one game-file door and replaces
// `pagePath` with its page; a file that is no game, or a page named as the
// game file itself, writes nothing.
ExportResult exportPage(const QString& gamePath, const QString& pagePath, const QString& kitFolder);

} // namespace web
