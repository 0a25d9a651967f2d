// Opening a game file through the door: what the file is, with a Japanese
// reason when it is no game, and its entries by the launcher's rules from the
// one reading. GUI-less: the door needs Qt Core only.
#include "support/files.h"
#include "support/game.h"
#include "support/windowsgame.h"
#include "support/process.h"
#include "settings/codepage.h"
#include "ui/gamefile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using State = mogu::RegularFile::State;

class TestGameFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void open_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("game");
        QTest::addColumn<QString>("reason");
        QTest::newRow("game") << "game" << int(State::Read) << true << "";
        QTest::newRow("marker 0") << "marker 0" << int(State::Read) << false << "ポコリンのiniファイルではありません。";
        QTest::newRow("another program's profile") << "no marker" << int(State::Read) << false
                                                   << "ポコリンのiniファイルではありません。";
        QTest::newRow("missing") << "missing" << int(State::Missing) << false << "ファイルが見つかりません。";
        QTest::newRow("folder") << "folder" << int(State::NotAFile) << false
                                << "フォルダや装置などで、ふつうのファイルではありません。";
        QTest::newRow("FIFO") << "fifo" << int(State::NotAFile) << false
                              << "フォルダや装置などで、ふつうのファイルではありません。";
        QTest::newRow("too large") << "too large" << int(State::TooLarge) << false
                                   << "ファイルが大きすぎます（%1 バイト）。設定ファイルとして扱えるのは %2 バイトまでです。";
    }
    void open() {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(bool, game);
        QFETCH(QString, reason);
        const QString path = dir_.filePath(kind);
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
            QVERIFY(support::writeTooLarge(path));
            reason = reason.arg(QLocale().toString(support::kTooLargeBytes),
                                QLocale().toString(qint64(mogu::kMaxProfileBytes)));
        }

        const ui::GameFile file = ui::GameFile::open(path);
        QCOMPARE(int(file.fileState()), state);
        QCOMPARE(file.isGame(), game);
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
            QDataStream(&report, QIODevice::WriteOnly) << int(file.fileState()) << file.reason();
            return report;
        });
        QVERIFY2(run.refused.isEmpty(), qPrintable(run.refused));
        QVERIFY(run.exited);
        int state = -1;
        QString reason;
        QDataStream(run.output) >> state >> reason;
        QCOMPARE(state, int(State::Failed));
        QCOMPARE(reason, QStringLiteral("このファイルを読む権限がありません。"));
    }

    // Every entry comes from the reading open() made, by the launcher's
    // rules: code page 932 text as Unicode, a missing entry as its launcher
    // default; a file that is no file reads as empty.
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
        QCOMPARE(ui::GameFile::open(path).read("mogu"), QStringLiteral("0"));

        const ui::GameFile missing = ui::GameFile::open(dir_.filePath(QStringLiteral("not-here.mogu")));
        QCOMPARE(missing.read("mogu"), QStringLiteral("0"));
        QCOMPARE(missing.read("sakusya"), QStringLiteral("ZUKU"));
    }

    // A path holds any bytes: what is not UTF-8 comes back byte for byte, and
    // UTF-8 reads as its characters (one past U+FFFF is no byte of its own).
    void pathsKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8") << QByteArray("/tmp/もぐら😀.mogu");
        QTest::newRow("code page 932") << "/tmp/" + support::kMogura + ".mogu";
        QTest::newRow("a 0x5C trail byte") << support::kSofuto + "/x.mogu";
        QTest::newRow("a lone lead, a lone trail, 0xFF") << QByteArray("\xE3\x81.\x80\xFF");
        QTest::newRow("a surrogate and an overlong slash as UTF-8 would not write them")
            << QByteArray("\xED\xA0\x80\xC0\xAF");
        QTest::newRow("a character whose low surrogate looks like a byte, then that byte")
            << QByteArray("\xF0\x9F\x92\x80\x80");
        QTest::newRow("a byte order mark") << QByteArray("\xEF\xBB\xBF" "a");
    }
    void pathsKeepTheirBytes() {
        QFETCH(QByteArray, bytes);
        const std::string core = bytes.toStdString();
        const QString path = ui::pathFromBytes(core);
        QCOMPARE(QByteArray::fromStdString(ui::pathBytes(path)), bytes);
        if (mogu::isValidUtf8(core))
            QCOMPARE(path.toUtf8(), bytes);
    }

    // A message shows each part of a path as it reads, lossily where it must.
    void pathsReadInMessages_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("/tmp/もぐら.mogu") << "/tmp/もぐら.mogu";
        QTest::newRow("code page 932 under UTF-8") << "/ゲーム/" + support::kSofuto + "/" + support::kMogura + ".mogu"
                                                   << "/ゲーム/ソフト/もぐら.mogu";
        QTest::newRow("halfwidth katakana") << QByteArray("\xC0\xAF.mogu") << "ﾀｯ.mogu";
        QTest::newRow("neither") << QByteArray("/tmp/\xFF\xFE.mogu") << "/tmp/\uFFFD\uFFFD.mogu";
    }
    void pathsReadInMessages() {
        QFETCH(QByteArray, bytes);
        QTEST(ui::displayPath(ui::pathFromBytes(bytes.toStdString())), "shown");
    }

    // A game made on Windows opens, reads and is written under its own code
    // page 932 name, and its folder gets no file beside it; a failed write
    // names it readably.
    void gameUnderACodePage932Name() {
        const support::WindowsGame made = support::windowsGame(dir_.bytes());
        QVERIFY(!made.game.isEmpty());
        const QString path = ui::pathFromBytes(made.game.toStdString());
        const QByteArrayList entries = support::raw::entries(made.folder);
        const QByteArray original = support::raw::read(made.game);

        const ui::GameFile game = ui::GameFile::open(path);
        QVERIFY(game.isGame());
        QCOMPARE(game.read("title"), QStringLiteral("ソフトのもぐら"));
        ui::GameFileBatch batch(path);
        QVERIFY(batch.begin());
        QVERIFY(batch.put(QStringLiteral("data"), QStringLiteral("point"), QStringLiteral("7")));
        QVERIFY(batch.commit());
        QCOMPARE(support::raw::read(made.game), original + "point=7\r\n");
        QCOMPARE(support::raw::entries(made.folder), entries);

        QCOMPARE(::chmod(made.game.constData(), 0444), 0);
        ui::GameFileBatch refusing(path);
        QVERIFY(refusing.begin());
        QVERIFY(refusing.put(QStringLiteral("data"), QStringLiteral("point"), QStringLiteral("8")));
        const ui::SaveResult refused = refusing.commit();
        QVERIFY(!refused);
        QVERIFY2(refused.message.startsWith(QStringLiteral("\"%1/ソフト/もぐら.mogu\"を作成できませんでした。")
                                                .arg(dir_.path())),
                 qPrintable(refused.message));
        QCOMPARE(support::raw::entries(made.folder), entries);
    }

    // A NUL would end a name early for the system: a path holding one opens,
    // reads and writes nothing, not the file its first part names.
    void aNulNamesNoFile() {
        const QString game = dir_.filePath(QStringLiteral("nul.mogu"));
        const QByteArray bytes = support::gameFile({{"mogu", "1"}});
        QVERIFY(support::writeBytes(game, bytes));
        const QString cut = game + QChar(0) + QStringLiteral(".mogu");
        QCOMPARE(int(ui::GameFile::open(cut).fileState()), int(State::Missing));
        QCOMPARE(ui::GameFile::open(cut).read("mogu"), "0");
        QVERIFY(!ui::fileStatus(cut));
        ui::GameFileBatch batch(cut);
        const ui::SaveResult refused = batch.begin();
        QCOMPARE(refused.status, mogu::WriteStatus::IoError);
        QVERIFY2(refused.message.endsWith("この場所では使えないファイル名です。\nファイルは変更されていません。"),
                 qPrintable(refused.message));
        QCOMPARE(support::readBytes(game), bytes);
    }

    // The open dialog writes a name that is not UTF-8 lossily; it stands for
    // the one entry Qt writes so, and for nothing when none or several are.
    void namesFromQtsDialog_data() {
        QTest::addColumn<QByteArrayList>("layout"); // "folder/" or a file, as bytes
        QTest::addColumn<QByteArray>("chosen");     // what Qt shows and gives back lossily
        QTest::addColumn<QByteArray>("found");      // "" for nothing
        const QByteArray mogura = support::kMogura + ".mogu";
        const QByteArray sofuto = support::kSofuto + "/";
        QTest::newRow("UTF-8") << QByteArrayList{"game.mogu"} << QByteArray("game.mogu") << QByteArray("game.mogu");
        QTest::newRow("a typed name of no file") << QByteArrayList{} << QByteArray("新作.mogu")
                                                 << QByteArray("新作.mogu");
        QTest::newRow("code page 932") << QByteArrayList{mogura, "game.mogu"} << mogura << mogura;
        QTest::newRow("in a folder named in code page 932")
            << QByteArrayList{sofuto, sofuto + mogura} << sofuto + mogura << sofuto + mogura;
        QTest::newRow("two names Qt writes alike")
            << QByteArrayList{"\x82\xE0.mogu", "\x82\xE1.mogu"} << QByteArray("\x82\xE0.mogu") << QByteArray();
        QTest::newRow("a lossy name of no file") << QByteArrayList{} << mogura << QByteArray();
    }
    void namesFromQtsDialog() {
        QFETCH(QByteArrayList, layout);
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, found);
        const support::ScratchFolder dir;
        const QByteArray root = dir.bytes() + '/';
        for (const QByteArray& entry : layout)
            QVERIFY(entry.endsWith('/') ? support::raw::makeFolder(root + entry) : support::raw::write(root + entry, "x"));
        const std::optional<QString> path = ui::fromQtPath(QFile::decodeName(root + chosen));
        QCOMPARE(path.has_value(), !found.isEmpty());
        if (path)
            QCOMPARE(QByteArray::fromStdString(ui::pathBytes(*path)), root + found);
    }

private:
    support::ScratchFolder dir_;
};

QTEST_GUILESS_MAIN(TestGameFile)
#include "tst_gamefile.moc"
