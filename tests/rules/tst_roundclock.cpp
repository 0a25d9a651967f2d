// When a round's timers fall due for a front end that wakes when told: the
// mole every interval and the countdown every second from START, a due time
// met within a fraction of a millisecond counting as met, a late wake
// counting every second that passed and moving the mole once, the mole
// first when both fall due together.
#include "rules/roundclock.h"

#include <QTest>

using Due = mogu::RoundClock::Due;

class TestRoundClock : public QObject {
    Q_OBJECT

private slots:
    void wakes_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<double>>("wakes"); // milliseconds after START
        QTest::addColumn<QString>("due");         // what each wake finds, in order: M mole, S second, | next wake
        QTest::addColumn<double>("next");         // when the next wake is due
        QTest::newRow("on time") << 500 << QList<double>{500, 1000, 1500} << "M|MS|M" << 2000.0;
        QTest::newRow("a fraction early") << 500 << QList<double>{499.2, 999.6} << "M|MS" << 1500.0;
        QTest::newRow("a millisecond early") << 500 << QList<double>{499, 500} << "|M" << 1000.0;
        QTest::newRow("late") << 300 << QList<double>{350, 1010} << "M|MS" << 1200.0;
        QTest::newRow("asleep for seconds") << 500 << QList<double>{4200} << "MSSSS" << 4500.0;
        QTest::newRow("woken early") << 500 << QList<double>{100} << "" << 500.0;
        QTest::newRow("slow moles") << 5000 << QList<double>{3000, 5000} << "SSS|SMS" << 6000.0;
    }
    void wakes() {
        QFETCH(int, interval);
        QFETCH(QList<double>, wakes);
        mogu::RoundClock clock;
        clock.start(10000, interval);
        QString found;
        for (const double wake : wakes) {
            if (wake != wakes.front())
                found += '|';
            for (Due due; (due = clock.next(10000 + wake)) != Due::Nothing;)
                found += due == Due::Mole ? 'M' : 'S';
        }
        QTEST(found, "due");
        QTEST(clock.nextDue() - 10000, "next");
    }

    // Played on a round: a sleep past the round's end ends it, the mole
    // moved once at the hole the one random number picks.
    void playDueEndsTheRound() {
        mogu::Round round;
        round.setRoundLength("3");
        round.moleReplaced(false);
        round.start();
        mogu::RoundClock clock;
        clock.start(0, 500);
        QVERIFY(!mogu::playDue(clock, round, 1000, 0.5));
        QCOMPARE(round.remaining(), "2");
        QCOMPARE(round.shows(2), mogu::Round::Shows::Mole);
        QVERIFY(mogu::playDue(clock, round, 60000, 0.9));
        QCOMPARE(round.remaining(), "0");
        QCOMPARE(round.shows(4), mogu::Round::Shows::Mole);
        QVERIFY(!round.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestRoundClock)
#include "tst_roundclock.moc"
