/*
 * Keeps the next due time of two timers and hands out the earlier one per call, which playDue
 * feeds to the round until none is due.
 */
#include "rules/roundclock.h"

#include <cmath>

namespace mogu {

void RoundClock::start(double now, int moleInterval) {
    interval_ = moleInterval;
    mole_ = now + interval_;
    second_ = now + kSecondMs;
}

RoundClock::Due RoundClock::next(double now) {
    const double reached = now + kEarlyMs;
    if (mole_ <= second_ && mole_ < reached) {
        // The next move after now: the ones missed while asleep are passed over.
        mole_ += (std::floor((now - mole_) / interval_) + 1) * interval_;
        // Woken early, with mole_ 1000, now 999.5 and interval_ 500, floor gives -1 and the step
        // adds 0; without this the same move would fall due again.
        if (mole_ < reached)
            mole_ += interval_;
        return Due::Mole;
    }
    if (second_ < reached) {
        second_ += kSecondMs;
        return Due::Second;
    }
    return Due::Nothing;
}

double RoundClock::nextDue() const { return mole_ < second_ ? mole_ : second_; }

bool playDue(RoundClock& clock, Round& round, double now, double random) {
    for (RoundClock::Due due; (due = clock.next(now)) != RoundClock::Due::Nothing;) {
        if (due == RoundClock::Due::Mole)
            round.moleTick(random);
        else if (round.countdownTick())
            return true;
    }
    return false;
}

} // namespace mogu
