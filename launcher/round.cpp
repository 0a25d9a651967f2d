#include "launcher/round.h"

#include "ui/gamefile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace launcher {

namespace {
// The largest score whose 15-digit text reads back as a number: the score
// stops there (or at its negative) instead of turning into inf or into text
// that reads as 0, so a hit never moves it against the points.
constexpr double kLargestScore = 1.79769313486231e308;

double addPoints(double score, double points) { return std::clamp(score + points, -kLargestScore, kLargestScore); }
} // namespace

Round::Round(QObject* parent) : QObject(parent) {}

void Round::setRoundLength(const QString& time) {
    const std::optional<double> seconds = ui::strictNumber(time);
    tnom_ = seconds && *seconds > kLongestRound ? ui::numberToText(kLongestRound) : time;
    setRemaining(tnom_);
}

void Round::moleReplaced(bool empty) {
    moleEmpty_ = empty;
    for (int hole = 0; hole < kHoles; ++hole) {
        if (holes_[hole] == Shows::Mole)
            show(hole, Shows::Other);
    }
}

void Round::holesReplaced() {
    for (int hole = 0; hole < kHoles; ++hole)
        show(hole, Shows::Other);
}

void Round::setRemaining(const QString& seconds) {
    remaining_ = seconds;
    emit remainingChanged(remaining_);
}

void Round::setScore(const QString& score) {
    score_ = score;
    emit scoreChanged(score_);
}

Round::Shows Round::shows(int hole) const {
    return hole >= 0 && hole < kHoles ? holes_[std::size_t(hole)] : Shows::Other;
}

bool Round::showsMole(int hole) const {
    // An empty hole is never a hit, even while m is the empty picture too.
    return shows(hole) == Shows::Mole && !moleEmpty_;
}

void Round::start() { running_ = true; }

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
    setScore(ui::numberToText(addPoints(ui::lenientNumber(score_), ui::lenientNumber(pnom_))));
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
    const std::optional<double> seconds = ui::strictNumber(remaining_);
    if (seconds && std::isfinite(*seconds) && *seconds > 0) {
        const double next = std::max(*seconds - 1, 0.0);
        setRemaining(ui::numberToText(next));
        if (next > 0)
            return false;
    }
    running_ = false;
    return true;
}

void Round::resetBoard() {
    for (int hole = 0; hole < kHoles; ++hole)
        show(hole, Shows::Hole);
    setRemaining(tnom_);
    setScore(QStringLiteral("0"));
}

void Round::show(int hole, Shows shows) {
    holes_[std::size_t(hole)] = shows;
    emit holeChanged(hole, shows);
}

} // namespace launcher
