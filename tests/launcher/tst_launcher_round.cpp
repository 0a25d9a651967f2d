// A round driven tick by tick with a fixed random source: moles, hits and
// their sound, the countdown and the end of the round with its message.
#include "settings/textnum.h"
#include "support/board.h"
#include "ui/platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <cmath>

class TestLauncherRound : public QObject, private support::BoardFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() {
        makeBoard();
        // What a load leaves: pictures, a title and START enabled.
        board_->m = support::filledPicture(Qt::red);
        board_->a = support::filledPicture(Qt::black);
        board_->setWindowTitle(QStringLiteral("テストゲーム"));
        board_->Command4->setEnabled(true);
    }
    void cleanup() {
        dropBoard();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // START runs both timers, whose ticks reach the handlers, and locks both buttons.
    void start() {
        board_->p->setText(QStringLiteral("3"));
        QTest::mouseClick(board_->Command4, Qt::LeftButton);
        QVERIFY(board_->Timer1.isActive() && board_->Timer2.isActive());
        QVERIFY(!board_->Command3->isEnabled() && !board_->Command4->isEnabled());
        QCOMPARE(board_->p->text(), QStringLiteral("3"));
        QCOMPARE(fake_->sound.prepared, 1);

        fake_->random.values = {0.9};
        QVERIFY(QMetaObject::invokeMethod(&board_->Timer1, "timeout"));
        QVERIFY(board_->mogu[4]->picture() == board_->m);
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
        QVERIFY(board_->mogu[0]->picture() == board_->a);
        showMoleAt(4);
        QTest::keyClick(board_->cmdend, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(board_->p->text(), QStringLiteral("10"));
    }

    // A key on a hole without the mole is a miss that locks the keys until the
    // next mole; a held key is one press; clicks keep scoring meanwhile.
    void missedKeyLocksKeysUntilNextMole() {
        board_->startRound();
        showMoleAt(0);
        QTest::keyClick(board_->cmdend, Qt::Key_2);
        QTest::keyClick(board_->cmdend, Qt::Key_1);
        QCOMPARE(board_->p->text(), QStringLiteral("0"));
        QVERIFY(board_->mogu[0]->picture() == board_->m);
        QTest::mouseClick(board_->mogu[0], Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(board_->p->text(), QStringLiteral("5"));

        showMoleAt(2);
        QTest::keyClick(board_->cmdend, Qt::Key_3);
        QCOMPARE(board_->p->text(), QStringLiteral("10"));
        QTest::keyClick(board_->cmdend, Qt::Key_3); // the mole is gone: a miss
        showMoleAt(2);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
        QApplication::sendEvent(board_.get(), &held);
        QCOMPARE(board_->p->text(), QStringLiteral("10"));
        QTest::keyClick(board_->cmdend, Qt::Key_3);
        QCOMPARE(board_->p->text(), QStringLiteral("15"));
    }

    // Pressing 1 to 5 over and over at every mole scores only the moles that
    // 1 happens to hit; aiming scores every mole.
    void mashingScoresNoMoreThanAiming() {
        const QList<int> moles = {0, 2, 4, 1, 3, 0, 4, 2, 1, 3};
        board_->startRound();
        for (int hole : moles) {
            showMoleAt(hole);
            for (int round = 0; round < 3; ++round) {
                for (int key = Qt::Key_1; key <= Qt::Key_5; ++key)
                    QTest::keyClick(board_->cmdend, Qt::Key(key));
            }
        }
        QCOMPARE(board_->p->text(), QStringLiteral("10"));

        board_->p->setText(QStringLiteral("0"));
        for (int hole : moles) {
            showMoleAt(hole);
            QTest::keyClick(board_->cmdend, Qt::Key(Qt::Key_1 + hole));
        }
        QCOMPARE(board_->p->text(), QStringLiteral("50"));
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
        fake_->random.values = {random};
        board_->moleTick();
        for (int i = 0; i < 5; ++i)
            QVERIFY(board_->mogu[i]->picture() == (i == hole ? board_->m : board_->a));
    }

    // Each hit adds pnom by the lenient rule and asks for "!!.wav" once, whether
    // or not the sound can be played; the score is always a number that reads
    // back as itself and never moves against the points.
    void hits_data() {
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("soundPlays");
        QTest::addColumn<QString>("score");
        QTest::newRow("5") << "5" << true << "15";
        QTest::newRow("2.5") << "2.5" << true << "7.5";
        QTest::newRow("abc") << "abc" << true << "0";
        QTest::newRow("missing wave file") << "5" << false << "15";
        // The score stops at the largest number its 15-digit text can hold.
        QTest::newRow("1e308") << "1e308" << true << "1.79769313486231e+308";
        QTest::newRow("largest double") << "1.7976931348623157e308" << true << "1.79769313486231e+308";
        QTest::newRow("-1e308") << "-1e308" << true << "-1.79769313486231e+308";
        QTest::newRow("tiny") << "1e-300" << true << "3e-300";
    }
    void hits() {
        QFETCH(QString, points);
        QFETCH(bool, soundPlays);
        QFETCH(QString, score);
        board_->pnom = points;
        fake_->sound.succeed = soundPlays;
        const double sign = mogu::lenientNumber(points.toStdString()) < 0 ? -1 : 1;
        double last = 0;
        for (int hole : {1, 3, 1}) {
            showMoleAt(hole);
            QTest::mouseClick(board_->mogu[hole], Qt::LeftButton, {}, QPoint(10, 10));
            QVERIFY(board_->mogu[hole]->picture() == board_->a);
            const std::optional<double> shown = mogu::strictNumber(board_->p->text().toStdString());
            QVERIFY2(shown && std::isfinite(*shown), qPrintable(board_->p->text()));
            QVERIFY(sign * *shown >= sign * last);
            last = *shown;
        }
        QCOMPARE(board_->p->text(), score);
        QCOMPARE(fake_->sound.played, QStringList(3, QStringLiteral("!!.wav")));
    }

    void onlyTheMoleScores() {
        showMoleAt(0);
        board_->holeClicked(2); // a hole picture
        QCOMPARE(board_->p->text(), QStringLiteral("0"));
        board_->holeClicked(0);
        board_->holeClicked(0); // the mole went back into its hole
        QCOMPARE(board_->p->text(), QStringLiteral("5"));
        QCOMPARE(fake_->sound.played.size(), 1);
    }

    // Before any pictures are loaded every hole and m are the empty picture;
    // that is never a hit.
    void emptyHolesNeverScore() {
        board_->m = {};
        board_->a = {};
        for (int hole = 0; hole < 5; ++hole) {
            showMoleAt(hole);
            board_->holeClicked(hole);
        }
        QCOMPARE(board_->p->text(), QStringLiteral("0"));
        QVERIFY(fake_->sound.played.isEmpty());
    }

    // The countdown steps by 1 and never below 0; the round ends at 0 or at
    // once when the time is no positive number.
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
        board_->tnom = length;
        board_->t->setText(length);
        QString shown;
        fake_->messages.onShow = [&] { shown = board_->t->text(); };
        board_->startRound();
        for (int tick = 1; tick < ticks; ++tick) {
            board_->countdownTick();
            QVERIFY2(fake_->messages.shown.empty(), qPrintable(QString::number(tick)));
        }
        board_->countdownTick();
        QCOMPARE(fake_->messages.shown.size(), size_t(1));
        QCOMPARE(shown, shownAtEnd);
    }

    // The score message comes with both timers and the sound already stopped,
    // so no tick can end the round again under it; afterwards the board is
    // ready for a new round.
    void roundEnd() {
        board_->tnom = QStringLiteral("1");
        board_->t->setText(QStringLiteral("1"));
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
            QVERIFY(hole->picture() == board_->a);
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
