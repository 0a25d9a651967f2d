#pragma once
// The rule of the best score, as both front ends use it: the launcher's
// best-score store, and the web page with the browser's storage. The texts a
// round ends with are in settings/messages.h.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mogu {

// A score is kept as its text ("15", "-2.5", "1.79769313486231e+308").
inline constexpr std::size_t kMaxScoreTextBytes = 32;
// A score text that can be kept: printable ASCII without blanks that reads
// as a number.
bool isKeepableScore(std::string_view score);
// Whether a round's score beats the best kept, compared as lenient numbers;
// a tie does not.
bool beatsBest(std::string_view score, std::string_view best);

struct BestScoreOutcome {
    std::string best;     // the text of the best score, this round's when it set it
    bool newBest = false; // this round beat a kept best (a tie does not)
};

// A round of a game that scored `score` (keepable) against the best kept for
// the game, none before its first round: a game's first round sets the best
// without being a new record, and a kept text that is no keepable score
// counts as none.
BestScoreOutcome recordBest(std::optional<std::string_view> kept, std::string_view score);

} // namespace mogu
