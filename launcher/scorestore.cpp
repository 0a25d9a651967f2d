/*
 * Turns best scores into escaped text lines and back, and merges each finished round into the file
 * that holds them. The store takes the lock, reads the file, has the table parse it, merges the
 * round and writes the result back when the bytes differ. Parsing replays stored lines through the
 * table's own record, so old lines and new rounds are merged and trimmed alike. The size helpers
 * predict what bytes() writes and must change together with it.
 */
#include "launcher/scorestore.h"

#include "settings/filewrite.h"
#include "settings/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace mogu {
namespace {

constexpr std::string_view kHeader = "mogu-best-scores 1 ";
constexpr char kHex[] = "0123456789ABCDEF";

bool escapes(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '%'; }

// An escaped byte takes three characters instead of one, hence two more for each: "a%b" has 3
// bytes and becomes "a%25b" with 5.
std::size_t escapedSize(std::string_view game) {
    return game.size() + 2 * std::size_t(std::count_if(game.begin(), game.end(), [](char c) { return escapes(c); }));
}

void appendEscaped(std::string& out, std::string_view game) {
    for (const char c : game) {
        const auto byte = static_cast<unsigned char>(c);
        if (escapes(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Exactly what appendEscaped writes: every byte it escapes escaped, in upper-case hex.
std::optional<std::string> unescaped(std::string_view text) {
    std::string game;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte != '%') {
            if (escapes(byte))
                return std::nullopt;
            game += text[i];
            continue;
        }
        // Two digits must follow the percent sign: "%2" at i = 0 gives 2 >= 2 and is refused,
        // while "%25" has size 3 and goes on.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        // An escape the writer would not make is refused, such as "%41" for a plain "A", so a game
        // has just one spelling in the file.
        if (high < 0 || low < 0 || !escapes(static_cast<unsigned char>(high * 16 + low)))
            return std::nullopt;
        game += char(high * 16 + low);
        i += 2;
    }
    return game;
}

// The two single bytes are the space and the line end: score "120" with game "a%b" counts 3 + 1 +
// 5 + 1 = 10.
std::size_t lineSize(const BestScore& entry) { return entry.score.size() + 1 + escapedSize(entry.game) + 1; }

std::string joined(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.ends_with('/'))
        path += '/';
    path += name;
    return path;
}

// Renames whatever stands at `path` (a file, a folder) to the first free
// ".damaged-N" beside it, so nothing in it is lost.
bool setAside(const std::string& path) {
    for (int n = 1; n <= BestScoreStore::kMaxSetAside; ++n) {
        const std::string name = path + ".damaged-" + std::to_string(n);
        struct stat status {};
        // lstat looks at a link itself, so even a dangling one counts as taken; rename would
        // replace it. Any error but ENOENT skips the number too.
        if (lstat(name.c_str(), &status) == 0 || errno != ENOENT)
            continue;
        return rename(path.c_str(), name.c_str()) == 0;
    }
    return false;
}

bool waitBriefly(int tries) {
    if (tries >= 50)
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

// The store's lock, a file of its own beside it: the store itself is replaced
// by each write, so a lock on it would be on the old file.
class Lock {
public:
    Lock(const std::string& path, const LockWait& wait) {
        // O_NOFOLLOW refuses a link under the lock's name, and O_NONBLOCK keeps the open from
        // hanging on a pipe; the fstat check then turns away what is not a regular file.
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        struct stat status {};
        if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
            return;
        for (int tries = 0;; ++tries) {
            if (lockWithoutWaiting(fd_) == 0) {
                held_ = true;
                return;
            }
            // Only EWOULDBLOCK means another holder; any other error ends the attempt at once,
            // without asking wait.
            if (errno != EWOULDBLOCK || !wait(tries))
                return;
        }
    }
    ~Lock() {
        if (fd_ >= 0)
            close(fd_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace

bool isKeepableGame(std::string_view game) { return !game.empty() && game.size() <= kMaxGamePathBytes; }

std::optional<BestScoreTable> BestScoreTable::read(std::string_view bytes) {
    if (bytes.size() > kMaxBestStoreBytes || !bytes.starts_with(kHeader))
        return std::nullopt;
    const std::size_t headerEnd = bytes.find('\n');
    if (headerEnd == std::string_view::npos)
        return std::nullopt;
    bytes.remove_prefix(headerEnd + 1);

    BestScoreTable table;
    // Noted before the loop uses up the bytes: a header alone is a valid empty table, while lines
    // with no good one among them give nothing.
    const bool anyLine = !bytes.empty();
    // What is left after the last line end is a line cut off.
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(end + 1)) {
        const std::string_view line = bytes.substr(0, end);
        // The first space ends the score; later ones belong to the game, since spaces are not
        // escaped: "120 my game" gives "120" and "my game".
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            continue;
        const std::string_view score = line.substr(0, space);
        const std::optional<std::string> game = unescaped(line.substr(space + 1));
        if (game && isKeepableGame(*game) && isKeepableScore(score))
            table.record(*game, score);
    }
    if (anyLine && table.games_.empty())
        return std::nullopt;
    return table;
}

std::string BestScoreTable::bytes() const {
    std::string out(kHeader);
    out += std::to_string(games_.size());
    out += '\n';
    for (const BestScore& entry : games_) {
        out += entry.score;
        out += ' ';
        appendEscaped(out, entry.game);
        out += '\n';
    }
    return out;
}

BestScoreOutcome BestScoreTable::record(std::string_view game, std::string_view score) {
    const auto kept =
        std::find_if(games_.begin(), games_.end(), [&](const BestScore& entry) { return entry.game == game; });
    const bool known = kept != games_.end();
    // Must come before the erase below, which invalidates kept.
    const BestScoreOutcome outcome =
        recordBest(known ? std::optional<std::string_view>(kept->score) : std::nullopt, score);
    if (known) {
        lineBytes_ -= lineSize(*kept);
        games_.erase(kept);
    }
    games_.push_back({.game = std::string(game), .score = outcome.best});
    lineBytes_ += lineSize(games_.back());

    // The header's count has at most as many digits as kMaxBestGames + 1.
    const std::size_t header = kHeader.size() + std::to_string(kMaxBestGames + 1).size() + 1;
    auto first = games_.begin();
    while (std::size_t(games_.end() - first) > kMaxBestGames || header + lineBytes_ > kMaxBestStoreBytes) {
        lineBytes_ -= lineSize(*first);
        ++first;
    }
    games_.erase(games_.begin(), first);
    return outcome;
}

BestScoreStore::BestScoreStore(std::string folder) : lockWait(waitBriefly), folder_(std::move(folder)) {}

std::string BestScoreStore::filePath() const { return joined(folder_, kFileName); }

std::optional<BestScoreOutcome> BestScoreStore::record(std::string_view game, std::string_view score) {
    // An empty folder has to stop here: joined would turn it into a path at the root.
    if (folder_.empty() || !isKeepableGame(game) || !isKeepableScore(score))
        return std::nullopt;
    std::error_code error;
    // The error is not looked at: without a folder the lock file cannot be opened, and the held()
    // check below ends the call.
    std::filesystem::create_directories(folder_, error);
    // Held until the function returns, so reading, merging and replacing are one step; otherwise
    // two writers could start from the same file and one round would be lost.
    const Lock lock(joined(folder_, kLockName), lockWait);
    if (!lock.held())
        return std::nullopt;

    const std::string path = filePath();
    const RegularFile file = readRegularFile(path, kMaxBestStoreBytes);
    std::optional<BestScoreTable> table;
    if (file.state == RegularFile::State::Missing)
        table.emplace();
    else if (file.state == RegularFile::State::Read)
        table = BestScoreTable::read(file.bytes);
    // Reached with no table when the text could not be parsed, and also when the file's state is
    // neither Missing nor Read.
    if (!table) {
        if (!setAside(path))
            return std::nullopt;
        table.emplace();
    }

    const BestScoreOutcome outcome = table->record(game, score);
    // Compared with the bytes read, so a round that changes nothing, such as the last game again
    // with the same best, costs no write.
    const std::string bytes = table->bytes();
    // A hidden temporary readable by the user alone, renamed over the store.
    if (bytes != file.bytes && !replaceWithTemporary(path, bytes, 0600))
        return std::nullopt;
    return outcome;
}

} // namespace mogu
