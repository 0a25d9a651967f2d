// The round's rules in plain C++: where a mole tick puts the mole, what a hit
// adds, which pictures count as the mole across loads, the key lock, the
// countdown and the board after the score message; and what the front end
// that shows the round is told.
#include "rules/round.h"
#include "settings/textnum.h"

#include <QTest>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using mogu::Round;
using namespace std::string_literals;
using Shows = mogu::Round::Shows;

namespace {
// What a front end is told, in order.
struct Told final : Round::Listener {
    std::vector<std::string> remaining, scores;
    std::vector<std::pair<int, Shows>> holes;
    void showRemaining(const std::string& seconds) override { remaining.push_back(seconds); }
    void showScore(const std::string& score) override { scores.push_back(score); }
    void showHole(int hole, Shows shows) override { holes.emplace_back(hole, shows); }
    void clear() { *this = {}; }
};
} // namespace

class TestRound : public QObject {
    Q_OBJECT

private slots:
    // What a load leaves: a mole picture and each hole a picture of its own.
    void init() {
        told_.clear();
        round_.emplace(&told_);
        round_->moleReplaced(false);
        round_->holesReplaced();
    }

    void moleTick_data() {
        QTest::addColumn<double>("random");
        QTest::addColumn<int>("hole");
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("just below 0.2") << 0.1999 << 0;
        QTest::newRow("0.2") << 0.2 << 1;
        QTest::newRow("0.5") << 0.5 << 2;
        QTest::newRow("just below 1") << 0.99999 << 4;
    }
    void moleTick() {
        QFETCH(double, random);
        QFETCH(int, hole);
        told_.clear();
        round_->moleTick(random);
        QCOMPARE(told_.holes.size(), std::size_t(Round::kHoles));
        for (int i = 0; i < Round::kHoles; ++i) {
            const Shows expected = i == hole ? Shows::Mole : Shows::Hole;
            QCOMPARE(round_->shows(i), expected);
            QVERIFY(told_.holes[std::size_t(i)] == std::pair(i, expected));
            QCOMPARE(round_->showsMole(i), i == hole);
        }
    }

    // Each hit adds the points to the number the score shows, by the lenient rule,
    // and sends the mole back into its hole; the score is always a number that
    // reads back as itself and never moves against the points.
    void hits_data() {
        QTest::addColumn<std::string>("points");
        QTest::addColumn<std::string>("score");
        QTest::newRow("5") << "5"s << "15"s;
        QTest::newRow("2.5") << "2.5"s << "7.5"s;
        QTest::newRow("abc") << "abc"s << "0"s;
        // The score stops at the largest number its 15-digit text can hold.
        QTest::newRow("1e308") << "1e308"s << "1.79769313486231e+308"s;
        QTest::newRow("largest double") << "1.7976931348623157e308"s << "1.79769313486231e+308"s;
        QTest::newRow("-1e308") << "-1e308"s << "-1.79769313486231e+308"s;
        QTest::newRow("tiny") << "1e-300"s << "3e-300"s;
    }
    void hits() {
        QFETCH(std::string, points);
        QFETCH(std::string, score);
        round_->setPointsPerHit(points);
        told_.clear();
        const double sign = mogu::lenientNumber(points) < 0 ? -1 : 1;
        double last = 0;
        for (int hole : {1, 3, 1}) {
            showMoleAt(hole);
            QVERIFY(round_->hit(hole));
            QCOMPARE(round_->shows(hole), Shows::Hole);
            const std::optional<double> now = mogu::strictNumber(round_->score());
            QVERIFY2(now && std::isfinite(*now), round_->score().c_str());
            QVERIFY(sign * *now >= sign * last);
            last = *now;
        }
        QCOMPARE(round_->score(), score);
        QCOMPARE(told_.scores.size(), std::size_t(3));
        QCOMPARE(told_.scores.back(), score);
    }

    void onlyTheMoleScoresOnce() {
        showMoleAt(0);
        QVERIFY(!round_->hit(2)); // a hole picture
        QVERIFY(round_->hit(0));
        QVERIFY(!round_->hit(0)); // the mole went back into its hole
        QVERIFY(!round_->hit(-1) && !round_->hit(Round::kHoles));
        QCOMPARE(round_->score(), std::string("5"));
    }

    // A hole shows the mole only while it shows m's picture itself and m is
    // no empty picture: freshly loaded holes are no hit, and a load that
    // replaces m or the holes takes the mole away from where it showed.
    void moleAcrossLoads_data() {
        QTest::addColumn<bool>("moleLoads");
        QTest::addColumn<bool>("moleEmpty");
        QTest::addColumn<bool>("holesLoad");
        QTest::addColumn<bool>("stillMole");
        QTest::newRow("both pictures fail to load") << false << false << false << true;
        QTest::newRow("a new mole picture") << true << false << false << false;
        QTest::newRow("the empty mole picture") << true << true << false << false;
        QTest::newRow("new hole pictures") << false << false << true << false;
        QTest::newRow("both") << true << false << true << false;
    }
    void moleAcrossLoads() {
        QFETCH(bool, moleLoads);
        QFETCH(bool, moleEmpty);
        QFETCH(bool, holesLoad);
        QFETCH(bool, stillMole);
        for (int hole = 0; hole < Round::kHoles; ++hole)
            QVERIFY(!round_->hit(hole));
        showMoleAt(2);
        if (moleLoads)
            round_->moleReplaced(moleEmpty);
        if (holesLoad)
            round_->holesReplaced();
        QCOMPARE(round_->shows(2), stillMole ? Shows::Mole : Shows::Other);
        QCOMPARE(round_->hit(2), stillMole);
        // The next mole tick shows the current m, which scores unless it is empty.
        showMoleAt(2);
        QCOMPARE(round_->hit(2), !(moleLoads && moleEmpty));
    }

