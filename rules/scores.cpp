/*
 * Picks which score text stays a game's best, comparing as numbers but keeping the text.
 */
#include "rules/scores.h"

#include "settings/textnum.h"

#include <algorithm>

namespace mogu {

bool isKeepableScore(std::string_view score) {
    // Bytes from 0x80 fail either way: negative as signed char, above 0x7F as unsigned.
    return !score.empty() && score.size() <= kMaxScoreTextBytes
           && std::all_of(score.begin(), score.end(), [](char c) { return c > ' ' && c < 0x7F; })
           && strictNumber(score).has_value();
}

bool beatsBest(std::string_view score, std::string_view best) { return lenientNumber(score) > lenientNumber(best); }

BestScoreOutcome recordBest(std::optional<std::string_view> kept, std::string_view score) {
    if (!kept || !isKeepableScore(*kept))
        return {.best = std::string(score), .newBest = false};
    if (beatsBest(score, *kept))
        return {.best = std::string(score), .newBest = true};
    // A tie keeps the older text: "15" stays against "15.0".
    return {.best = std::string(*kept), .newBest = false};
}

} // namespace mogu
