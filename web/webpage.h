#pragma once
// A game as one web page that plays it in any browser: its entries as the
// launcher reads them, its pictures and hit sound as the launcher's load finds
// them, the board drawn as the launcher's rules dress it, and the rules
// compiled to WebAssembly, all inside the one file.
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace web {

// Where a game's page goes when no name is given: beside the game, under its
// name with ".html" for its extension.
QString defaultPagePath(const QString& gamePath);

struct Page {
    std::string bytes;
    // A line for each picture or sound left out and why, and for each file
    // put in from outside the game's folder (the working folder).
    QStringList notes;
};

// The page of an opened game. Its pictures and hit sound are looked up as a
// load looks them up, relative names in the working folder, the kit's own
// sound in `kitFolder` when the game's is missing or unplayable; each picture
// passes the picture check and goes in as its own bytes when it is a PNG or
// JPEG, else as PNG.
Page buildPage(const ui::GameFile& game, const QString& kitFolder);
// The same through the door of a load already begun, which a game's page
// gives its own pictures and sound (web::openGame).
Page buildPage(const ui::GameFile& game, ui::OutsideFiles& files, const QString& kitFolder);

// The name a page's data goes by, which its best score is kept under: a
// hash of its entries (as compact JSON) and its pictures' and sound's
// data: addresses ("" for none), so a page of another game,
// even of the same file name, starts afresh.
QString gameId(std::string_view entries, std::string_view mole, std::string_view hole, std::string_view sound);

struct ExportResult {
    bool written = false;
    bool isGame = false;
    // Why not, in Japanese: for a file that is no game its reason
    // (ui::GameFile::reason()), else the refusal or the failed write's
    // message, which names the page.
    QString message;
    // For a page written: what it lacks or took from elsewhere (Page::notes).
    QStringList notes;
};

// Reads the game at `gamePath` through the one game-file door (a game's own
// page too, web::openGame) and replaces `pagePath` with its page. Nothing is written for a file that is no game, a
// page named as the game file itself, a page that is a symbolic link (the
// export changes only the file it names), or a name that ends in "/".
ExportResult exportPage(const QString& gamePath, const QString& pagePath, const QString& kitFolder);

// What the export has to say of a page written to `pagePath`, for the
// board's message: where it went, then its notes.
QString exportedMessage(const ExportResult& result, const QString& pagePath);

} // namespace web
