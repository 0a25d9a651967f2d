// A round on the real board, driven tick by tick with a fixed random source:
// the buttons and timers, clicks and keys reaching the round, hits with their
// sound, and the end of the round with its message. The rules themselves are
// tested on the round alone (tst_round).
#include "support/board.h"
#include "ui/platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

class TestLauncherRound : public QObject, private support::BoardFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() {
        makeBoard();
        // What a load leaves: pictures, a title and START enabled.
        board_->setMolePicture(support::filledPicture(Qt::red));
        board_->setHolePicture(support::filledPicture(Qt::black));
        board_->setWindowTitle(QStringLiteral("テストゲーム"));
        support::button(*board_, "Command4")->setEnabled(true);
    }
    void cleanup() {
        dropBoard();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // START runs both timers, whose ticks reach the handlers, and locks both buttons.
    void start() {
        board_->round.setScore("3");
        QTest::mouseClick(support::button(*board_, "Command4"), Qt::LeftButton);
        QVERIFY(support::timer(*board_, "Timer1")->isActive() && support::timer(*board_, "Timer2")->isActive());
        QVERIFY(!support::button(*board_, "Command3")->isEnabled()
                && !support::button(*board_, "Command4")->isEnabled());
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("3"));
        QCOMPARE(fake_->sound.prepared, 1);

        fake_->random.values = {0.9};
        QVERIFY(QMetaObject::invokeMethod(support::timer(*board_, "Timer1"), "timeout"));
        QVERIFY(support::hole(*board_, 4)->picture() == board_->m());
        QVERIFY(QMetaObject::invokeMethod(support::timer(*board_, "Timer2"), "timeout"));
        QCOMPARE(support::timeDisplay(*board_)->text(), QStringLiteral("59"));
    }

    // Keys 1 to 5 hit holes 1 to 5 during a round, exactly as clicks do, even
    // with the focus on a button; outside a round they do nothing.
    void keysHitHoles() {
        fake_->random.values = {0.0};
        board_->moleTick();
        QTest::keyClick(support::button(*board_, "cmdend"), Qt::Key_1);
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("0"));

        QTest::mouseClick(support::button(*board_, "Command4"), Qt::LeftButton);
        showMoleAt(0);
        QTest::keyClick(support::button(*board_, "cmdend"), Qt::Key_1);
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("5"));
        QCOMPARE(fake_->sound.played, QStringList{QStringLiteral("!!.wav")});
        QVERIFY(support::hole(*board_, 0)->picture() == board_->a());
        showMoleAt(4);
        QTest::keyClick(support::button(*board_, "cmdend"), Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("10"));
    }

    // A key on a hole without the mole reaches the round as a miss, which
    // locks the keys until the next mole (the lock's cases are the round's,
    // tst_round); clicks keep scoring meanwhile, and a held key is one press.
    void missedKeyLocksKeysUntilNextMole() {
        board_->startRound();
        showMoleAt(0);
        QTest::keyClick(support::button(*board_, "cmdend"), Qt::Key_2);
        QTest::keyClick(support::button(*board_, "cmdend"), Qt::Key_1);
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("0"));
        QVERIFY(support::hole(*board_, 0)->picture() == board_->m());
        QTest::mouseClick(support::hole(*board_, 0), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("5"));

        showMoleAt(2);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
        QApplication::sendEvent(board_.get(), &held);
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("5"));
        QTest::keyClick(support::button(*board_, "cmdend"), Qt::Key_3);
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("10"));
    }

    // A click scores only the mole, once, and asks for "!!.wav" whether or not
    // the sound can be played.
    void onlyTheMoleScores_data() {
        QTest::addColumn<bool>("soundPlays");
        QTest::newRow("sound plays") << true;
        QTest::newRow("missing wave file") << false;
    }
    void onlyTheMoleScores() {
        QFETCH(bool, soundPlays);
        fake_->sound.succeed = soundPlays;
        showMoleAt(0);
        board_->holeClicked(2); // a hole picture
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("0"));
        board_->holeClicked(0);
        board_->holeClicked(0); // the mole went back into its hole
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("5"));
        QCOMPARE(fake_->sound.played.size(), 1);
    }

    // The score message comes with both timers and the sound already stopped,
    // so no tick can end the round again under it; afterwards the board is
    // ready for a new round.
    void roundEnd() {
        board_->round.setRoundLength("1");
        board_->startRound();
        for (int hole : {2, 0, 4}) {
            showMoleAt(hole);
            board_->holeClicked(hole);
        }
        showMoleAt(3);
        bool timersStopped = false;
        int soundStops = 0;
        fake_->messages.onShow = [&] {
            timersStopped =
                !support::timer(*board_, "Timer1")->isActive() && !support::timer(*board_, "Timer2")->isActive();
            soundStops = fake_->sound.stopped;
        };
        board_->countdownTick();

        QCOMPARE(fake_->messages.shown.size(), size_t(1));
        const fakes::Message& message = fake_->messages.shown.front();
        QCOMPARE(message.text, QStringLiteral("得点は15点でした。"));
        QCOMPARE(message.title, QStringLiteral("テストゲーム"));
        QCOMPARE(message.icon, ui::MessageIcon::Information);
        QVERIFY(timersStopped);
        QCOMPARE(soundStops, 1); // the last hit's sound ends with the round

        for (ui::ImageBox* hole : support::holes(*board_))
            QVERIFY(hole->picture() == board_->a());
        QCOMPARE(support::timeDisplay(*board_)->text(), QStringLiteral("1"));
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("0"));
        QVERIFY(support::button(*board_, "Command3")->isEnabled() && support::button(*board_, "Command4")->isEnabled());
        QVERIFY(!support::timer(*board_, "Timer1")->isActive() && !support::timer(*board_, "Timer2")->isActive());

        QTest::mouseClick(support::button(*board_, "Command4"), Qt::LeftButton);
        QVERIFY(support::timer(*board_, "Timer1")->isActive() && support::timer(*board_, "Timer2")->isActive());
    }

private:
    void showMoleAt(int hole) {
        fake_->random.values = {(hole + 0.5) / 5};
        board_->moleTick();
    }
};

QTEST_MAIN(TestLauncherRound)
#include "tst_launcher_round.moc"
