// Loading a game file through 開く: the marker check, the steps that dress the
// board, and the rule that a failing step keeps what it would have set.
// The fixtures are code page 932 with CRLF line ends, as the maker writes them.
#include "assets/builtin.h"
#include "settings/colours.h"
#include "settings/keys.h"
#include "support/board.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/game.h"
#include "support/windowsgame.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString fixture(const QString& name) { return QStringLiteral(MOGU_TEST_DATA "/launcher/") + name; }

QColor back(const QWidget* widget) { return widget->palette().color(QPalette::Window); }
QColor ink(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }
QColor firstPixel(const ui::Picture& picture) { return picture.image().pixelColor(0, 0); }
QColor colour(std::uint32_t value) { return ui::colourFromValue(value); }
} // namespace

class TestLauncherLoad : public QObject, private support::BoardFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() { makeBoard(); }
    void cleanup() {
        dropBoard();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // A file whose marker makes it a game loads (any number other than 0,
    // not only the maker's 1); anything else shows the error and ends the
    // program before the board changes. Which markers make a game is the
    // marker rule's (tst_tables), which files are games the door's
    // (tst_gamefile).
    void marker_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << "marker-0.mogu" << false;
        QTest::newRow("typed name of a missing file") << "does-not-exist.mogu" << false;
        QTest::newRow("-1") << "marker-minus1.mogu" << true;
    }
    void marker() {
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        open(file);
        QCOMPARE(board_->sIniPath, fixture(file));
        QCOMPARE(support::button(*board_, "Command4")->isEnabled(), accepted);
        // A game that loads gets the sound ready and its hit sound read for its
        // first hit; a rejected file does not.
        QCOMPARE(fake_->sound.prepared, accepted ? 1 : 0);
        QCOMPARE(fake_->sound.loaded, accepted ? QStringList{QStringLiteral("!!.wav")} : QStringList{});
        if (accepted) {
            QVERIFY(fake_->messages.shown.empty());
            QCOMPARE(fake_->end.count, 0);
            QCOMPARE(board_->windowTitle(), QStringLiteral("もぐらたたき"));
        } else {
            QCOMPARE(fake_->messages.shown.size(), size_t(1));
            const fakes::Message& message = fake_->messages.shown.front();
            QCOMPARE(message.text, QStringLiteral("ポコリンのiniファイルではありません。"));
            QCOMPARE(message.title, QStringLiteral("ピョコラ"));
            QCOMPARE(message.icon, ui::MessageIcon::Error);
            QCOMPARE(fake_->end.count, 1);
            QCOMPARE(board_->windowTitle(), QStringLiteral("ピョコラ"));
        }
    }

    void cancelChangesNothing() {
        const QString folder = QDir::currentPath();
        fake_->files.answers.push_back(std::nullopt);
        board_->openGame();
        QCOMPARE(fake_->files.filters.size(), size_t(1));
        QCOMPARE(fake_->files.filters.front(), ui::toQtNameFilters(launcher::Form1::kOpenFilter));
        QCOMPARE(fake_->files.lastNames, QStringList{QString()});
        QVERIFY(board_->sIniPath.isEmpty());
        QVERIFY(!support::button(*board_, "Command4")->isEnabled());
        QVERIFY(fake_->messages.shown.empty());
        QCOMPARE(fake_->end.count, 0);
        QCOMPARE(QDir::currentPath(), folder);
    }

    // 開く starts among the user's games: the kit's folder in the documents
    // once the maker has made it, else the documents folder; then where the
    // last game was opened.
    void openStartsAmongTheUsersGames() {
        const support::ScratchFolder home;
        const support::EnvironmentVariable homeVariable("HOME", home.bytes());
        const support::EnvironmentVariable config("XDG_CONFIG_HOME", home.bytes() + "/.config");
        const QString documents = home.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(documents));
        fake_->files.answers = {std::nullopt, std::nullopt, fixture(QStringLiteral("full.mogu")), std::nullopt};
        board_->openGame();
        QVERIFY(QDir().mkpath(documents + QStringLiteral("/mogukit")));
        board_->openGame();
        board_->openGame();
        board_->openGame();
        QCOMPARE(fake_->files.startFolders.mid(0, 2), (QStringList{documents, documents + QStringLiteral("/mogukit")}));
        QCOMPARE(fake_->files.lastNames, (QStringList{QString(), QString(), QString(), fixture(QStringLiteral("full.mogu"))}));
    }

    // Every key set: pictures found from the settings file's folder (one of
    // them in a subfolder, written with a Windows separator), colours, texts
    // and positions; the score is left alone.
    void fullGame() {
        board_->round.setScore("7");
        open(QStringLiteral("full.mogu"));
        QCOMPARE(QDir::current().canonicalPath(), QDir(fixture(QString())).canonicalPath());

        QCOMPARE(firstPixel(board_->m()), QColor(255, 0, 0));
        QCOMPARE(firstPixel(board_->a()), QColor(128, 64, 0));
        QSet<quintptr> identities{board_->m().identity(), board_->a().identity()};
        for (ui::ImageBox* hole : support::holes(*board_)) {
            QCOMPARE(firstPixel(hole->picture()), QColor(128, 64, 0));
            identities.insert(hole->picture().identity());
        }
        QCOMPARE(identities.size(), 7); // a and the holes apart from each other and from m
        // One decode of the hole picture: the holes share a's pixels.
        for (ui::ImageBox* hole : support::holes(*board_))
            QCOMPARE(hole->picture().image().constBits(), board_->a().image().constBits());

        QCOMPARE(back(board_.get()), colour(mogu::kPurple));
        QCOMPARE(back(support::field(*board_)), colour(mogu::kBlack));
        for (QLabel* display : {support::timeDisplay(*board_), support::scoreDisplay(*board_)}) {
            QCOMPARE(back(display), colour(mogu::kBlue));
            QCOMPARE(ink(display), colour(mogu::kYellow));
        }

        QCOMPARE(ui::fromUtf8(board_->round.roundLength()), QStringLiteral("30"));
        QCOMPARE(support::timeDisplay(*board_)->text(), QStringLiteral("30"));
        QCOMPARE(ui::fromUtf8(board_->round.pointsPerHit()), QStringLiteral("2.5"));
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("7"));
        QCOMPARE(board_->windowTitle(), QStringLiteral("テストゲーム"));
        QCOMPARE(board_->http(), QStringLiteral("http://example.invalid/game/"));
        QCOMPARE(board_->sakusya(), QStringLiteral("テスト"));
        const QList<QPoint> places = {{11, 4}, {60, 4}, {110, 4}, {30, 70}, {80, 70}}; // x1 is 10.6
        for (int i = 0; i < 5; ++i)
            QCOMPARE(support::hole(*board_, i)->pos(), places[i]);
        QVERIFY(support::button(*board_, "Command4")->isEnabled());
        QVERIFY(fake_->messages.shown.empty());
    }

    // Whole codes apply; a lower-case code and a code without its closing "&"
    // leave the design colours.
    void onlyWholeColourCodes() {
        open(QStringLiteral("colours.mogu"));
        QCOMPARE(back(board_.get()), colour(mogu::kBlack));
        QCOMPARE(back(support::field(*board_)), colour(mogu::kGreen));
        for (QLabel* display : {support::timeDisplay(*board_), support::scoreDisplay(*board_)}) {
            QCOMPARE(back(display), colour(mogu::kBlack));
            QCOMPARE(ink(display), colour(mogu::kOrange));
        }
    }

    // A missing mole picture, an unreadable hole picture and x3 "abc" each keep
    // what was there, on a fresh board and over a first game; the rest loads.
    void failingStepsKeepTheirValue_data() {
        QTest::addColumn<QString>("first");
        QTest::newRow("first load") << QString();
        QTest::newRow("over full.mogu") << QStringLiteral("full.mogu");
    }
    void failingStepsKeepTheirValue() {
        QFETCH(QString, first);
        if (!first.isEmpty())
            open(first);
        const quintptr mole = board_->m().identity();
        const quintptr hole = board_->a().identity();
        std::array<quintptr, 5> holes{};
        for (int i = 0; i < 5; ++i)
            holes[i] = support::hole(*board_, i)->picture().identity();
        const int thirdLeft = support::hole(*board_, 2)->x();
        const QColor window = back(board_.get());

        open(QStringLiteral("skips.mogu"));
        QCOMPARE(board_->m().identity(), mole);
        QCOMPARE(board_->a().identity(), hole);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(support::hole(*board_, i)->picture().identity(), holes[i]);
        const QList<QPoint> places = {{20, 20}, {76, 20}, {thirdLeft, 20}, {44, 68}, {100, 68}};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(support::hole(*board_, i)->pos(), places[i]);
        QCOMPARE(back(board_.get()), window);
        QCOMPARE(board_->windowTitle(), QStringLiteral("スキップ"));
        QVERIFY(support::button(*board_, "Command4")->isEnabled());
        QVERIFY(fake_->messages.shown.empty());
    }

    // A file with only the marker takes every launcher default: empty names clear
    // the pictures, positions return to the design's; missing colours keep the
    // first game's. The dialog offers the previous file.
    void markerOnlyOverAFirstGame() {
        open(QStringLiteral("full.mogu"));
        open(QStringLiteral("only-mogu.mogu"));
        QCOMPARE(fake_->files.lastNames, (QStringList{QString(), fixture(QStringLiteral("full.mogu"))}));
        QVERIFY(board_->m().isEmpty() && board_->a().isEmpty());
        for (ui::ImageBox* hole : support::holes(*board_))
            QVERIFY(hole->picture().isEmpty());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(support::hole(*board_, i)->pos(), QPoint(mogu::kHolePlaces[i].x, mogu::kHolePlaces[i].y));
        QCOMPARE(back(board_.get()), colour(mogu::kPurple));
        QCOMPARE(ui::fromUtf8(board_->round.roundLength()), QStringLiteral("60"));
        QCOMPARE(support::timeDisplay(*board_)->text(), QStringLiteral("60"));
        QCOMPARE(ui::fromUtf8(board_->round.pointsPerHit()), QStringLiteral("5"));
        QCOMPARE(board_->windowTitle(), QStringLiteral("もぐらたたき"));
        QCOMPARE(board_->http(), QStringLiteral("なし"));
        QCOMPARE(board_->sakusya(), QStringLiteral("ZUKU"));
    }

    // The same file for mole and hole still gives pictures of their own, so a
    // freshly loaded hole is no hit.
    void samePictureStaysApart() {
        open(QStringLiteral("same-picture.mogu"));
        QVERIFY(!board_->m().isEmpty());
        for (int i = 0; i < 5; ++i) {
            QVERIFY(support::hole(*board_, i)->picture() != board_->m());
            board_->holeClicked(i);
        }
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("0"));
        QVERIFY(fake_->sound.played.isEmpty());
    }

    // msp sets the mole timer at each load; a file without it plays at 500 ms
    // even after a faster game. START runs the mole timer at that pace.
    void moleSpeed_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("interval");
        QTest::newRow("msp 200") << QStringList{"speed-200.mogu"} << 200;
        QTest::newRow("maker default 500") << QStringList{"full.mogu"} << 500;
        QTest::newRow("no msp after msp 200") << QStringList{"speed-200.mogu", "only-mogu.mogu"} << 500;
    }
    void moleSpeed() {
        QFETCH(QStringList, files);
        QFETCH(int, interval);
        for (const QString& file : files)
            open(file);
        board_->startRound();
        QVERIFY(support::timer(*board_, "Timer1")->isActive());
        QCOMPARE(support::timer(*board_, "Timer1")->interval(), interval);
        QCOMPARE(support::timer(*board_, "Timer2")->interval(), 1000);
    }

    // 200 bytes of double-byte characters come back as 126: the cut at 127
    // never splits a character.
    void longTitleIsCut() {
        open(QStringLiteral("long-title.mogu"));
        QCOMPARE(board_->windowTitle(), QStringLiteral("あいうえお").repeated(20).left(63));
    }

    // A game named on the command line (as the desktop passes it) loads as
    // though chosen in the dialog: its folder becomes the working folder, so its
    // pictures are found; a relative name counts from where the program started.
    void fileGivenOutsideTheDialog() {
        QDir::setCurrent(QStringLiteral(MOGU_TEST_DATA));
        QVERIFY(board_->openGameFile(QStringLiteral("launcher/full.mogu")));
        QCOMPARE(QDir::current().canonicalPath(), QDir(fixture(QString())).canonicalPath());
        QCOMPARE(board_->sIniPath, QFileInfo(fixture(QStringLiteral("full.mogu"))).absoluteFilePath());
        QCOMPARE(firstPixel(board_->m()), QColor(255, 0, 0));
        QVERIFY(fake_->files.answers.empty() && fake_->files.filters.empty());

        QVERIFY(!board_->openGameFile(fixture(QStringLiteral("no-marker.ini"))));
        QCOMPARE(fake_->messages.shown.size(), size_t(1));
        QCOMPARE(fake_->end.count, 1);
    }

    // A game made anywhere names the kit's pictures by the maker's defaults:
    // where its folder has no such file, the board shows the kit's own; a
    // file of that name in the game's folder still wins.
    void kitPicturesWhereTheGameLacksThem_data() {
        QTest::addColumn<bool>("ownMole"); // the game's folder has a "mogu.ico" of its own
        QTest::newRow("a folder without the kit's pictures") << false;
        QTest::newRow("a mole of its own under the kit's name") << true;
    }
    void kitPicturesWhereTheGameLacksThem() {
        QFETCH(bool, ownMole);
        QTemporaryDir dir;
        const QString game = dir.filePath(QStringLiteral("game.mogu"));
        QVERIFY(support::writeBytes(game, support::gameFile({{"mogu", "1"}, {"mname", "mogu.ico"}, {"aname", "KIHON.ICO"}})));
        if (ownMole)
            QVERIFY(QFile::copy(fixture(QStringLiteral("pics/mole.bmp")), dir.filePath(QStringLiteral("mogu.ico"))));
        QVERIFY(board_->openGameFile(game));
        using mogu::assets::Builtin;
        if (ownMole)
            QCOMPARE(firstPixel(board_->m()), QColor(255, 0, 0));
        else
            QCOMPARE(board_->m().image(), mogu::assets::image(Builtin::Mole));
        QCOMPARE(board_->a().image(), mogu::assets::image(Builtin::Hole));
        for (ui::ImageBox* hole : support::holes(*board_)) {
            QCOMPARE(hole->picture().image(), mogu::assets::image(Builtin::Hole));
            QVERIFY(hole->picture() != board_->a());
        }
    }

    // A game made on Windows, chosen in the dialog, which lists its code page
    // 932 names lossily: it loads from its own folder, where its pictures are
    // found under their code page 932 names.
    void windowsGameFromTheDialog() {
        const support::ScratchFolder dir;
        const QByteArray game = support::windowsGame(dir.bytes()).game;
        QVERIFY(!game.isEmpty());
        fake_->files.answers.push_back(QFile::decodeName(game));
        board_->openGame();
        QCOMPARE(board_->sIniPath, ui::pathFromBytes(game.toStdString()));
        QVERIFY(fake_->messages.shown.empty());
        QCOMPARE(board_->windowTitle(), QStringLiteral("ソフトのもぐら"));
        QCOMPARE(ui::workingFolder(), ui::canonicalPath(ui::folderOf(board_->sIniPath)));
        QCOMPARE(firstPixel(board_->m()), QColor(255, 0, 0));
        for (ui::ImageBox* hole : support::holes(*board_))
            QCOMPARE(firstPixel(hole->picture()), QColor(128, 64, 0));
    }

    // A named file that is not there was never chosen: a message naming it as
    // missing, readably whatever its bytes, and the board stays as it was,
    // ready for 開く.
    void namedFileMissing_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8") << QByteArray("not-here.mogu") << "not-here.mogu";
        QTest::newRow("code page 932") << support::kMogura + ".mogu" << "もぐら.mogu";
    }
    void namedFileMissing() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const QString folder = QDir::currentPath();
        const QString missing = fixture(ui::pathFromBytes(name.toStdString()));
        QVERIFY(!board_->openGameFile(missing));
        QCOMPARE(fake_->messages.shown.size(), size_t(1));
        const fakes::Message& message = fake_->messages.shown[0];
        QCOMPARE(message.text, QStringLiteral("ゲームファイルが見つかりません。\n") + fixture(shown));
        QCOMPARE(message.title, QStringLiteral("ピョコラ"));
        QCOMPARE(message.icon, ui::MessageIcon::Error);
        QCOMPARE(fake_->end.count, 0);
        QVERIFY(board_->sIniPath.isEmpty());
        QCOMPARE(board_->windowTitle(), QStringLiteral("ピョコラ"));
        QVERIFY(support::button(*board_, "Command3")->isEnabled()
                && !support::button(*board_, "Command4")->isEnabled());
        QCOMPARE(QDir::currentPath(), folder);
    }

private:
    void open(const QString& name) {
        fake_->files.answers.push_back(fixture(name));
        board_->openGame();
    }
};

QTEST_MAIN(TestLauncherLoad)
#include "tst_launcher_load.moc"
