/*
 * Turns a game's path into a key, records the round's score under it and words the outcome; the
 * text is empty when there is no folder, no game or nothing kept.
 */
#include "launcher/bestscore.h"

#include "launcher/scorestore.h"
#include "settings/messages.h"
#include "ui/gamefile.h"

namespace launcher {
namespace {

// With the folder's canonical path while the folder is there.
QString bestScoreGame(const QString& iniPath) {
    if (iniPath.isEmpty())
        return {};
    const QString file = ui::absolutePath(iniPath);
    if (const QString canonical = ui::canonicalPath(file); !canonical.isEmpty())
        return canonical;
    // A file that is gone has no canonical path, but its folder may. Joining the two gives the
    // same key as before, unless the file itself was a link.
    if (const QString folder = ui::canonicalPath(ui::folderOf(file)); !folder.isEmpty())
        return ui::joinPath(folder, ui::fileNameOf(file));
    return file;
}

} // namespace

QString keepBestScore(const QString& folder, const QString& iniPath, const QString& score) {
    const QString game = bestScoreGame(iniPath);
    if (folder.isEmpty() || game.isEmpty())
        return {};
    mogu::BestScoreStore store(ui::pathBytes(folder));
    const std::optional<mogu::BestScoreOutcome> kept = store.record(ui::pathBytes(game), ui::toUtf8(score));
    if (!kept)
        return {};
    return ui::fromUtf8(mogu::messages::bestScoreLine(kept->best, kept->newBest));
}

} // namespace launcher
