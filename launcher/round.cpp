#include "launcher/round.h"

#include "ui/gamefile.h"

namespace launcher {

Round::Round(QObject* parent) : QObject(parent) {}

QString Round::tnom() const { return ui::fromCore(rules_.tnom()); }

QString Round::pnom() const { return ui::fromCore(rules_.pnom()); }

void Round::setRoundLength(const QString& time) { rules_.setRoundLength(ui::toCore(time)); }

void Round::setPnom(const QString& points) { rules_.setPnom(ui::toCore(points)); }

QString Round::remaining() const { return ui::fromCore(rules_.remaining()); }

QString Round::score() const { return ui::fromCore(rules_.score()); }

void Round::setRemaining(const QString& seconds) { rules_.setRemaining(ui::toCore(seconds)); }

void Round::setScore(const QString& score) { rules_.setScore(ui::toCore(score)); }

void Round::showRemaining(const std::string& seconds) { emit remainingChanged(ui::fromCore(seconds)); }

void Round::showScore(const std::string& score) { emit scoreChanged(ui::fromCore(score)); }

void Round::showHole(int hole, mogu::Round::Shows shows) { emit holeChanged(hole, Shows(shows)); }

} // namespace launcher
