#pragma once
// The round's rules (rules/round.h) as a Qt object: the same round, whose
// every change to show is a signal the board connects to.
#include "rules/round.h"

#include <QMetaType>
#include <QObject>
#include <QString>

namespace launcher {

class Round : public QObject, public mogu::Round, private mogu::Round::Listener {
    Q_OBJECT
public:
    explicit Round(QObject* parent = nullptr) : QObject(parent), mogu::Round(this) {}

signals:
    void remainingChanged(const QString& seconds);
    void scoreChanged(const QString& score);
    void holeChanged(int hole, mogu::Round::Shows shows);

private:
    void showRemaining(const std::string& seconds) override;
    void showScore(const std::string& score) override;
    void showHole(int hole, Shows shows) override;
};

} // namespace launcher

Q_DECLARE_METATYPE(mogu::Round::Shows)
