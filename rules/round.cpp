#include "rules/round.h"

#include "settings/textnum.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mogu {

namespace {
// The largest score whose 15-digit text reads back as a number: the score
// stops there (or at its negative) instead of turning into inf or into text
// that reads as 0, so a hit never moves it against the points.
constexpr double kLargestScore = 1.79769313486231e308;

double addPoints(double score, double points) { return std::clamp(score + points, -kLargestScore, kLargestScore); }
} // namespace

void Round::setRoundLength(std::string_view time) {
    const std::optional<double> seconds = strictNumber(time);
    roundLength_ = seconds && *seconds > kLongestRound ? numberToText(kLongestRound) : std::string(time);
    setRemaining(roundLength_);
}

void Round::moleReplaced(bool empty) {
    moleEmpty_ = empty;
    for (int hole = 0; hole < kHoles; ++hole) {
        if (holes_[std::size_t(hole)] == Shows::Mole)
            show(hole, Shows::Other);
    }
}

void Round::holesReplaced() {
    for (int hole = 0; hole < kHoles; ++hole)
        show(hole, Shows::Other);
}

void Round::setRemaining(std::string_view seconds) {
    remaining_ = seconds;
    if (listener_)
        listener_->showRemaining(remaining_);
}

void Round::setScore(std::string_view score) {
    score_ = score;
    if (listener_)
        listener_->showScore(score_);
}

Round::Shows Round::shows(int hole) const {
    return hole >= 0 && hole < kHoles ? holes_[std::size_t(hole)] : Shows::Other;
}

bool Round::showsMole(int hole) const {
    // An empty hole is never a hit, even while the mole picture is the empty one too.
    return shows(hole) == Shows::Mole && !moleEmpty_;
}

void Round::moleTick(double random) {
    const int r = std::clamp(int(random * kHoles), 0, kHoles - 1);
    for (int hole = 0; hole < kHoles; ++hole)
        show(hole, hole == r ? Shows::Mole : Shows::Hole);
    keysLocked_ = false;
}

bool Round::hit(int hole) {
    if (!showsMole(hole))
        return false;
    // The points add to the number the display shows, by the lenient rule.
    setScore(numberToText(addPoints(lenientNumber(score_), lenientNumber(pointsPerHit_))));
    show(hole, Shows::Hole);
    return true;
}

bool Round::press(int hole) {
    if (!running_ || keysLocked_)
        return false;
    if (showsMole(hole))
        return hit(hole);
    // A wrong key locks all five until the next mole, so pressing them in
    // turn scores no more than aiming.
    keysLocked_ = true;
    return false;
}

// Counts down to 0 from any start; a time that is no number, or already at or
// below 0, ends the round at once.
bool Round::countdownTick() {
    const std::optional<double> seconds = strictNumber(remaining_);
    if (seconds && std::isfinite(*seconds) && *seconds > 0) {
        const double next = std::max(*seconds - 1, 0.0);
        setRemaining(numberToText(next));
        if (next > 0)
            return false;
    }
    running_ = false;
    return true;
}

void Round::resetBoard() {
    for (int hole = 0; hole < kHoles; ++hole)
        show(hole, Shows::Hole);
    setRemaining(roundLength_);
    setScore("0");
}

void Round::show(int hole, Shows shows) {
    holes_[std::size_t(hole)] = shows;
    if (listener_)
        listener_->showHole(hole, shows);
}

} // namespace mogu
