#pragma once
// The launcher's game without its window: the round's rules (rules/round.h)
// with the loaded game's values as Qt texts, and signals that tell the board
// what to show.
#include "rules/round.h"

#include <QObject>
#include <QString>

namespace launcher {

class Round : public QObject, private mogu::Round::Listener {
    Q_OBJECT
public:
    static constexpr int kHoles = mogu::Round::kHoles;
    static constexpr double kLongestRound = mogu::Round::kLongestRound;

    // What a hole shows (mogu::Round::Shows).
    enum class Shows { Other, Hole, Mole };
    Q_ENUM(Shows)

    explicit Round(QObject* parent = nullptr);

    // The loaded game's values, all kept as the texts read.
    QString tnom() const;                               // round length
    QString pnom() const;                               // points per hit
    const QString& sakusya() const { return sakusya_; } // the game's author
    const QString& http() const { return http_; }       // the author's home page
    // The round length read from a game file, at most a day; the time shows it.
    void setRoundLength(const QString& time);
    void setPnom(const QString& points);
    void setSakusya(const QString& author) { sakusya_ = author; }
    void setHttp(const QString& homePage) { http_ = homePage; }

    // The board tells the round when it gives the mole picture m a new picture
    // (`empty`: the empty one), and when a and each hole get new pictures,
    // each hole one of its own.
    void moleReplaced(bool empty) { rules_.moleReplaced(empty); }
    void holesReplaced() { rules_.holesReplaced(); }

    // What the time and score displays show.
    QString remaining() const;
    QString score() const;
    void setRemaining(const QString& seconds);
    void setScore(const QString& score);

    Shows shows(int hole) const { return Shows(rules_.shows(hole)); }
    // The picture-identity rule, with the empty picture never a mole.
    bool showsMole(int hole) const { return rules_.showsMole(hole); }
    bool isRunning() const { return rules_.isRunning(); }
    bool keysLocked() const { return rules_.keysLocked(); }

    void start() { rules_.start(); }
    // A mole tick: the mole moves to hole r = int(random * 5) for `random`
    // in [0, 1), the others show the hole picture, and the keys unlock.
    void moleTick(double random) { rules_.moleTick(random); }
    // A click on a hole: true when it hit the mole and scored, so the hit
    // sound plays.
    bool hit(int hole) { return rules_.hit(hole); }
    // A key for a hole during a round: a hit as a click is, else a miss that
    // locks the keys until the next mole. Outside a round, or while locked,
    // nothing. True when it scored.
    bool press(int hole) { return rules_.press(hole); }
    // A countdown tick: true when the round is over (its score still shown).
    bool countdownTick() { return rules_.countdownTick(); }
    // After the score message: the holes back in, the time at the round
    // length and the score at 0, ready for the next round.
    void resetBoard() { rules_.resetBoard(); }
    // The program ends in the middle of a round: it is abandoned.
    void abandon() { rules_.abandon(); }

signals:
    void remainingChanged(const QString& seconds);
    void scoreChanged(const QString& score);
    void holeChanged(int hole, launcher::Round::Shows shows);

private:
    void showRemaining(const std::string& seconds) override;
    void showScore(const std::string& score) override;
    void showHole(int hole, mogu::Round::Shows shows) override;

    mogu::Round rules_{this};
    QString sakusya_ = QStringLiteral("?");
    QString http_ = QStringLiteral("なし");
};

static_assert(int(Round::Shows::Mole) == int(mogu::Round::Shows::Mole)
              && int(Round::Shows::Hole) == int(mogu::Round::Shows::Hole)
              && int(Round::Shows::Other) == int(mogu::Round::Shows::Other));

} // namespace launcher
