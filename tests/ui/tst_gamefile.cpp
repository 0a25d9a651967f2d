// Opening a game file through the door: what the file is, with a Japanese
// reason when it is no game, and its entries by the launcher's rules from the
// one reading. GUI-less: the door needs Qt Core only.
#include "support/files.h"
#include "support/game.h"
#include "support/process.h"
#include "ui/gamefile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using State = ui::GameFile::State;

class TestGameFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void open_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("reason");
        QTest::newRow("game") << "game" << int(State::Read) << "";
        QTest::newRow("marker 0") << "marker 0" << int(State::NotAGame) << "ポコリンのiniファイルではありません。";
        QTest::newRow("another program's profile") << "no marker" << int(State::NotAGame)
                                                   << "ポコリンのiniファイルではありません。";
        QTest::newRow("missing") << "missing" << int(State::Missing) << "ファイルが見つかりません。";
        QTest::newRow("folder") << "folder" << int(State::NotAFile)
                                << "フォルダや装置などで、ふつうのファイルではありません。";
        QTest::newRow("FIFO") << "fifo" << int(State::NotAFile)
                              << "フォルダや装置などで、ふつうのファイルではありません。";
        QTest::newRow("too large") << "too large" << int(State::TooLarge)
                                   << "ファイルが大きすぎます（%1 バイト）。設定ファイルとして扱えるのは %2 バイトまでです。";
    }
    void open() {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(QString, reason);
        const QString path = dir_.filePath(kind);
        const qint64 tooLarge = qint64(mogu::kMaxProfileBytes) + 1;
        if (kind == "game")
            QVERIFY(support::writeBytes(path, support::gameFile({{"mogu", "1"}})));
        else if (kind == "marker 0")
            QVERIFY(support::writeBytes(path, support::gameFile({{"mogu", "0"}})));
        else if (kind == "no marker")
            QVERIFY(support::writeBytes(path, "[other]\r\nmogu=1\r\n"));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "too large") {
            QVERIFY(support::writeBytes(path, support::gameFile({{"mogu", "1"}})) && QFile::resize(path, tooLarge));
            reason = reason.arg(QLocale().toString(tooLarge), QLocale().toString(qint64(mogu::kMaxProfileBytes)));
        }

        const ui::GameFile file = ui::GameFile::open(path);
        QCOMPARE(int(file.state()), state);
        QCOMPARE(file.isGame(), state == int(State::Read));
        QCOMPARE(file.reason(), reason);
    }

    // A file the user may not read is unreadable, and says so.
    void unreadable() {
        const QString path = dir_.filePath(QStringLiteral("locked.mogu"));
        QVERIFY(support::writeBytes(path, support::gameFile({{"mogu", "1"}})));
        QVERIFY(support::setMode(path, 0));
        QVERIFY(support::setMode(dir_.path(), 0755));
        const support::UnprivilegedRun run = support::runUnprivileged([&] {
            const ui::GameFile file = ui::GameFile::open(path);
            QByteArray report;
            QDataStream(&report, QIODevice::WriteOnly) << int(file.state()) << file.reason();
            return report;
        });
        QVERIFY2(run.refused.isEmpty(), qPrintable(run.refused));
        QVERIFY(run.exited);
        int state = -1;
        QString reason;
        QDataStream(run.output) >> state >> reason;
        QCOMPARE(state, int(State::Unreadable));
        QCOMPARE(reason, QStringLiteral("このファイルを読む権限がありません。"));
    }

    // Every entry comes from the reading open() made, by the launcher's
    // rules: code page 932 text as Unicode, a missing entry as its launcher
    // default, any entry as asked; a file that is no file reads as empty.
    void entries() {
        const QString path = dir_.filePath(QStringLiteral("entries.mogu"));
        QVERIFY(support::writeBytes(path, support::gameFile({{"mogu", "1"},
                                                             {"title", support::cp932(QStringLiteral("ぴょこ大会"))},
                                                             {"note", "kept"}})));
        const ui::GameFile file = ui::GameFile::open(path);
        QVERIFY(support::writeBytes(path, support::gameFile({{"mogu", "0"}})));
        QCOMPARE(file.read("mogu"), QStringLiteral("1"));
        QCOMPARE(file.read("title"), QStringLiteral("ぴょこ大会"));
        QCOMPARE(file.read("point"), QStringLiteral("5"));
        QCOMPARE(file.read(mogu::kKeys[0]), QString());
        QCOMPARE(file.read(QStringLiteral("DATA"), QStringLiteral("note"), QStringLiteral("-")), QStringLiteral("kept"));
        QCOMPARE(ui::GameFile::readEntry(path, QStringLiteral("data"), QStringLiteral("mogu"), QStringLiteral("0")),
                 QStringLiteral("0"));

        const ui::GameFile missing = ui::GameFile::open(dir_.filePath(QStringLiteral("not-here.mogu")));
        QCOMPARE(missing.read("mogu"), QStringLiteral("0"));
        QCOMPARE(missing.read("sakusya"), QStringLiteral("ZUKU"));
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestGameFile)
#include "tst_gamefile.moc"
