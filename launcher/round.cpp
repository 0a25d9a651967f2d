/*
 * Passes what the round's rules report on to Qt signals, turning their UTF-8 text into QString on
 * the way.
 */
#include "launcher/round.h"

#include "ui/gamefile.h"

namespace launcher {

void Round::showRemaining(const std::string& seconds) { emit remainingChanged(ui::fromUtf8(seconds)); }

void Round::showScore(const std::string& score) { emit scoreChanged(ui::fromUtf8(score)); }

void Round::showHole(int hole, Shows shows) { emit holeChanged(hole, shows); }

} // namespace launcher
