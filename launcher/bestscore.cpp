#include "launcher/bestscore.h"

#include "settings/bestscores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace launcher {
namespace {

// With the folder's canonical path while the folder is there.
QString bestScoreGame(const QString& iniPath) {
    if (iniPath.isEmpty())
        return {};
    const QFileInfo info(iniPath);
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    if (const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

QString keepBestScore(const QString& folder, const QString& iniPath, const QString& score) {
    const QString game = bestScoreGame(iniPath);
    if (folder.isEmpty() || game.isEmpty())
        return {};
    mogu::BestScoreStore store(QFile::encodeName(folder).toStdString());
    const std::optional<mogu::BestScoreOutcome> kept =
        store.record(QFile::encodeName(game).toStdString(), score.toStdString());
    if (!kept)
        return {};
    // A kept score is printable ASCII.
    QString line = QStringLiteral("最高得点：") + QString::fromLatin1(kept->best) + QStringLiteral("点");
    if (kept->newBest)
        line += QStringLiteral("　新記録です！");
    return line;
}

} // namespace launcher
