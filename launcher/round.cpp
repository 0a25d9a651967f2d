/*
 * Carries values between the rules' UTF-8 strings and Qt's texts: setters convert inward, getters
 * outward, and the listener overrides turn each callback from the rules into a signal for the
 * board.
 */
#include "launcher/round.h"

#include "ui/gamefile.h"

namespace launcher {

Round::Round(QObject* parent) : QObject(parent) {}

QString Round::tnom() const { return ui::fromUtf8(rules_.tnom()); }

QString Round::pnom() const { return ui::fromUtf8(rules_.pnom()); }

void Round::setRoundLength(const QString& time) { rules_.setRoundLength(ui::toUtf8(time)); }

void Round::setPnom(const QString& points) { rules_.setPnom(ui::toUtf8(points)); }

QString Round::remaining() const { return ui::fromUtf8(rules_.remaining()); }

QString Round::score() const { return ui::fromUtf8(rules_.score()); }

void Round::setRemaining(const QString& seconds) { rules_.setRemaining(ui::toUtf8(seconds)); }

void Round::setScore(const QString& score) { rules_.setScore(ui::toUtf8(score)); }

void Round::showRemaining(const std::string& seconds) { emit remainingChanged(ui::fromUtf8(seconds)); }

void Round::showScore(const std::string& score) { emit scoreChanged(ui::fromUtf8(score)); }

// The cast keeps the number and changes only the type; the header's static_assert holds the two
// enums equal.
void Round::showHole(int hole, mogu::Round::Shows shows) { emit holeChanged(hole, Shows(shows)); }

} // namespace launcher
