#pragma once
// When a round's two timers fall due, for a front end that sleeps until it is
// told to wake (the web page): the mole moves every interval and the
// countdown goes down every second, both counted from START. A front end that
// wakes late (a hidden tab, a busy machine) counts every second that passed,
// so the round lasts its length, and moves the mole once for all the moves it
// missed. A move and a second falling due together come in that order, as the
// mole timer, started first, fires first.
#include "rules/round.h"

namespace mogu {

class RoundClock {
public:
    static constexpr double kSecondMs = 1000;
    // A timer can wake a fraction of a millisecond before its time by the
    // clock it is read on; what falls due within this is due.
    static constexpr double kEarlyMs = 1;

    enum class Due { Nothing, Mole, Second };

    // START at `now` (milliseconds on any steady clock), the mole moving every
    // `moleInterval` ms (moleInterval()).
    void start(double now, int moleInterval);
    // What is due by `now`, earliest first, each handed out once; a mole
    // move hands out every move due by `now` at once.
    Due next(double now);
    // When the next timer falls due.
    double nextDue() const;

private:
    double interval_ = 500;
    double mole_ = 0;
    double second_ = 0;
};

// Plays on `round` what fell due by `now`: the mole move (to the hole that
// `random` in [0, 1) picks) and each second in turn. True when the countdown
// ended the round; what else had fallen due is dropped with it.
bool playDue(RoundClock& clock, Round& round, double now, double random);

} // namespace mogu
