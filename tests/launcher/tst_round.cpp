// The round's rules without a window: where a mole tick puts the mole, what a
// hit adds, which pictures count as the mole across loads, the key lock, the
// countdown and the board after the score message.
#include "launcher/round.h"
#include "settings/textnum.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using launcher::Round;
using Shows = launcher::Round::Shows;

class TestRound : public QObject {
    Q_OBJECT

private slots:
    // What a load leaves: a mole picture and each hole a picture of its own.
    void init() {
        round_.emplace();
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
        QSignalSpy told(&*round_, &Round::holeChanged);
        round_->moleTick(random);
        QCOMPARE(told.size(), Round::kHoles);
        for (int i = 0; i < Round::kHoles; ++i) {
            const Shows expected = i == hole ? Shows::Mole : Shows::Hole;
            QCOMPARE(round_->shows(i), expected);
            QCOMPARE(told[i], (QVariantList{i, QVariant::fromValue(expected)}));
            QCOMPARE(round_->showsMole(i), i == hole);
        }
    }

    // Each hit adds pnom to the number the score shows, by the lenient rule,
    // and sends the mole back into its hole; the score is always a number that
    // reads back as itself and never moves against the points.
    void hits_data() {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("score");
        QTest::newRow("5") << "5" << "15";
        QTest::newRow("2.5") << "2.5" << "7.5";
        QTest::newRow("abc") << "abc" << "0";
        // The score stops at the largest number its 15-digit text can hold.
        QTest::newRow("1e308") << "1e308" << "1.79769313486231e+308";
        QTest::newRow("largest double") << "1.7976931348623157e308" << "1.79769313486231e+308";
        QTest::newRow("-1e308") << "-1e308" << "-1.79769313486231e+308";
        QTest::newRow("tiny") << "1e-300" << "3e-300";
    }
    void hits() {
        QFETCH(QString, points);
        QFETCH(QString, score);
        round_->setPnom(points);
        QSignalSpy shown(&*round_, &Round::scoreChanged);
        const double sign = mogu::lenientNumber(points.toStdString()) < 0 ? -1 : 1;
        double last = 0;
        for (int hole : {1, 3, 1}) {
            showMoleAt(hole);
            QVERIFY(round_->hit(hole));
            QCOMPARE(round_->shows(hole), Shows::Hole);
            const std::optional<double> now = mogu::strictNumber(round_->score().toStdString());
            QVERIFY2(now && std::isfinite(*now), qPrintable(round_->score()));
            QVERIFY(sign * *now >= sign * last);
            last = *now;
        }
        QCOMPARE(round_->score(), score);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.last().first().toString(), score);
    }

    void onlyTheMoleScoresOnce() {
        showMoleAt(0);
        QVERIFY(!round_->hit(2)); // a hole picture
        QVERIFY(round_->hit(0));
        QVERIFY(!round_->hit(0)); // the mole went back into its hole
        QVERIFY(!round_->hit(-1) && !round_->hit(Round::kHoles));
        QCOMPARE(round_->score(), QStringLiteral("5"));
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
        round_.emplace();
        for (int hole = 0; hole < Round::kHoles; ++hole) {
            showMoleAt(hole);
            QVERIFY(!round_->hit(hole));
        }
        QCOMPARE(round_->score(), QStringLiteral("0"));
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
        QCOMPARE(round_->score(), QStringLiteral("10"));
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
        QCOMPARE(round_->score(), QStringLiteral("10"));

        round_->setScore(QStringLiteral("0"));
        for (int hole : moles) {
            showMoleAt(hole);
            QVERIFY(round_->press(hole));
        }
        QCOMPARE(round_->score(), QStringLiteral("50"));
    }

    // The countdown steps by 1 and never below 0; the round ends at 0 or at
    // once when the time is no positive number, with the time as it stands.
    void countdown_data() {
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("shownAtEnd");
        QTest::newRow("60") << "60" << 60 << "0";
        QTest::newRow("2.5") << "2.5" << 3 << "0";
        QTest::newRow("0") << "0" << 1 << "0";
        QTest::newRow("-5") << "-5" << 1 << "-5";
        QTest::newRow("abc") << "abc" << 1 << "abc";
    }
    void countdown() {
        QFETCH(QString, length);
        QFETCH(int, ticks);
        QFETCH(QString, shownAtEnd);
        round_->setRoundLength(length);
        QCOMPARE(round_->remaining(), length);
        round_->start();
        for (int tick = 1; tick < ticks; ++tick)
            QVERIFY2(!round_->countdownTick(), qPrintable(QString::number(tick)));
        QVERIFY(round_->countdownTick());
        QCOMPARE(round_->remaining(), shownAtEnd);
        QVERIFY(!round_->isRunning());
    }

    // A round lasts at most a day, so that it always ends; shorter lengths
    // and texts that are no number stay as written.
    void roundLength_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("length");
        QTest::newRow("1e15") << "1e15" << "86400";
        QTest::newRow("1e308") << "1e308" << "86400";
        QTest::newRow("hexadecimal") << "&HFFFFFFFFFFFF" << "86400";
        QTest::newRow("just above a day") << "86400.5" << "86400";
        QTest::newRow("a day") << "86400" << "86400";
        QTest::newRow("60") << "60" << "60";
        QTest::newRow("tiny") << "1e-300" << "1e-300";
        QTest::newRow("hugely negative") << "-1e308" << "-1e308";
        QTest::newRow("too large for a number") << "1e999" << "1e999";
        QTest::newRow("not a number") << "abc" << "abc";
    }
    void roundLength() {
        QFETCH(QString, time);
        QFETCH(QString, length);
        QSignalSpy shown(&*round_, &Round::remainingChanged);
        round_->setRoundLength(time);
        QCOMPARE(round_->tnom(), length);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toString(), length);
    }

    // After the score message every hole shows the hole picture again, the
    // time is back at the round length and the score at 0; the board is told.
    void resetBoard() {
        round_->setRoundLength(QStringLiteral("2"));
        round_->start();
        showMoleAt(1);
        QVERIFY(round_->hit(1));
        showMoleAt(3);
        QVERIFY(!round_->countdownTick());
        QVERIFY(round_->countdownTick());

        QSignalSpy holes(&*round_, &Round::holeChanged);
        QSignalSpy time(&*round_, &Round::remainingChanged);
        QSignalSpy score(&*round_, &Round::scoreChanged);
        round_->resetBoard();
        QCOMPARE(holes.size(), Round::kHoles);
        for (int hole = 0; hole < Round::kHoles; ++hole)
            QCOMPARE(round_->shows(hole), Shows::Hole);
        QCOMPARE(round_->remaining(), QStringLiteral("2"));
        QCOMPARE(time.last().first().toString(), QStringLiteral("2"));
        QCOMPARE(round_->score(), QStringLiteral("0"));
        QCOMPARE(score.last().first().toString(), QStringLiteral("0"));
    }

private:
    void showMoleAt(int hole) { round_->moleTick((hole + 0.5) / Round::kHoles); }

    std::optional<Round> round_;
};

QTEST_GUILESS_MAIN(TestRound)
#include "tst_round.moc"
