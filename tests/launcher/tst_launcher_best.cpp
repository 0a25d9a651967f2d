// The kept best score on the board: the score message keeps its first line
// and adds the best of the game loaded, across rounds, games and a launcher
// started again; where nothing can be kept the message is the one line.
#include "support/board.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/game.h"
#include "ui/platform.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

class TestLauncherBest : public QObject, private support::BoardFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() {
        QVERIFY(dir_.isValid());
        QVERIFY(dir_.clear());
        restart();
    }
    void cleanup() {
        dropBoard();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // Rounds of two games, with the launcher started again in between: each
    // game shows its own best, and only a higher score is a new record. Two
    // games whose code page 932 names Qt would write alike (もぐら, もげら) are
    // two games.
    void bestAcrossRoundsGamesAndRestarts() {
        struct Step {
            const char* game;
            int hits;
            bool restart;
            const char* message;
        };
        const Step steps[] = {
            {"a", 2, false, "得点は10点でした。\n最高得点：10点"},
            {"a", 1, false, "得点は5点でした。\n最高得点：10点"},
            {"a", 3, false, "得点は15点でした。\n最高得点：15点　新記録です！"},
            {"b", 1, false, "得点は5点でした。\n最高得点：5点"},
            {"a", 3, true, "得点は15点でした。\n最高得点：15点"},
            {"b", 0, false, "得点は0点でした。\n最高得点：5点"},
            {"b", 2, true, "得点は10点でした。\n最高得点：10点　新記録です！"},
            {"\x82\xE0\x82\xAE\x82\xE7", 2, false, "得点は10点でした。\n最高得点：10点"},
            {"\x82\xE0\x82\xB0\x82\xE7", 1, true, "得点は5点でした。\n最高得点：5点"},
            {"\x82\xE0\x82\xAE\x82\xE7", 1, false, "得点は5点でした。\n最高得点：10点"},
        };
        for (const Step& step : steps) {
            if (step.restart)
                restart();
            QVERIFY(load(game(step.game)));
            QCOMPARE(playRound(step.hits), QString::fromUtf8(step.message));
        }
    }

    // A game file gone by the round's end still counts under the path it was
    // loaded from, so the best is there when the file comes back.
    void gameGoneByTheRoundsEnd() {
        const QString path = game("gone");
        QVERIFY(load(path));
        board_->startRound();
        QVERIFY(QFile::remove(path));
        QCOMPARE(playRound(3), QStringLiteral("得点は15点でした。\n最高得点：15点"));

        restart();
        QVERIFY(load(game("gone")));
        QCOMPARE(playRound(1), QStringLiteral("得点は5点でした。\n最高得点：15点"));
    }

    // No game to keep a best for, no folder to keep it in: the design's one
    // line, and the board is reset as ever.
    void nothingKept_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("no game loaded") << "data" << false;
        QTest::newRow("no writable folder") << "file/data" << true;
        QTest::newRow("no store") << "" << true;
    }
    void nothingKept() {
        QFETCH(QString, folder);
        QFETCH(bool, loaded);
        QVERIFY(support::writeBytes(dir_.filePath("file"), "not a folder"));
        board_->bestScoreFolder = folder.isEmpty() ? QString() : dir_.filePath(folder);
        if (loaded) {
            QVERIFY(load(game("a")));
        } else {
            // What a load would have set, but no game file.
            board_->setMolePicture(support::filledPicture(Qt::red));
            board_->setHolePicture(support::filledPicture(Qt::black));
            board_->round.setRoundLength("1");
        }
        QCOMPARE(playRound(1), QStringLiteral("得点は5点でした。"));
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("0"));
        QVERIFY(support::button(*board_, "Command3")->isEnabled() && support::button(*board_, "Command4")->isEnabled());
        QVERIFY(!QFileInfo::exists(dir_.filePath("data")));
    }

private:
    // A new board, as a launcher started again, keeping its bests in the
    // user's data folder, which XDG_DATA_HOME puts in the test's folder.
    void restart() {
        dropBoard();
        makeBoard();
        const support::EnvironmentVariable dataHome("XDG_DATA_HOME", dir_.bytes() + "/data");
        board_->bestScoreFolder = ui::userDataFolder();
        QVERIFY(board_->bestScoreFolder.startsWith(dir_.filePath("data/")));
    }

    // A game of one-second rounds at 5 points a hit, written afresh under
    // the name of these bytes.
    QString game(const QByteArray& name) {
        const QByteArray path = dir_.bytes() + '/' + name + ".mogu";
        const bool written =
            support::raw::write(path, support::gameFile({{"mogu", "1"}, {"point", "5"}, {"time", "1"}}));
        return written ? ui::pathFromBytes(path.toStdString()) : QString();
    }

    bool load(const QString& path) {
        if (path.isEmpty() || !board_->loadGameFile(path))
            return false;
        // Pictures of their own, so that holes tell the mole from a hole.
        board_->setMolePicture(support::filledPicture(Qt::red));
        board_->setHolePicture(support::filledPicture(Qt::black));
        return true;
    }

    // Plays a round (started unless it runs) with `hits` moles hit; the score message.
    QString playRound(int hits) {
        if (!support::timer(*board_, "Timer2")->isActive())
            board_->startRound();
        for (int hit = 0; hit < hits; ++hit) {
            fake_->random.values = {0.5};
            board_->moleTick();
            board_->holeClicked(2);
        }
        fake_->messages.shown.clear();
        board_->countdownTick();
        return fake_->messages.shown.size() == 1 ? fake_->messages.shown.front().text : QString();
    }

    support::ScratchFolder dir_;
};

QTEST_MAIN(TestLauncherBest)
#include "tst_launcher_best.moc"
