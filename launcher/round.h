#pragma once
// The launcher's game without its window: the loaded game's values, the
// score, the remaining time, which hole shows the mole and the key lock. It
// decides hits, misses, ticks and the end of a round, and its signals tell
// the board what to show.
#include <QObject>
#include <QString>
#include <array>

namespace launcher {

class Round : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoles = 5;
    // The longest round in seconds, a day: a longer time in a game file counts
    // as this, so every round ends and its count fits the time display.
    static constexpr double kLongestRound = 86400;

    // What a hole shows. A hole shows the mole only while it shows the mole
    // picture itself; a picture loaded for the hole alone, or a mole picture
    // that has since been replaced, is some other picture.
    enum class Shows { Other, Hole, Mole };
    Q_ENUM(Shows)

    explicit Round(QObject* parent = nullptr);

    // The loaded game's values, all kept as the texts read.
    const QString& tnom() const { return tnom_; }       // round length
    const QString& pnom() const { return pnom_; }       // points per hit
    const QString& sakusya() const { return sakusya_; } // the game's author
    const QString& http() const { return http_; }       // the author's home page
    // The round length read from a game file, at most a day; the time shows it.
    void setRoundLength(const QString& time);
    void setPnom(const QString& points) { pnom_ = points; }
    void setSakusya(const QString& author) { sakusya_ = author; }
    void setHttp(const QString& homePage) { http_ = homePage; }

    // The board tells the round when it gives the mole picture m a new picture
    // (`empty`: the empty one), and when a and each hole get new pictures,
    // each hole one of its own.
    void moleReplaced(bool empty);
    void holesReplaced();

    // What the time and score displays show.
    const QString& remaining() const { return remaining_; }
    const QString& score() const { return score_; }
    void setRemaining(const QString& seconds);
    void setScore(const QString& score);

    Shows shows(int hole) const;
    // The picture-identity rule, with the empty picture never a mole.
    bool showsMole(int hole) const;
    bool isRunning() const { return running_; }
    bool keysLocked() const { return keysLocked_; }

    void start();
    // A mole tick: the mole moves to hole r = int(random * 5) for `random`
    // in [0, 1), the others show the hole picture, and the keys unlock.
    void moleTick(double random);
    // A click on a hole: true when it hit the mole and scored, so the hit
    // sound plays.
    bool hit(int hole);
    // A key for a hole during a round: a hit as a click is, else a miss that
    // locks the keys until the next mole. Outside a round, or while locked,
    // nothing. True when it scored.
    bool press(int hole);
    // A countdown tick: true when the round is over (its score still shown).
    bool countdownTick();
    // After the score message: the holes back in, the time at the round
    // length and the score at 0, ready for the next round.
    void resetBoard();
    // The program ends in the middle of a round: it is dropped.
    void drop() { running_ = false; }

signals:
    void remainingChanged(const QString& seconds);
    void scoreChanged(const QString& score);
    void holeChanged(int hole, launcher::Round::Shows shows);

private:
    void show(int hole, Shows shows);

    QString tnom_ = QStringLiteral("60");
    QString pnom_ = QStringLiteral("5");
    QString sakusya_ = QStringLiteral("?");
    QString http_ = QStringLiteral("なし");

    QString remaining_ = QStringLiteral("60");
    QString score_ = QStringLiteral("0");
    // Before any load the holes and m all hold the empty picture.
    std::array<Shows, kHoles> holes_{Shows::Other, Shows::Other, Shows::Other, Shows::Other, Shows::Other};
    bool moleEmpty_ = true;
    bool running_ = false;
    bool keysLocked_ = false;
};

} // namespace launcher
