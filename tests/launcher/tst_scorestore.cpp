// The kept best scores: the best of each game across rounds and restarts, the
// file's format and bounds, damaged lines dropped and a store of which
// nothing can be read set aside, two writers that lose neither round, where
// the store goes, and the cases where nothing can be kept.
#include "launcher/scorestore.h"
#include "settings/userfolders.h"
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
    void oldestGamesForgotten_data() {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("kept");
        QTest::newRow("count") << 10 << int(mogu::kMaxBestGames) + 5 << int(mogu::kMaxBestGames);
        // Each "%" is written as three bytes: lines of about 12000 bytes, 87 to a store.
        QTest::newRow("bytes") << 4000 << 100 << 87;
    }
    void oldestGamesForgotten() {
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
            mogu::BestScoreTable::read(readBytes(folder_ + "/best-scores.txt").toStdString());
        QVERIFY(stored);
        QVERIFY(readBytes(folder_ + "/best-scores.txt").size() <= qsizetype(mogu::kMaxBestStoreBytes));
        const std::vector<mogu::BestScore>& games = stored->games();
        QCOMPARE(int(games.size()), kept);
        QCOMPARE(games.back().game, name(played - 1));
        QVERIFY(std::any_of(games.begin(), games.end(), [&](const auto& entry) { return entry.game == name(0); }));
        QVERIFY(std::none_of(games.begin(), games.end(), [&](const auto& entry) { return entry.game == name(1); }));
    }

    // The reader takes back what the writer writes, and of a cut or a changed
    // byte it keeps every line the damage did not touch: a cut store reads
    // as its whole lines, a changed one as the untouched lines and at most
    // one more. Nothing is read only where nothing could be.
    void readKeepsWhatDamageLeaves() {
        mogu::BestScoreTable table;
        table.record("/g/a.mogu", "15");
        table.record("/g/%\n\x7F\xFF b", "-2.5");
        table.record("/g/c", "1e+20");
        const std::string whole = table.bytes();
        const std::optional<mogu::BestScoreTable> intact = mogu::BestScoreTable::read(whole);
        QVERIFY(intact);
        QCOMPARE(intact->bytes(), whole);
        const std::vector<mogu::BestScore>& games = table.games();
        // Where each line ends (at its "\n"): the header's, then the games'.
        std::vector<std::size_t> ends;
        for (std::size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1))
            ends.push_back(at);
        const auto lineOf = [&](std::size_t at) {
            return std::size_t(std::lower_bound(ends.begin(), ends.end(), at) - ends.begin());
        };
        const auto holds = [](const mogu::BestScoreTable& read, const mogu::BestScore& game) {
            return std::any_of(read.games().begin(), read.games().end(), [&](const mogu::BestScore& entry) {
                return entry.game == game.game && entry.score == game.score;
            });
        };

        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::optional<mogu::BestScoreTable> read = mogu::BestScoreTable::read(whole.substr(0, size));
            const std::size_t wholeLines =
                std::size_t(std::count_if(ends.begin() + 1, ends.end(), [&](std::size_t end) { return end < size; }));
            const bool headerOnly = size == ends[0] + 1;
            QCOMPARE(bool(read), size > ends[0] && (headerOnly || wholeLines > 0));
            if (read) {
                QCOMPARE(read->games().size(), wholeLines);
                for (std::size_t i = 0; i < wholeLines; ++i)
                    QVERIFY(holds(*read, games[i]));
            }
        }
        std::mt19937 random(1);
        for (int n = 0; n < 20000; ++n) {
            std::string changed = whole;
            const std::size_t at = random() % changed.size();
            changed[at] = char(random());
            const std::optional<mogu::BestScoreTable> read = mogu::BestScoreTable::read(changed);
            if (!read)
                continue;
            // The changed byte's line, and the next one when it was a line end.
            const std::size_t first = lineOf(at), last = ends[first] == at ? first + 1 : first;
            std::size_t untouched = 0;
            for (std::size_t i = 0; i < games.size(); ++i) {
                if (i + 1 >= first && i + 1 <= last)
                    continue;
                ++untouched;
                QVERIFY2(holds(*read, games[i]), qPrintable(QStringLiteral("byte %1 changed").arg(at)));
            }
            QVERIFY(read->games().size() <= untouched + 1);
        }
    }

    // A store of which nothing can be read is renamed beside itself, bytes
    // and all, and a new one holds the round; the round counts as the game's
    // first.
    void damagedStoreSetAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("garbage") << "file" << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
        QTest::newRow("empty") << "file" << QByteArray();
        QTest::newRow("header cut off") << "file" << QByteArray("mogu-best-scores 1 1");
        QTest::newRow("another version") << "file" << QByteArray("mogu-best-scores 2 1\n5 /g/a\n");
        QTest::newRow("no header") << "file" << QByteArray("5 /g/a\n");
        QTest::newRow("its one line cut off") << "file" << QByteArray("mogu-best-scores 1 1\n5 /g/a");
        QTest::newRow("line without a score") << "file" << QByteArray("mogu-best-scores 1 1\n/g/a.mogu\n");
        QTest::newRow("score no number") << "file" << QByteArray("mogu-best-scores 1 1\nabc /g/a.mogu\n");
        QTest::newRow("empty game") << "file" << QByteArray("mogu-best-scores 1 1\n5 \n");
        QTest::newRow("cut escape") << "file" << QByteArray("mogu-best-scores 1 1\n5 /g/%4\n");
        QTest::newRow("needless escape") << "file" << QByteArray("mogu-best-scores 1 1\n5 /g/%41\n");
        QTest::newRow("raw tab") << "file" << QByteArray("mogu-best-scores 1 1\n5 /g/\t\n");
        QTest::newRow("CRLF, every line") << "file" << QByteArray("mogu-best-scores 1 2\r\n5 /g/a\r\n6 /g/b\r\n");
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

    // A store with lines damaged by hand, cut off or past its count keeps
    // every line that can be read, as rounds of its games in turn, and drops
    // the others; nothing is set aside, and the round is measured against
    // the kept best.
    void damagedLinesLeftOut_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("round"); // SCORE GAME
        QTest::addColumn<QByteArray>("best");  // the outcome, "!" after a new best
        QTest::addColumn<QByteArray>("after");
        const auto row = [](const char* name, const QByteArray& contents, const char* round, const char* best,
                            const QByteArray& after) {
            QTest::newRow(name) << contents << QByteArray(round) << QByteArray(best) << after;
        };
        const QByteArray header = "mogu-best-scores 1 3\n";
        const QByteArray good = header + "10 /g/a.mogu\n20 /g/b.mogu\n30 /g/c.mogu\n";
        row("a line damaged by hand", header + "10 /g/a.mogu\n2O /g/b.mogu\n30 /g/c.mogu\n", "5 /g/a.mogu", "10",
            "mogu-best-scores 1 2\n30 /g/c.mogu\n10 /g/a.mogu\n");
        row("cut in a line", good.chopped(3), "5 /g/b.mogu", "20",
            "mogu-best-scores 1 2\n10 /g/a.mogu\n20 /g/b.mogu\n");
        row("cut at a line end", good.left(good.indexOf('\n', 22) + 1), "5 /g/c.mogu", "5",
            "mogu-best-scores 1 2\n10 /g/a.mogu\n5 /g/c.mogu\n");
        row("a line past the count", good + "40 /g/d.mogu\n", "50 /g/d.mogu", "50!",
            "mogu-best-scores 1 4\n10 /g/a.mogu\n20 /g/b.mogu\n30 /g/c.mogu\n50 /g/d.mogu\n");
        row("a count not as written", "mogu-best-scores 1 01\n5 /g/a\n", "1 /g/b", "1",
            "mogu-best-scores 1 2\n5 /g/a\n1 /g/b\n");
        row("blank lines and CRLF ones", header + "\n10 /g/a\n5 /g/b\r\n\n", "5 /g/a", "10",
            "mogu-best-scores 1 1\n10 /g/a\n");
        row("the same game twice: the higher best", "mogu-best-scores 1 2\n5 /g/a\n9 /g/b\n7 /g/a\n", "6 /g/b", "9",
            "mogu-best-scores 1 2\n7 /g/a\n9 /g/b\n");
        QByteArray tooMany = "mogu-best-scores 1 " + QByteArray::number(qsizetype(mogu::kMaxBestGames) + 1) + "\n";
        for (std::size_t n = 0; n <= mogu::kMaxBestGames; ++n)
            tooMany += "5 " + bytes(game(int(n))) + "\n";
        QByteArray keptOfThem = "mogu-best-scores 1 " + QByteArray::number(qsizetype(mogu::kMaxBestGames)) + "\n";
        for (std::size_t n = 2; n <= mogu::kMaxBestGames; ++n)
            keptOfThem += "5 " + bytes(game(int(n))) + "\n";
        row("too many games: the oldest forgotten", tooMany, "1 /g/new", "1", keptOfThem + "1 /g/new\n");
    }
    void damagedLinesLeftOut() {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, round);
        QFETCH(QByteArray, best);
        QFETCH(QByteArray, after);
        const QString store = folder_ + "/best-scores.txt";
        QVERIFY(QDir().mkpath(folder_));
        QVERIFY(writeBytes(store, contents));
        const qsizetype space = round.indexOf(' ');
        const std::optional<mogu::BestScoreOutcome> kept = mogu::BestScoreStore(str(folder_))
                                                               .record(round.mid(space + 1).toStdString(),
                                                                       round.left(space).toStdString());
        QVERIFY(kept);
        QCOMPARE(bytes(kept->best) + (kept->newBest ? "!" : ""), best);
        QCOMPARE(readBytes(store), after);
        QCOMPARE(entries(folder_), (QStringList{"best-scores.lock", "best-scores.txt"}));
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

    // Where the store and the user's games go: a relative HOME or XDG value
    // counts for nothing (the working folder follows each game), a home that
    // HOME does not give comes from the password database, and without a home
    // there is no folder, so nothing is kept. "@" is the test's folder, which
    // is also the working folder; "-" is a variable not set.
    void userFolders_data() {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("passwordHome");
        QTest::addColumn<QByteArray>("userDirs"); // PATH:CONTENTS of a user-dirs.dirs, or ""
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("documents");
        const auto row = [](const char* name, const char* home, const char* dataHome, const char* configHome,
                            const char* passwordHome, const QByteArray& userDirs, const char* data,
                            const char* documents) {
            QTest::newRow(name) << QByteArray(home) << QByteArray(dataHome) << QByteArray(configHome)
                                << QByteArray(passwordHome) << userDirs << QByteArray(data) << QByteArray(documents);
        };
        row("HOME", "@/h", "-", "-", "@/p", "", "@/h/.local/share", "@/h/Documents");
        row("HOME with a slash at its end", "@/h/", "-", "-", "@/p", "", "@/h/.local/share", "@/h/Documents");
        row("XDG_DATA_HOME", "@/h", "@/x/", "-", "@/p", "", "@/x", "@/h/Documents");
        row("relative XDG_DATA_HOME", "@/h", "x", "-", "@/p", "", "@/h/.local/share", "@/h/Documents");
        row("empty XDG_DATA_HOME", "@/h", "", "-", "@/p", "", "@/h/.local/share", "@/h/Documents");
        row("HOME not set: the password database's", "-", "-", "-", "@/p", "", "@/p/.local/share", "@/p/Documents");
        row("empty HOME", "", "-", "-", "@/p", "", "@/p/.local/share", "@/p/Documents");
        row("relative HOME", "h", "-", "-", "@/p", "", "@/p/.local/share", "@/p/Documents");
        row("no home anywhere", "-", "-", "-", "", "", "", "");
        row("a relative home in the password database", "-", "-", "-", "p", "", "", "");
        row("no home, but XDG_DATA_HOME", "-", "@/x", "-", "", "", "@/x", "");
        row("documents under HOME", "@/h", "-", "-", "@/p",
            "@/h/.config/user-dirs.dirs:# made by hand\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/\xe3\x83\x89\xe3\x82\xad\xe3\x83\xa5\xe3\x83\xa1\xe3\x83\xb3\xe3\x83\x88\"\n",
            "@/h/.local/share", "@/h/\xe3\x83\x89\xe3\x82\xad\xe3\x83\xa5\xe3\x83\xa1\xe3\x83\xb3\xe3\x83\x88");
        row("documents in an absolute folder, escaped", "@/h", "-", "@/c", "@/p",
            "@/c/user-dirs.dirs:XDG_DOCUMENTS_DIR=\"@/say \\\"hi\\\"/\"\n", "@/h/.local/share", "@/say \"hi\"");
        row("documents the password database's home holds", "-", "-", "-", "@/p",
            "@/p/.config/user-dirs.dirs:XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "@/p/.local/share", "@/p/Docs");
        row("relative documents", "@/h", "-", "-", "@/p", "@/h/.config/user-dirs.dirs:XDG_DOCUMENTS_DIR=\"Docs\"\n",
            "@/h/.local/share", "@/h/Documents");
        row("relative XDG_CONFIG_HOME", "@/h", "-", "c", "@/p",
            "@/c/user-dirs.dirs:XDG_DOCUMENTS_DIR=\"@/elsewhere\"\n", "@/h/.local/share", "@/h/Documents");
        row("no home, documents under $HOME", "-", "-", "@/c", "",
            "@/c/user-dirs.dirs:XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "", "");
    }
    void userFolders() {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, passwordHome);
        QFETCH(QByteArray, userDirs);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, documents);
        const QByteArray root = QFile::encodeName(dir_->path());
        const auto path = [&](QByteArray text) { return text.replace('@', root).toStdString(); };
        const auto variable = [&](const QByteArray& value) {
            return value == "-" ? std::nullopt : std::optional<std::string>(path(value));
        };
        if (!userDirs.isEmpty()) {
            const qsizetype colon = userDirs.indexOf(':');
            const QString file = QFile::decodeName(QByteArray::fromStdString(path(userDirs.left(colon))));
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QVERIFY(writeBytes(file, QByteArray::fromStdString(path(userDirs.mid(colon + 1)))));
        }
        const mogu::UserEnvironment environment{.home = variable(home), .dataHome = variable(dataHome),
                                                .configHome = variable(configHome),
                                                .passwordHome = path(passwordHome)};
        const support::WorkingFolder start;
        QVERIFY(QDir::setCurrent(dir_->path()));
        const std::string dataFolder = mogu::dataHomeFolder(environment);
        const std::string documentsFolder = mogu::documentsFolder(environment);
        QVERIFY(start.restore());
        QCOMPARE(dataFolder, path(data));
        QCOMPARE(documentsFolder, path(documents));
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
