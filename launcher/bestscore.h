#pragma once
// The kept best score of each game, as the score message's second line.
#include <QString>

namespace launcher {

// What a game's rounds are kept under: the canonical path of its file, or,
// once the file is gone, the path it was loaded from (with its folder's
// canonical path while that folder is there). "" before any game.
QString bestScoreGame(const QString& iniPath);

// Keeps a round of the game at `iniPath` that scored `score` in the store in
// `folder` and says what the best is now ("最高得点：20点", with
// "新記録です！" when this round beat it); "" when the round was not kept.
QString keepBestScore(const QString& folder, const QString& iniPath, const QString& score);

} // namespace launcher
