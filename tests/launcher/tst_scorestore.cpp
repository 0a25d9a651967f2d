// The kept best scores: the best of each game across rounds and restarts, the
// file's format and bounds, a damaged store set aside and rebuilt, two
// writers that lose neither round, and the cases where nothing can be kept.
#include "launcher/scorestore.h"
#include "support/files.h"
#include "support/process.h"
#include "support/skip.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using support::entries;
using support::readBytes;
using support::writeBytes;

std::string str(const QString& text) { return text.toStdString(); }

QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// The path of the nth game.
std::string game(int n) { return "/games/" + std::to_string(n) + ".mogu"; }

} // namespace

class TestBestScores : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        folder_ = dir_->filePath("data"); // made by the first round kept
    }
    void cleanup() {
        if (dir_)
            support::setMode(dir_->path(), 0700);
        dir_.reset();
    }

    // Each round is kept by a new store, as by a launcher started again; the
    // best is the highest by value, shown in its own round's text, and only a
    // higher score is a new best.
    void bestAcrossRounds_data() {
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<QStringList>("bests");
        QTest::addColumn<QString>("newBests"); // one letter per round: y new best, - not
        QTest::newRow("higher, then lower") << QStringList{"10", "20", "15"} << QStringList{"10", "20", "20"} << "-y-";
        QTest::newRow("a tie is no new best") << QStringList{"10", "10"} << QStringList{"10", "10"} << "--";
        QTest::newRow("by value, not by text")
            << QStringList{"9", "10", "100", "99"} << QStringList{"9", "10", "100", "100"} << "-yy-";
        QTest::newRow("fractions and negatives")
            << QStringList{"-5", "-2.5", "-3"} << QStringList{"-5", "-2.5", "-2.5"} << "-y-";
        QTest::newRow("the best's own text") << QStringList{"1e+20", "99999"} << QStringList{"1e+20", "1e+20"} << "--";
        QTest::newRow("largest score") << QStringList{"1.79769313486231e+308", "1.79769313486231e+308"}
                                       << QStringList{"1.79769313486231e+308", "1.79769313486231e+308"} << "--";
    }
    void bestAcrossRounds() {
        QFETCH(QStringList, scores);
        QFETCH(QStringList, bests);
        QFETCH(QString, newBests);
        for (qsizetype round = 0; round < scores.size(); ++round) {
            const std::optional<mogu::BestScoreOutcome> kept =
                mogu::BestScoreStore(str(folder_)).record(game(1), str(scores[round]));
            QVERIFY2(kept, qPrintable(scores[round]));
            QCOMPARE(QString::fromStdString(kept->best), bests[round]);
            QCOMPARE(kept->newBest, newBests[round] == 'y');
        }
        QCOMPARE(entries(folder_), (QStringList{"best-scores.lock", "best-scores.txt"}));
    }

    // Games are told apart by their path, whatever bytes it holds; the file
    // keeps one line per game, the game played last at the end.
    void gamesKeepSeparateBests() {
        const std::string odd = "/g/with space/%41\n\t\x7F\xFF.mogu";
        mogu::BestScoreStore store(str(folder_));
        QVERIFY(store.record("/g/a.mogu", "15"));
        QVERIFY(store.record(odd, "5"));
        QCOMPARE(store.record("/g/a.mogu", "10")->best, "15");
        QCOMPARE(readBytes(folder_ + "/best-scores.txt"),
                 QByteArray("mogu-best-scores 1 2\n5 /g/with space/%2541%0A%09%7F\xFF.mogu\n15 /g/a.mogu\n"));

        mogu::BestScoreStore again(str(folder_));
        const std::optional<mogu::BestScoreOutcome> oddBest = again.record(odd, "6");
        QVERIFY(oddBest && oddBest->newBest);
        QCOMPARE(oddBest->best, "6");
        QCOMPARE(again.record("/g/a.mogu", "1")->best, "15");
        QCOMPARE(again.record("/g/a", "1")->best, "1");
    }

    // Past the bound the games played longest ago go first; playing a game
    // again makes it the newest. The count bounds short names, the byte
    // bound long ones, and a full store on disk takes one more game the same way.
    void oldestGamesDropped_data() {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("kept");
        QTest::newRow("count") << 10 << int(mogu::kMaxBestGames) + 5 << int(mogu::kMaxBestGames);
        // Each "%" is written as three bytes: lines of about 12000 bytes, 87 to a store.
        QTest::newRow("bytes") << 4000 << 100 << 87;
    }
    void oldestGamesDropped() {
        QFETCH(int, nameBytes);
        QFETCH(int, played);
        QFETCH(int, kept);
        const auto name = [&](int n) {
            std::string text = std::to_string(n);
            return text + std::string(std::size_t(nameBytes) - text.size(), '%');
        };
        mogu::BestScoreTable table;
        for (int n = 0; n < played - 1; ++n) {
            table.record(name(n), "5");
            if (n == played - kept)
                table.record(name(0), "5"); // the oldest, about to go, is played again
        }
        QVERIFY(QDir().mkpath(folder_));
        QVERIFY(writeBytes(folder_ + "/best-scores.txt", bytes(table.bytes())));
        QVERIFY(mogu::BestScoreStore(str(folder_)).record(name(played - 1), "5"));

        const std::optional<mogu::BestScoreTable> stored =
            mogu::BestScoreTable::parse(readBytes(folder_ + "/best-scores.txt").toStdString());
        QVERIFY(stored);
        QVERIFY(readBytes(folder_ + "/best-scores.txt").size() <= qsizetype(mogu::kMaxBestStoreBytes));
        const std::vector<mogu::BestScore>& games = stored->games();
        QCOMPARE(int(games.size()), kept);
        QCOMPARE(games.back().game, name(played - 1));
        QVERIFY(std::any_of(games.begin(), games.end(), [&](const auto& entry) { return entry.game == name(0); }));
        QVERIFY(std::none_of(games.begin(), games.end(), [&](const auto& entry) { return entry.game == name(1); }));
    }

    // The reader takes exactly what the writer writes: any cut of a store is
    // refused, and a changed byte is refused or reads back as itself.
    void parseTakesOnlyWhatItWrites() {
        mogu::BestScoreTable table;
        table.record("/g/a.mogu", "15");
        table.record("/g/%\n\x7F\xFF b", "-2.5");
        table.record("/g/c", "1e+20");
        const std::string whole = table.bytes();
        QVERIFY(mogu::BestScoreTable::parse(whole));
        for (std::size_t size = 0; size < whole.size(); ++size)
            QVERIFY2(!mogu::BestScoreTable::parse(whole.substr(0, size)), qPrintable(QString::number(size)));
        std::mt19937 random(1);
        for (int n = 0; n < 20000; ++n) {
            std::string changed = whole;
            changed[random() % changed.size()] = char(random());
            if (const std::optional<mogu::BestScoreTable> read = mogu::BestScoreTable::parse(changed))
                QCOMPARE(read->bytes(), changed);
        }
    }

    // A store that is not what this program writes is renamed beside itself,
    // bytes and all, and a new one holds the round; the round counts as the
    // game's first.
    void damagedStoreSetAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("contents");
        const QByteArray good = "mogu-best-scores 1 2\n10 /g/a.mogu\n20 /g/b.mogu\n";
        QTest::newRow("garbage") << "file" << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
        QTest::newRow("empty") << "file" << QByteArray();
        QTest::newRow("cut in a line") << "file" << good.chopped(3);
        QTest::newRow("cut at a line end") << "file" << good.left(good.indexOf('\n', 22) + 1);
        QTest::newRow("a line past the count") << "file" << good + "5 /g/c.mogu\n";
        QTest::newRow("another version") << "file" << QByteArray("mogu-best-scores 2 0\n");
        QTest::newRow("count with a zero before it") << "file" << QByteArray("mogu-best-scores 1 01\n5 /g\n");
        QTest::newRow("line without a score") << "file" << QByteArray("mogu-best-scores 1 1\n/g/a.mogu\n");
        QTest::newRow("score no number") << "file" << QByteArray("mogu-best-scores 1 1\nabc /g/a.mogu\n");
        QTest::newRow("empty game") << "file" << QByteArray("mogu-best-scores 1 1\n5 \n");
        QTest::newRow("cut escape") << "file" << QByteArray("mogu-best-scores 1 1\n5 /g/%4\n");
        QTest::newRow("needless escape") << "file" << QByteArray("mogu-best-scores 1 1\n5 /g/%41\n");
        QTest::newRow("raw tab") << "file" << QByteArray("mogu-best-scores 1 1\n5 /g/\t\n");
        QTest::newRow("CRLF") << "file" << QByteArray("mogu-best-scores 1 1\r\n5 /g/a\r\n");
        QTest::newRow("the same game twice") << "file" << QByteArray("mogu-best-scores 1 2\n5 /g/a\n6 /g/a\n");
        QByteArray tooMany = "mogu-best-scores 1 " + QByteArray::number(qsizetype(mogu::kMaxBestGames) + 1) + "\n";
        for (std::size_t n = 0; n <= mogu::kMaxBestGames; ++n)
            tooMany += "5 " + bytes(game(int(n))) + "\n";
        QTest::newRow("too many games") << "file" << tooMany;
        QByteArray oversized = "mogu-best-scores 1 1\n5 /";
        oversized += QByteArray(qsizetype(mogu::kMaxBestStoreBytes), 'g') + "\n";
        QTest::newRow("oversized") << "file" << oversized;
        QTest::newRow("a folder in its place") << "folder" << QByteArray("kept inside");
        QTest::newRow("a FIFO in its place") << "fifo" << QByteArray();
    }
    void damagedStoreSetAside() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, contents);
        const QString store = folder_ + "/best-scores.txt";
        const QString aside = store + ".damaged-1";
        QVERIFY(QDir().mkpath(folder_));
        if (kind == "file") {
            QVERIFY(writeBytes(store, contents));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(store));
            QVERIFY(writeBytes(store + "/inside", contents));
        } else {
            QVERIFY(mkfifo(QFile::encodeName(store).constData(), 0600) == 0);
        }

        const std::optional<mogu::BestScoreOutcome> kept = mogu::BestScoreStore(str(folder_)).record("/g/a.mogu", "7");
        QVERIFY(kept);
        QCOMPARE(kept->best, "7");
        QVERIFY(!kept->newBest);
        QCOMPARE(readBytes(store), QByteArray("mogu-best-scores 1 1\n7 /g/a.mogu\n"));
        if (kind == "file")
            QCOMPARE(readBytes(aside), contents);
        else if (kind == "folder")
            QCOMPARE(readBytes(aside + "/inside"), contents);
        else
            QVERIFY(QFileInfo(aside).exists() && !QFileInfo(aside).isFile());
        QCOMPARE(entries(folder_), (QStringList{"best-scores.lock", "best-scores.txt", "best-scores.txt.damaged-1"}));
    }

    // Every damaged store is kept under a name of its own; with every name
    // taken the store is left as it is and nothing is kept.
    void everyDamagedStoreKept() {
        const QString store = folder_ + "/best-scores.txt";
        QVERIFY(QDir().mkpath(folder_));
        for (int n = 1; n <= 2; ++n) {
            QVERIFY(writeBytes(store, "damage " + QByteArray::number(n)));
            QVERIFY(mogu::BestScoreStore(str(folder_)).record("/g/a.mogu", "7"));
        }
        QCOMPARE(readBytes(store + ".damaged-1"), QByteArray("damage 1"));
        QCOMPARE(readBytes(store + ".damaged-2"), QByteArray("damage 2"));

        for (int n = 3; n <= mogu::BestScoreStore::kMaxSetAside; ++n)
            QVERIFY(writeBytes(store + ".damaged-" + QString::number(n), ""));
        QVERIFY(writeBytes(store, "damage 101"));
        QVERIFY(!mogu::BestScoreStore(str(folder_)).record("/g/a.mogu", "7"));
        QCOMPARE(readBytes(store), QByteArray("damage 101"));
    }

    // File permissions stop every user but the super-user: these run as one they stop.
    void asUser_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("storeMode");
        QTest::addColumn<bool>("kept");
        QTest::newRow("unreadable store: set aside") << 0777 << 0 << true;
        QTest::newRow("read-only folder: nothing kept") << 0555 << 0644 << false;
    }
    void asUser() {
        QFETCH(int, folderMode);
        QFETCH(int, storeMode);
        QFETCH(bool, kept);
        const QString store = folder_ + "/best-scores.txt";
        const QByteArray before = "mogu-best-scores 1 1\n10 /g/a.mogu\n";
        QVERIFY(QDir().mkpath(folder_));
        QVERIFY(writeBytes(store, before));
        QVERIFY(support::setMode(store, mode_t(storeMode)));
        QVERIFY(support::setMode(folder_, mode_t(folderMode)) && support::setMode(dir_->path(), 0755));
        const support::UnprivilegedRun run = support::runUnprivileged([&] {
            const std::optional<mogu::BestScoreOutcome> outcome =
                mogu::BestScoreStore(str(folder_)).record("/g/a.mogu", "7");
            return outcome ? bytes(outcome->best) : QByteArray("nothing");
        });
        QVERIFY(support::setMode(folder_, 0700));
        QVERIFY(run.exited);
        if (!run.refused.isEmpty())
            MOGU_SKIP_WITHOUT_PRIVILEGE(qPrintable(run.refused));
        if (kept) {
            QCOMPARE(run.output, QByteArray("7"));
            QCOMPARE(readBytes(store + ".damaged-1"), before);
            QCOMPARE(readBytes(store), QByteArray("mogu-best-scores 1 1\n7 /g/a.mogu\n"));
        } else {
            QCOMPARE(run.output, QByteArray("nothing"));
            QCOMPARE(readBytes(store), before);
            QCOMPARE(entries(folder_), QStringList{"best-scores.txt"});
        }
    }

    // Where no round can be kept, nothing is written and nothing is answered.
    void nothingKept_data() {
        QTest::addColumn<QString>("folder"); // under the test's folder; "" for none
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QByteArray>("score");
        QTest::newRow("no folder") << "" << QByteArray("/g/a.mogu") << QByteArray("5");
        QTest::newRow("folder below a file") << "file/data" << QByteArray("/g/a.mogu") << QByteArray("5");
        QTest::newRow("folder is a file") << "file" << QByteArray("/g/a.mogu") << QByteArray("5");
        QTest::newRow("no game") << "data" << QByteArray() << QByteArray("5");
        QTest::newRow("game path too long") << "data" << QByteArray(qsizetype(mogu::kMaxGamePathBytes) + 1, 'g')
                                            << QByteArray("5");
        QTest::newRow("score no number") << "data" << QByteArray("/g/a.mogu") << QByteArray("abc");
        QTest::newRow("score too long") << "data" << QByteArray("/g/a.mogu") << QByteArray(33, '1');
    }
    void nothingKept() {
        QFETCH(QString, folder);
        QFETCH(QByteArray, game);
        QFETCH(QByteArray, score);
        QVERIFY(writeBytes(dir_->filePath("file"), "not a folder"));
        mogu::BestScoreStore store(folder.isEmpty() ? std::string() : str(dir_->filePath(folder)));
        QVERIFY(!store.record(game.toStdString(), score.toStdString()));
        QCOMPARE(entries(dir_->path()), QStringList{"file"});
        QCOMPARE(readBytes(dir_->filePath("file")), QByteArray("not a folder"));
    }

    // Two launchers ending rounds at once: one finds the lock taken by the
    // other, which keeps its rounds meanwhile; once given the lock it reads the
    // store again, and both games and the higher best of the shared one stay.
    void writersInterleaved() {
        QVERIFY(QDir().mkpath(folder_));
        const int other = open(QFile::encodeName(folder_ + "/best-scores.lock").constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(other >= 0);
        QVERIFY(flock(other, LOCK_EX) == 0);

        mogu::BestScoreStore first(str(folder_));
        mogu::BestScoreStore second(str(folder_));
        QList<int> asked;
        std::optional<mogu::BestScoreOutcome> secondShared, secondOwn;
        first.lockWait = [&](int tries) {
            asked << tries;
            flock(other, LOCK_UN);
            secondShared = second.record("/g/shared.mogu", "30");
            secondOwn = second.record("/g/own.mogu", "9");
            return true;
        };
        const std::optional<mogu::BestScoreOutcome> firstShared = first.record("/g/shared.mogu", "20");
        close(other);

        QCOMPARE(asked, QList<int>{0});
        QVERIFY(secondShared && secondOwn && firstShared);
        QCOMPARE(secondShared->best, "30");
        QCOMPARE(firstShared->best, "30");
        QVERIFY(!firstShared->newBest);
        QCOMPARE(readBytes(folder_ + "/best-scores.txt"),
                 QByteArray("mogu-best-scores 1 2\n9 /g/own.mogu\n30 /g/shared.mogu\n"));
    }

    // A lock never given is waited for as long as lockWait says, then the
    // round is not kept: the launcher does not hang on another one.
    void lockNeverGiven() {
        QVERIFY(QDir().mkpath(folder_));
        const int other = open(QFile::encodeName(folder_ + "/best-scores.lock").constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(other >= 0 && flock(other, LOCK_EX) == 0);
        mogu::BestScoreStore store(str(folder_));
        QList<int> asked;
        store.lockWait = [&](int tries) {
            asked << tries;
            return tries < 2;
        };
        QVERIFY(!store.record("/g/a.mogu", "5"));
        close(other);
        QCOMPARE(asked, (QList<int>{0, 1, 2}));
        QCOMPARE(entries(folder_), QStringList{"best-scores.lock"});
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_;
};

QTEST_GUILESS_MAIN(TestBestScores)
#include "tst_scorestore.moc"
