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
        board_->Command4->setEnabled(true);
    }
    void cleanup() {
        dropBoard();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // START runs both timers, whose ticks reach the handlers, and locks both buttons.
    void start() {
        board_->round.setScore("3");
        QTest::mouseClick(board_->Command4, Qt::LeftButton);
        QVERIFY(board_->Timer1.isActive() && board_->Timer2.isActive());
        QVERIFY(!board_->Command3->isEnabled() && !board_->Command4->isEnabled());
        QCOMPARE(board_->p->text(), QStringLiteral("3"));
        QCOMPARE(fake_->sound.prepared, 1);

        fake_->random.values = {0.9};
        QVERIFY(QMetaObject::invokeMethod(&board_->Timer1, "timeout"));
        QVERIFY(board_->mogu[4]->picture() == board_->m());
        QVERIFY(QMetaObject::invokeMethod(&board_->Timer2, "timeout"));
        QCOMPARE(board_->t->text(), QStringLiteral("59"));
    }

    // Keys 1 to 5 hit holes 1 to 5 during a round, exactly as clicks do, even
    // with the focus on a button; outside a round they do nothing.
    void keysHitHoles() {
        fake_->random.values = {0.0};
        board_->moleTick();
        QTest::keyClick(board_->cmdend, Qt::Key_1);
        QCOMPARE(board_->p->text(), QStringLiteral("0"));

        QTest::mouseClick(board_->Command4, Qt::LeftButton);
        showMoleAt(0);
        QTest::keyClick(board_->cmdend, Qt::Key_1);
        QCOMPARE(board_->p->text(), QStringLiteral("5"));
        QCOMPARE(fake_->sound.played, QStringList{QStringLiteral("!!.wav")});
        QVERIFY(board_->mogu[0]->picture() == board_->a());
        showMoleAt(4);
        QTest::keyClick(board_->cmdend, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(board_->p->text(), QStringLiteral("10"));
    }

    // A key on a hole without the mole reaches the round as a miss, which
    // locks the keys until the next mole (the lock's cases are the round's,
    // tst_round); clicks keep scoring meanwhile, and a held key is one press.
    void missedKeyLocksKeysUntilNextMole() {
        board_->startRound();
        showMoleAt(0);
        QTest::keyClick(board_->cmdend, Qt::Key_2);
        QTest::keyClick(board_->cmdend, Qt::Key_1);
        QCOMPARE(board_->p->text(), QStringLiteral("0"));
        QVERIFY(board_->mogu[0]->picture() == board_->m());
        QTest::mouseClick(board_->mogu[0], Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(board_->p->text(), QStringLiteral("5"));

        showMoleAt(2);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
        QApplication::sendEvent(board_.get(), &held);
        QCOMPARE(board_->p->text(), QStringLiteral("5"));
        QTest::keyClick(board_->cmdend, Qt::Key_3);
        QCOMPARE(board_->p->text(), QStringLiteral("10"));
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
        QCOMPARE(board_->p->text(), QStringLiteral("0"));
        board_->holeClicked(0);
        board_->holeClicked(0); // the mole went back into its hole
        QCOMPARE(board_->p->text(), QStringLiteral("5"));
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
            timersStopped = !board_->Timer1.isActive() && !board_->Timer2.isActive();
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

        for (ui::ImageBox* hole : board_->mogu)
            QVERIFY(hole->picture() == board_->a());
        QCOMPARE(board_->t->text(), QStringLiteral("1"));
        QCOMPARE(board_->p->text(), QStringLiteral("0"));
        QVERIFY(board_->Command3->isEnabled() && board_->Command4->isEnabled());
        QVERIFY(!board_->Timer1.isActive() && !board_->Timer2.isActive());

        QTest::mouseClick(board_->Command4, Qt::LeftButton);
        QVERIFY(board_->Timer1.isActive() && board_->Timer2.isActive());
    }

private:
    void showMoleAt(int hole) {
        fake_->random.values = {(hole + 0.5) / 5};
        board_->moleTick();
    }
};

QTEST_MAIN(TestLauncherRound)
#include "tst_launcher_round.moc"
