#pragma once
// The kept best score of each game, as the score message's second line.
#include <QString>

namespace launcher {

// Keeps a round of the game at `iniPath` that scored `score` in the store in
// `folder` and says what the best is now ("最高得点：20点", with
// "新記録です！" when this round beat it); "" when the round was not kept,
// as before any game was loaded. A game is kept under the canonical path of
// its file; a file gone by the round's end, under the path it was loaded from.
QString keepBestScore(const QString& folder, const QString& iniPath, const QString& score);

} // namespace launcher
