// Game files dropped on the board from a file manager: taken as if chosen in
// 開く, with the same outcomes; refused during a round and for anything but a
// local .mogu or .ini file.
#include "support/board.h"
#include "support/drop.h"
#include "support/files.h"
#include "support/game.h"
#include "support/windowsgame.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString fixture(const QString& name) { return QStringLiteral(MOGU_TEST_DATA "/launcher/") + name; }
} // namespace

class TestLauncherDrop : public QObject, private support::BoardFixture {
    Q_OBJECT

private slots:
    void initTestCase() {
        ui::prepareApplication(*qApp);
        QVERIFY(dir_.isValid());
        QVERIFY(support::writeBytes(dir_.filePath("OLD.INI"),
                                    support::gameFile({{"mogu", "1"}, {"title", "OLD"}})));
        windowsGame_ = support::windowsGame(dir_.bytes()).game;
        QVERIFY(!windowsGame_.isEmpty());
    }
    void init() {
        makeBoard();
        board_->show();
    }
    void cleanup() {
        dropBoard();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // What is taken loads as a chosen file does: its folder becomes the
    // working folder, so its pictures are found; a wrong file gets the
    // wrong-file message and ends the program. A file named in code page 932
    // is taken by its bytes; a URL that names no file of this machine, or
    // would end its name early, is refused and the launcher goes on.
    void drops_data() {
        QTest::addColumn<QStringList>("dragged"); // paths, or URLs as dragged
        QTest::addColumn<QString>("place");       // a control the drop lands on
        QTest::addColumn<QString>("loaded");      // the file loaded, "" when refused
        QTest::addColumn<bool>("wrongFile");
        const QString full = fixture("full.mogu");
        const QString old = dir_.filePath("OLD.INI");
        const QString windows = ui::pathFromBytes(windowsGame_.toStdString());
        const QString windowsUrl = "file://" + QString::fromLatin1(windowsGame_.toPercentEncoding("/"));
        QTest::newRow("a game named in code page 932") << QStringList{windowsUrl} << "pBox" << windows << false;
        QTest::newRow("a game of this machine by name") << QStringList{"file://localhost" + full} << "pBox" << full
                                                        << false;
        QTest::newRow("a game of another machine") << QStringList{"file://otherhost.invalid" + full} << "pBox" << ""
                                                   << false;
        QTest::newRow("a NUL in the name") << QStringList{"file://" + old + "%00.mogu"} << "pBox" << "" << false;
        QTest::newRow("a game on the field") << QStringList{full} << "pBox" << full << false;
        QTest::newRow("a game on a button") << QStringList{full} << "Command4" << full << false;
        QTest::newRow("an older .ini") << QStringList{old} << "t" << old << false;
        QTest::newRow("several: the first") << QStringList{old, full} << "pBox" << old << false;
        QTest::newRow("another program's file") << QStringList{fixture("no-marker.ini")} << "pBox"
                                                << fixture("no-marker.ini") << true;
        // A page is taken as the game it carries; one the kit did not write carries none.
        const QString page = dir_.filePath("PAGE.HTML");
        QVERIFY(support::writeBytes(page, "<!DOCTYPE html><p>x</p>"));
        QTest::newRow("a web page not of the kit's") << QStringList{page} << "pBox" << page << true;
        QTest::newRow("a picture") << QStringList{fixture("hole.bmp")} << "pBox" << "" << false;
        QTest::newRow("a picture first") << QStringList{fixture("hole.bmp"), full} << "pBox" << "" << false;
        QTest::newRow("a game on the web") << QStringList{"http://example.invalid/full.mogu"} << "pBox" << ""
                                           << false;
    }
    void drops() {
        QFETCH(QStringList, dragged);
        QFETCH(QString, place);
        QFETCH(QString, loaded);
        QFETCH(bool, wrongFile);
        QList<QUrl> urls;
        for (const QString& name : dragged)
            urls << (name.startsWith('/') ? QUrl::fromLocalFile(name) : QUrl::fromEncoded(name.toUtf8()));
        const QWidget* target = board_->findChild<QWidget*>(place);
        QVERIFY(target);
        const QString folder = QDir::currentPath();

        const drop::Answer answer = drop::urls(board_.get(), urls, target->geometry().center());
        QCOMPARE(answer.entered, !loaded.isEmpty());
        QCOMPARE(answer.dropped, !loaded.isEmpty());
        QCOMPARE(board_->sIniPath, loaded);
        if (loaded.isEmpty()) {
            QVERIFY(!support::button(*board_, "Command4")->isEnabled());
            QCOMPARE(QDir::currentPath(), folder);
            QVERIFY(fake_->messages.shown.empty());
            QCOMPARE(fake_->end.count, 0);
            return;
        }
        QCOMPARE(answer.action, Qt::CopyAction);
        QCOMPARE(ui::workingFolder(), ui::canonicalPath(ui::folderOf(loaded)));
        QCOMPARE(fake_->end.count, wrongFile ? 1 : 0);
        if (wrongFile) {
            QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
            QCOMPARE(fake_->messages.shown[0].text, "ポコリンのiniファイルではありません。");
            return;
        }
        QVERIFY(fake_->messages.shown.empty());
        QVERIFY(support::button(*board_, "Command4")->isEnabled());
        if (loaded == fixture("full.mogu") || loaded == ui::pathFromBytes(windowsGame_.toStdString())) {
            QCOMPARE(board_->m().image().pixelColor(0, 0), QColor(255, 0, 0));
            QCOMPARE(board_->a().image().pixelColor(0, 0), QColor(128, 64, 0));
        }
    }

    // During a round 開く is disabled, and the board takes no drop; after it, it does.
    void refusedDuringARound() {
        const QString full = fixture("full.mogu");
        QVERIFY(drop::file(board_.get(), dir_.filePath("OLD.INI"), {90, 50}).dropped);
        board_->startRound();
        const drop::Answer during = drop::file(board_.get(), full, {90, 50});
        QVERIFY(!during.entered && !during.dropped);
        QCOMPARE(board_->windowTitle(), "OLD");

        board_->round.setRemaining("1");
        board_->countdownTick();
        QVERIFY(drop::file(board_.get(), full, {90, 50}).dropped);
        QCOMPARE(board_->windowTitle(), "テストゲーム");
    }

private:
    support::ScratchFolder dir_;
    QByteArray windowsGame_;
};

QTEST_MAIN(TestLauncherDrop)
#include "tst_launcher_drop.moc"