    // Before any load, m and every hole are the empty picture: never a hit.
    void emptyPicturesNeverScore() {
        round_.emplace(&told_);
        for (int hole = 0; hole < Round::kHoles; ++hole) {
            showMoleAt(hole);
            QVERIFY(!round_->hit(hole));
        }
        QCOMPARE(round_->score(), std::string("0"));
    }

    // Keys count only in a running round; a key on a hole without the mole is
    // a miss that locks them until the next mole, while clicks still score.
    void missedKeyLocksKeysUntilNextMole() {
        showMoleAt(0);
        QVERIFY(!round_->press(0)); // no round yet
        QVERIFY(!round_->keysLocked());

        round_->start();
        QVERIFY(!round_->press(1));
        QVERIFY(round_->keysLocked());
        QVERIFY(!round_->press(0));
        QCOMPARE(round_->shows(0), Shows::Mole);
        QVERIFY(round_->hit(0));

        showMoleAt(2);
        QVERIFY(!round_->keysLocked());
        QVERIFY(round_->press(2));
        QCOMPARE(round_->score(), std::string("10"));
        QVERIFY(!round_->press(2)); // the mole went back into its hole: a miss
        QVERIFY(round_->keysLocked());

        round_->abandon(); // the program ends
        showMoleAt(3);
        QVERIFY(!round_->press(3));
    }

    // Pressing 1 to 5 over and over at every mole scores only the moles that
    // 1 happens to hit; aiming scores every mole.
    void mashingScoresNoMoreThanAiming() {
        const QList<int> moles = {0, 2, 4, 1, 3, 0, 4, 2, 1, 3};
        round_->start();
        for (int hole : moles) {
            showMoleAt(hole);
            for (int pass = 0; pass < 3; ++pass) {
                for (int key = 0; key < Round::kHoles; ++key)
                    round_->press(key);
            }
        }
        QCOMPARE(round_->score(), std::string("10"));

        round_->setScore("0");
        for (int hole : moles) {
            showMoleAt(hole);
            QVERIFY(round_->press(hole));
        }
        QCOMPARE(round_->score(), std::string("50"));
    }

    // The countdown steps by 1 and never below 0; the round ends at 0 or at
    // once when the time is no positive number, with the time as it stands.
    void countdown_data() {
        QTest::addColumn<std::string>("length");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<std::string>("shownAtEnd");
        QTest::newRow("60") << "60"s << 60 << "0"s;
        QTest::newRow("2.5") << "2.5"s << 3 << "0"s;
        QTest::newRow("0") << "0"s << 1 << "0"s;
        QTest::newRow("-5") << "-5"s << 1 << "-5"s;
        QTest::newRow("abc") << "abc"s << 1 << "abc"s;
    }
    void countdown() {
        QFETCH(std::string, length);
        QFETCH(int, ticks);
        QFETCH(std::string, shownAtEnd);
        round_->setRoundLength(length);
        QCOMPARE(round_->remaining(), length);
        round_->start();
        for (int tick = 1; tick < ticks; ++tick)
            QVERIFY2(!round_->countdownTick(), std::to_string(tick).c_str());
        QVERIFY(round_->countdownTick());
        QCOMPARE(round_->remaining(), shownAtEnd);
        QVERIFY(!round_->isRunning());
    }

    // A round lasts at most a day, so that it always ends; shorter lengths
    // and texts that are no number stay as written.
    void roundLength_data() {
        QTest::addColumn<std::string>("time");
        QTest::addColumn<std::string>("length");
        QTest::newRow("1e15") << "1e15"s << "86400"s;
        QTest::newRow("1e308") << "1e308"s << "86400"s;
        QTest::newRow("hexadecimal") << "&HFFFFFFFFFFFF"s << "86400"s;
        QTest::newRow("just above a day") << "86400.5"s << "86400"s;
        QTest::newRow("a day") << "86400"s << "86400"s;
        QTest::newRow("60") << "60"s << "60"s;
        QTest::newRow("tiny") << "1e-300"s << "1e-300"s;
        QTest::newRow("hugely negative") << "-1e308"s << "-1e308"s;
        QTest::newRow("too large for a number") << "1e999"s << "1e999"s;
        QTest::newRow("not a number") << "abc"s << "abc"s;
    }
    void roundLength() {
        QFETCH(std::string, time);
        QFETCH(std::string, length);
        told_.clear();
        round_->setRoundLength(time);
        QCOMPARE(round_->roundLength(), length);
        QCOMPARE(told_.remaining, std::vector<std::string>{length});
    }

    // After the score message every hole shows the hole picture again, the
    // time is back at the round length and the score at 0; the board is told.
    void resetBoard() {
        round_->setRoundLength("2");
        round_->start();
        showMoleAt(1);
        QVERIFY(round_->hit(1));
        showMoleAt(3);
        QVERIFY(!round_->countdownTick());
        QVERIFY(round_->countdownTick());

        told_.clear();
        round_->resetBoard();
        QCOMPARE(told_.holes.size(), std::size_t(Round::kHoles));
        for (int hole = 0; hole < Round::kHoles; ++hole)
            QCOMPARE(round_->shows(hole), Shows::Hole);
        QCOMPARE(round_->remaining(), std::string("2"));
        QCOMPARE(told_.remaining.back(), std::string("2"));
        QCOMPARE(round_->score(), std::string("0"));
        QCOMPARE(told_.scores.back(), std::string("0"));
    }

private:
    void showMoleAt(int hole) { round_->moleTick((hole + 0.5) / Round::kHoles); }

    Told told_;
    std::optional<Round> round_;
};

QTEST_GUILESS_MAIN(TestRound)
#include "tst_round.moc"
