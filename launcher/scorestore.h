#pragma once
// The best score of each game a user has played, kept in a small text file in
// the user's data folder: the table as bytes (BestScoreTable), and the file
// step that locks, reads, sets an unreadable file aside and replaces it
// (BestScoreStore).
#include "rules/scores.h"
#include "settings/filewrite.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// Past this many games, or past this many bytes, the games played longest
// ago are forgotten first. A file larger than the bound is no store we wrote.
inline constexpr std::size_t kMaxBestGames = 3000;
inline constexpr std::size_t kMaxBestStoreBytes = 1024 * 1024;
// A game is named by its path (bytes, any but NUL); a longer one is not kept.
inline constexpr std::size_t kMaxGamePathBytes = 4096;

// A score is kept as its text, when isKeepableScore (rules/scores.h).
bool isKeepableGame(std::string_view game);

struct BestScore {
    std::string game;
    std::string score;
};

// The store's contents: a header line "mogu-best-scores 1 COUNT", then one
// line "SCORE GAME" per game, the game played longest ago first. In GAME the
// bytes below 0x20, 0x7F and "%" are written as "%XX".
class BestScoreTable {
public:
    // The games of a store: after a header of this version, every line that
    // is what bytes() writes for a game, taken as a round of that game in
    // turn (so a game twice keeps the higher best, and the bounds hold); a
    // damaged line, and a last one cut off, are left out, and the header's
    // count is not relied on. Nothing when nothing in the bytes can be read:
    // no such header (garbage, another version, an empty file), more bytes
    // than a store holds, or lines of which not one can be read.
    static std::optional<BestScoreTable> read(std::string_view bytes);
    std::string bytes() const;

    // A round of `game` that scored `score` (both keepable): the game becomes
    // the one played last, its best as recordBest (rules/scores.h) says.
    BestScoreOutcome record(std::string_view game, std::string_view score);

    const std::vector<BestScore>& games() const { return games_; }

private:
    std::vector<BestScore> games_;
    std::size_t lineBytes_ = 0; // the lines of games_ as bytes() writes them
};

class BestScoreStore {
public:
    static constexpr std::string_view kFileName = "best-scores.txt";
    static constexpr std::string_view kLockName = "best-scores.lock";
    // A store of which nothing can be read (BestScoreTable::read) is renamed
    // to kFileName + ".damaged-N", the first N free.
    static constexpr int kMaxSetAside = 100;

    // The store in `folder`, which is made when missing; an empty folder keeps nothing.
    explicit BestScoreStore(std::string folder);

    // Keeps a round of `game` that scored `score`: under the lock the file is
    // read again, the round merged in and the file replaced. Nothing when the
    // round could not be kept (no folder to write in, a game or score that
    // cannot be kept, the lock not given in time).
    std::optional<BestScoreOutcome> record(std::string_view game, std::string_view score);

    // Asked each time another writer holds the lock, with the number of times
    // asked before; false gives up. By default it waits 20 ms, 50 times at most.
    LockWait lockWait;

    std::string filePath() const;

private:
    std::string folder_;
};

} // namespace mogu
