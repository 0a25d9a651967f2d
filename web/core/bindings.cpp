#include "web/core/bindings.h"

#include "rules/game.h"
#include "rules/keypress.h"
#include "rules/round.h"
#include "rules/roundclock.h"
#include "rules/scores.h"
#include "settings/keys.h"
#include "settings/messages.h"
#include "settings/textnum.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

char door[kDoorTextBytes + kDoorAnswerBytes];

// The page's one round, its clock, and what the last round's end left to keep.
struct Page {
    mogu::Round round;
    mogu::RoundClock clock;
    int moleInterval = mogu::kMoleIntervalDefault;
    std::string bestToKeep;
};

Page& page() {
    static Page page;
    return page;
}

mogu::Round& pageRound() { return page().round; }

// The texts of one call, read from the door in turn: each length is checked
// against what is left of the door, and one that does not fit, or is -1, is none.
class DoorTexts {
public:
    std::optional<std::string_view> next(int length) {
        if (length < 0 || length > kDoorTextBytes - used_)
            return std::nullopt;
        const std::string_view text(door + used_, std::size_t(length));
        used_ += length;
        return text;
    }
    // An entry of the game, `missing` when it is none.
    std::string_view entry(int length, std::string_view missing) { return next(length).value_or(missing); }

private:
    int used_ = 0;
};

// The entries' launcher defaults, taken when the program is compiled, so that
// the key table's other texts stay out of the WebAssembly.
constexpr std::string_view kTimeDefault = mogu::KnownKey("time")->launcherDefault;
constexpr std::string_view kPointsDefault = mogu::KnownKey("point")->launcherDefault;
constexpr std::string_view kMspDefault = mogu::KnownKey("msp")->launcherDefault;

// A text handed back through the door's second half, cut to fit.
int answer(std::string_view text) {
    const std::size_t length = std::min(text.size(), std::size_t(kDoorAnswerBytes));
    std::memcpy(door + kDoorTextBytes, text.data(), length);
    return int(length);
}

} // namespace

extern "C" {

char* mogu_door() { return door; }

int mogu_door_text_bytes() { return kDoorTextBytes; }

void mogu_game(int time, int points, int msp, int mole, int hole) {
    DoorTexts texts;
    // The page hands over the three entries a round plays by, in this order.
    const std::string_view length = texts.entry(time, kTimeDefault);
    mogu::setUpRound(pageRound(), length, texts.entry(points, kPointsDefault));
    page().moleInterval = mogu::moleInterval(texts.entry(msp, kMspDefault));
    if (mole)
        pageRound().moleReplaced(false);
    if (hole)
        pageRound().holesReplaced();
}

void mogu_start(double now) {
    pageRound().start();
    page().clock.start(now, page().moleInterval);
}

int mogu_advance(double now, double random) {
    return pageRound().isRunning() && mogu::playDue(page().clock, pageRound(), now, random);
}

double mogu_next_due() { return page().clock.nextDue(); }

void mogu_hit(int hole) {
    if (pageRound().hit(hole))
        mogu_page_scored();
}

int mogu_key(int key, int repeat, int modified, int messageOpen) {
    const std::optional<std::string_view> text = DoorTexts().next(key);
    if (!text)
        return 0;
    const mogu::KeyAction action = mogu::keyAction(
        {.key = *text, .repeat = repeat != 0, .modified = modified != 0, .messageOpen = messageOpen != 0});
    switch (action.kind) {
    case mogu::KeyAction::Kind::NotTheGames:
        return 0;
    case mogu::KeyAction::Kind::Swallowed:
        break;
    case mogu::KeyAction::Kind::Hole:
        if (pageRound().press(action.hole))
            mogu_page_scored();
        break;
    case mogu::KeyAction::Kind::CloseMessage:
        mogu_page_close();
        break;
    }
    return 1;
}

int mogu_shows_mole(int hole) { return pageRound().shows(hole) == mogu::Round::Shows::Mole; }

int mogu_remaining() { return answer(pageRound().remaining()); }

int mogu_score() { return answer(pageRound().score()); }

int mogu_end(int kept, int keeps) {
    const std::string& score = pageRound().score();
    std::string message = mogu::messages::scoreMessage(score);
    std::string& best = page().bestToKeep;
    best.clear();
    if (keeps && mogu::isKeepableScore(score)) {
        const mogu::BestScoreOutcome outcome = mogu::recordBest(DoorTexts().next(kept), score);
        best = outcome.best;
        message += '\n';
        message += mogu::messages::bestScoreLine(best, outcome.newBest);
    }
    return answer(message);
}

int mogu_best() { return answer(page().bestToKeep); }

void mogu_reset() { pageRound().resetBoard(); }
}
