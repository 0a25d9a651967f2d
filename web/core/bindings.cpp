#include "web/core/bindings.h"

#include "rules/board.h"
#include "rules/round.h"
#include "rules/scores.h"
#include "settings/keys.h"
#include "settings/messages.h"
#include "settings/textnum.h"

#include <optional>
#include <string>

namespace {

mogu::Round& pageRound() {
    static mogu::Round round;
    return round;
}

// Each text handed back stays valid until its function is called again.
const char* handedBack(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

bool validHole(int hole) { return hole >= 0 && hole < mogu::Round::kHoles; }

bool lastBestIsNew = false;

} // namespace

extern "C" {

std::uint32_t mogu_board_colour(int part, const char* code) {
    return mogu::boardColour(mogu::BoardPart(part), code);
}

int mogu_hole_left(int hole, const char* x) {
    return validHole(hole) ? mogu::holePixel(x).value_or(mogu::kHolePlaces[std::size_t(hole)].x) : 0;
}

int mogu_hole_top(int hole, const char* y) {
    return validHole(hole) ? mogu::holePixel(y).value_or(mogu::kHolePlaces[std::size_t(hole)].y) : 0;
}

int mogu_mole_interval(const char* msp) { return mogu::moleInterval(msp); }

void mogu_round_set_length(const char* time) { pageRound().setRoundLength(time); }

void mogu_round_set_points(const char* points) { pageRound().setPointsPerHit(points); }

void mogu_round_mole_replaced(int empty) { pageRound().moleReplaced(empty != 0); }

void mogu_round_holes_replaced() { pageRound().holesReplaced(); }

void mogu_round_start() { pageRound().start(); }

void mogu_round_mole_tick(double random) { pageRound().moleTick(random); }

int mogu_round_hit(int hole) { return pageRound().hit(hole); }

int mogu_round_press(int hole) { return pageRound().press(hole); }

int mogu_round_countdown_tick() { return pageRound().countdownTick(); }

void mogu_round_reset() { pageRound().resetBoard(); }

const char* mogu_round_remaining() { return pageRound().remaining().c_str(); }

const char* mogu_round_score() { return pageRound().score().c_str(); }

int mogu_round_shows(int hole) { return int(pageRound().shows(hole)); }

int mogu_round_running() { return pageRound().isRunning(); }

const char* mogu_score_message(const char* score) {
    static std::string text;
    return handedBack(text, mogu::messages::scoreMessage(score));
}

const char* mogu_best_after_round(const char* kept, const char* score) {
    static std::string best;
    lastBestIsNew = false;
    if (!mogu::isKeepableScore(score))
        return handedBack(best, {});
    const mogu::BestScoreOutcome outcome =
        mogu::recordBest(kept ? std::optional<std::string_view>(kept) : std::nullopt, score);
    lastBestIsNew = outcome.newBest;
    return handedBack(best, outcome.best);
}

int mogu_best_is_new() { return lastBestIsNew; }

const char* mogu_best_line(const char* best, int newBest) {
    static std::string line;
    return handedBack(line, mogu::messages::bestScoreLine(best, newBest != 0));
}
}
