#pragma once
// A round of the game as rules alone, in plain C++: the round's length and
// the points per hit as the game file's texts, the score and the remaining time
// as the displays show them, which hole shows the mole, and the key lock. It
// decides hits, misses, ticks and the end of a round; the launcher's board and
// the web page both play by it, and a listener hears each change to show.
#include <array>
#include <string>
#include <string_view>

namespace mogu {

class Round {
public:
    static constexpr int kHoles = 5;
    // The longest round in seconds, a day: a longer time in a game file counts
    // as this, so every round ends and its count fits the time display.
    static constexpr double kLongestRound = 86400;

    // What a hole shows. A hole shows the mole only while it shows the mole
    // picture itself; a picture given to the hole alone, or a mole picture
    // that has since been replaced, is some other picture.
    enum class Shows { Other, Hole, Mole };

    // The front end that shows the round: told of every change to show.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void showRemaining(const std::string& seconds) = 0;
        virtual void showScore(const std::string& score) = 0;
        virtual void showHole(int hole, Shows shows) = 0;
    };

    explicit Round(Listener* listener = nullptr) : listener_(listener) {}

    const std::string& roundLength() const { return roundLength_; }
    const std::string& pointsPerHit() const { return pointsPerHit_; }
    // The round length read from a game file, at most a day; the time shows it.
    void setRoundLength(std::string_view time);
    void setPointsPerHit(std::string_view points) { pointsPerHit_ = points; }

    // The front end tells the round when the mole picture gets a new picture
    // (`empty`: the empty one), and when the hole picture and each hole get
    // new pictures, each hole one of its own.
    void moleReplaced(bool empty);
    void holesReplaced();

    // What the time and score displays show.
    const std::string& remaining() const { return remaining_; }
    const std::string& score() const { return score_; }
    void setRemaining(std::string_view seconds);
    void setScore(std::string_view score);

    Shows shows(int hole) const;
    // The picture-identity rule, with the empty picture never a mole.
    bool showsMole(int hole) const;
    bool isRunning() const { return running_; }
    bool keysLocked() const { return keysLocked_; }

    void start() { running_ = true; }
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
    // The program ends in the middle of a round: it is abandoned.
    void abandon() { running_ = false; }

private:
    void show(int hole, Shows shows);

    Listener* listener_;
    std::string roundLength_ = "60";
    std::string pointsPerHit_ = "5";
    std::string remaining_ = "60";
    std::string score_ = "0";
    // Before any load the holes and the mole picture all hold the empty picture.
    std::array<Shows, kHoles> holes_{Shows::Other, Shows::Other, Shows::Other, Shows::Other, Shows::Other};
    bool moleEmpty_ = true;
    bool running_ = false;
    bool keysLocked_ = false;
};

} // namespace mogu
