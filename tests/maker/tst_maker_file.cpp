// Creating the settings file from the wizard's fields: the exact bytes, code
// page 932, existing files kept, repeated creates, failures that leave the
// old file as it was, where the file goes, and the pictures it takes along.
#include "assets/builtin.h"
#include "launcher/form1.h"
#include "support/board.h"
#include "maker/wizard.h"
#include "settings/profilefile.h"
#include "support/controls.h"
#include "support/drag.h"
#include "support/environment.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/windowsgame.h"
#include "support/wizard.h"
#include "support/game.h"
#include "support/process.h"
#include "support/profiletools.h"
#include "support/skip.h"
#include "ui/gamefile.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <cerrno>
#include <memory>

namespace {

using enum maker::PageId;
using support::readBytes;
using support::writeBytes;

QByteArray fixture(const char* name) { return readBytes(QStringLiteral(MOGU_TEST_DATA "/maker/") + name); }

const QString kCreated = QStringLiteral("\"pokorin.mogu\"で作成しました。");

} // namespace

class TestMakerFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() { QVERIFY(dir_.isValid()); }
    void cleanup() {
        wizard_.reset();
        fake_.reset();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(workingFolder_.restore());
        QVERIFY(dir_.clear());
    }

    // The short road with every default gives the kit's sample game: "[data]"
    // and the 23 lines, CRLF, code page 932.
    void defaultsByClicks() {
        makeWizard();
        wizard_->start();
        click({{Form1, "Command1"}, {Form2, "Command3"}, {Form3, "Command3"}, {Form4, "Command3"}, {Form5, "Command3"},
               {Form6, "Command3"}, {Form7, "Command1"}, {Form10, "Command3"}, {Form8, "Command1"}});

        // The detail pages were never shown, and their defaults are written all the same.
        for (const maker::PageId page : {Form11, Form12, Form13})
            QVERIFY(!wizard_->builtPage(page));
        QCOMPARE(readBytes(outputPath()), readBytes(QStringLiteral(MOGU_KIT_DIR "/sample.mogu")));
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].text, createdMessage());
        QCOMPARE(fake_->messages.shown[0].title, QStringLiteral("ポコリン"));
        QCOMPARE(fake_->messages.shown[0].icon, ui::MessageIcon::Information);
        QVERIFY(wizard_->page(Form8)->isVisible());
    }

    // Japanese text is stored in code page 932 and reads back unchanged through
    // the launcher's reader, halfwidth katakana whose bytes happen to form UTF-8 too.
    void japaneseTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("NEC and IBM extensions") << QStringLiteral("ぴょこ大会①～")
                                                << QByteArray::fromHex("82d282e582b191e589ef87408160");
        QTest::newRow("halfwidth katakana") << QStringLiteral("ﾃｽ") << QByteArray::fromHex("c3bd");
    }
    void japaneseTitle() {
        QFETCH(QString, title);
        QFETCH(QByteArray, stored);
        makeWizard();
        field(Form7, "title")->setText(title);
        create();
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].text, createdMessage());
        QVERIFY(readBytes(outputPath()).contains("\r\ntitle=" + stored + "\r\n"));
        QCOMPARE(QString::fromStdString(support::readProfileString(outputPath().toStdString(), "data", "title", "")), title);
    }

    // Text whose bytes would make the file read as UTF-8 is refused for what it
    // is: the field is named, the reason given, and no disk is blamed. ("痼ｱ" is
    // a three-byte UTF-8 character in code page 932 bytes; the rest of the file
    // is ASCII.)
    void textThatWouldChangeTheFileIsRefused() {
        makeWizard();
        field(Form7, "title")->setText(QStringLiteral("title"));
        field(Form7, "hp")->setText(QStringLiteral("none"));
        create();
        const QByteArray old = readBytes(outputPath());
        field(Form7, "title")->setText(QStringLiteral("痼ｱ"));
        create();
        QCOMPARE(fake_->messages.shown.size(), std::size_t(2));
        const fakes::Message& message = fake_->messages.shown[1];
        QCOMPARE(message.icon, ui::MessageIcon::Error);
        for (const QString& part : {QStringLiteral("タイトル"), QStringLiteral("痼"), QStringLiteral("別の文字")})
            QVERIFY2(message.text.contains(part), qPrintable(message.text));
        for (const QString& diskWord : {QStringLiteral("ディスク"), QStringLiteral("書き込"), QStringLiteral("詳細")})
            QVERIFY2(!message.text.contains(diskWord), qPrintable(message.text));
        QCOMPARE(readBytes(outputPath()), old);
    }

    // A file far beyond what a settings file can be is not read, and not
    // replaced: the message names it and its size; the typed values stay.
    void tooLargeFileIsKept() {
        makeWizard();
        const qint64 size = qint64(200) * 1024 * 1024;
        QVERIFY(support::writeTooLarge(outputPath(), "[data]\r\n", size));
        field(Form7, "title")->setText(QStringLiteral("大きな"));
        create();
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        const fakes::Message& message = fake_->messages.shown[0];
        QCOMPARE(message.icon, ui::MessageIcon::Error);
        for (const QString& part : {outputPath(), QStringLiteral("大きすぎ"), QLocale().toString(size)})
            QVERIFY2(message.text.contains(part), qPrintable(message.text));
        QCOMPARE(QFileInfo(outputPath()).size(), size);
        QCOMPARE(field(Form7, "title")->text(), QStringLiteral("大きな"));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pokorin.mogu"});
    }

    // Other sections, comments, blank lines and keys stay byte for byte; the 23 keys change in place.
    void existingFileKept() {
        makeWizard();
        QVERIFY(writeBytes(outputPath(), fixture("existing.mogu")));
        create();
        QCOMPARE(readBytes(outputPath()), fixture("existing-made.mogu"));
    }

    void secondCreateChangesOnlyTheTitle() {
        makeWizard();
        create();
        const QList<QByteArray> before = readBytes(outputPath()).split('\n');
        field(Form7, "title")->setText(QStringLiteral("New"));
        create();
        const QList<QByteArray> after = readBytes(outputPath()).split('\n');
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (before[i].startsWith("title="))
                QCOMPARE(after[i], QByteArray("title=New\r"));
            else
                QCOMPARE(after[i], before[i]);
        }
        QCOMPARE(fake_->messages.shown.size(), std::size_t(2));
        QCOMPARE(fake_->messages.shown[1].text, createdMessage());
    }

    // Each colour field's swatch shows the colour the board draws for it. A
    // code the launcher will not show is stored as typed, and the message
    // names its entry after the first line; the board shows its part's own
    // colour.
    void coloursTheGameShows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named"); // the field's label in the message, "" for none
        QTest::newRow("the window, purple") << "wcolor" << "&H00C000C0&" << "";
        QTest::newRow("the window, a colour not on the card") << "wcolor" << "&H00C0FFFF&" << "ウインドウの背景色";
        QTest::newRow("the field, no code") << "mcolor" << "FFFF80" << "もぐら表示場所の背景色";
        QTest::newRow("the text, in lower case") << "fontcolor" << "&h000000ff&" << "文字色";
        QTest::newRow("behind the text, empty") << "backcolor" << "" << "文字の背景色";
    }
    void coloursTheGameShows() {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        makeWizard();
        field(*mogu::findKey(key.toStdString()))->setText(typed);
        create();
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        const QStringList lines = fake_->messages.shown[0].text.split(u'\n');
        QCOMPARE(lines.first(), kCreated);
        const QString line = "「" + named + "」はピョコラで使えない色のため、既定の色で表示されます。";
        QCOMPARE(lines.filter("ピョコラで使えない色").size(), named.isEmpty() ? 0 : 1);
        QCOMPARE(lines.mid(1).contains(line), !named.isEmpty());
        const std::string stored = support::readProfileString(outputPath().toStdString(), "data", key.toStdString(), "?");
        QCOMPARE(QString::fromStdString(stored), typed);

        fakes::Services player;
        launcher::Form1 board(player.services());
        QVERIFY(board.openGameFile(outputPath()));
        const QMap<QString, QColor> drawn{
            {"wcolor", board.palette().color(QPalette::Window)},
            {"mcolor", support::field(board)->palette().color(QPalette::Window)},
            {"fontcolor", support::timeDisplay(board)->palette().color(QPalette::WindowText)},
            {"backcolor", support::timeDisplay(board)->palette().color(QPalette::Window)}};
        for (auto colour = drawn.cbegin(); colour != drawn.cend(); ++colour) {
            QWidget* swatch = field(*mogu::findKey(colour.key().toStdString()))->findChild<QWidget*>("swatch");
            QVERIFY(swatch);
            QCOMPARE(swatch->grab().toImage().pixelColor(swatch->rect().center()), colour.value());
        }
    }

    // A mole dragged in the preview is written where it was dropped.
    void draggedMoleIsWritten() {
        makeWizard();
        wizard_->start();
        click({{Form1, "Command1"}, {Form2, "Command3"}, {Form3, "Command3"}, {Form4, "Command3"}, {Form5, "Command3"},
               {Form6, "Command3"}, {Form7, "Command1"}, {Form10, "Command1"}, {Form11, "Command2"},
               {Form12, "Command2"}, {Form13, "Command3"}});
        maker::Form14* preview = wizard_->preview();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        drag::inWindow(preview, preview->mogu[3]->geometry().center(), QPoint(20, -10));
        preview->close();
        click({{Form13, "Command2"}, {Form8, "Command1"}});

        QVERIFY(readBytes(outputPath()).contains("\r\nx3=128\r\ny3=16\r\nx4=60\r\ny4=54\r\nx5=96\r\n"));
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].text, createdMessage());
    }

    void emptyFieldWritesEmptyValue() {
        makeWizard();
        field(Form7, "hp")->clear();
        create();
        QVERIFY(readBytes(outputPath()).contains("\r\nhp=\r\n"));
        QCOMPARE(support::readProfileString(outputPath().toStdString(), "data", "hp", "missing"), std::string());
    }

    // A write that cannot be done shows an error naming the file and the cause,
    // and the old file stays exactly as it was.
    void failureKeepsOldFile_data() {
        QTest::addColumn<QString>("programFolder"); // under the temporary folder, or "link to" what the file is
        QTest::addColumn<maker::PageId>("page");
        QTest::addColumn<QString>("field"); // empty: nothing typed, on no page
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("mentioned");
        QTest::newRow("emoji in the title") << "" << Form7 << "title" << "😀ゲーム"
                                            << QStringList{"タイトル", "😀", "U+1F600"};
        QTest::newRow("line break in a field")
            << "" << Form11 << "speed" << "5\n00" << QStringList{"もぐらの出入りする速さ", "「U+000A」"};
        // Shown raw, it would turn the rest of the line around.
        QTest::newRow("right-to-left override in the title")
            << "" << Form7 << "title" << "a\u202Eb" << QStringList{"タイトル", "「U+202E」"};
        QTest::newRow("character outside code page 932 in the last field")
            << "" << Form13 << "y5" << "6\u00e94" << QStringList{"No5のY", "é"};
        QTest::newRow("folder is a regular file")
            << "blocker" << maker::PageId() << "" << ""
            << QStringList{"blocker/pokorin.mogu", ui::describeSystemError(ENOTDIR)};
        // The file refuses, not its folder, which takes new files.
        QTest::newRow("read-only file") << "readonly" << maker::PageId() << "" << ""
                                        << QStringList{"readonly/pokorin.mogu", "読み取り専用のため"};
        const QStringList notAFile{"ふつうのファイルではありません"};
        QTest::newRow("symbolic link to /dev/null") << "link to /dev/null" << maker::PageId() << "" << "" << notAFile;
        QTest::newRow("symbolic link to a FIFO") << "link to fifo" << maker::PageId() << "" << "" << notAFile;
    }
    void failureKeepsOldFile() {
        QFETCH(QString, programFolder);
        QFETCH(maker::PageId, page);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, mentioned);

        const QByteArray old = fixture("existing.mogu");
        QString folder = dir_.path();
        QString linkTarget;
        if (programFolder == "blocker") {
            QVERIFY(writeBytes(dir_.filePath(programFolder), "a file, not a folder"));
            folder = dir_.filePath(programFolder);
        } else if (programFolder == "readonly") {
            // The folder takes new files: the author's read-only file is kept, not moved aside.
            folder = dir_.filePath(programFolder);
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeBytes(folder + "/pokorin.mogu", old));
            QVERIFY(support::setMode(folder + "/pokorin.mogu", 0444));
            QVERIFY(support::setMode(folder, 0777) && support::setMode(dir_.path(), 0755));
        } else if (programFolder.startsWith("link to ")) {
            linkTarget = programFolder == "link to fifo" ? dir_.filePath("fifo") : QStringLiteral("/dev/null");
            if (programFolder == "link to fifo")
                QCOMPARE(mkfifo(QFile::encodeName(linkTarget).constData(), 0600), 0);
            QVERIFY(QFile::link(linkTarget, dir_.filePath("pokorin.mogu")));
        } else {
            QVERIFY(writeBytes(dir_.filePath("pokorin.mogu"), old));
        }
        makeWizard(folder + "/pokorin");
        if (!field.isEmpty())
            this->field(page, field)->setText(text);
        if (programFolder == "readonly") {
            // The super-user writes over read-only files: the maker creates the
            // file as a user the permissions stop, and its messages come back here.
            const support::UnprivilegedRun run = support::runUnprivileged([&] {
                create();
                QByteArray report;
                QDataStream out(&report, QIODevice::WriteOnly);
                for (const fakes::Message& shown : fake_->messages.shown)
                    out << shown.text << shown.title << int(shown.icon);
                return report;
            });
            QVERIFY(run.exited);
            if (!run.refused.isEmpty())
                MOGU_SKIP_WITHOUT_PRIVILEGE(qPrintable(run.refused));
            for (QDataStream in(run.output); !in.atEnd();) {
                fakes::Message shown;
                int icon = -1;
                in >> shown.text >> shown.title >> icon;
                shown.icon = ui::MessageIcon(icon);
                fake_->messages.shown.push_back(shown);
            }
        } else {
            create();
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        const fakes::Message& message = fake_->messages.shown[0];
        QCOMPARE(message.title, QStringLiteral("ポコリン"));
        QCOMPARE(message.icon, ui::MessageIcon::Error);
        QVERIFY2(message.text.startsWith("\"" + outputPath() + "\"を作成できませんでした。\n"), qPrintable(message.text));
        for (const QString& part : mentioned)
            QVERIFY2(message.text.contains(part), qPrintable(message.text));
        // A failure of the file itself, not of a value, says the file is as it was.
        if (field.isEmpty())
            QVERIFY2(message.text.endsWith(QStringLiteral("\nファイルは変更されていません。")), qPrintable(message.text));
        for (const QChar c : message.text)
            QVERIFY2(c == u'\n' || (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format),
                     qPrintable(message.text));
        // Besides the names it quotes, only a character's code ("U+00E9") is not Japanese.
        const QString withoutCodes = QString(message.text).remove(QRegularExpression(QStringLiteral("U\\+[0-9A-F]{4,6}")));
        QVERIFY2(fakes::latinLetters(withoutCodes, QStringList{outputPath()} + mentioned).isEmpty(),
                 qPrintable(message.text));
        if (programFolder == "blocker")
            QCOMPARE(readBytes(folder), QByteArray("a file, not a folder"));
        else if (!linkTarget.isEmpty())
            QCOMPARE(QFileInfo(outputPath()).symLinkTarget(), linkTarget);
        else
            QCOMPARE(readBytes(outputPath()), old);
    }

    // The file is named after the maker program, and so is the message.
    void renamedMakerNamesItsFile() {
        makeWizard(dir_.filePath(QStringLiteral("Maker")));
        create();
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("maker.mogu"))));
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("pokorin.mogu"))));
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].text.split(u'\n'),
                 (QStringList{"\"maker.mogu\"で作成しました。", "ファイルの場所：" + dir_.filePath("maker.mogu")}));
    }

    // A kit installed under a system prefix never saves into its own folder,
    // even for the super-user who may write there; a kit anywhere else writes
    // beside itself.
    void installedKitSavesInDocuments_data() {
        QTest::addColumn<QString>("programFile"); // "DIR" stands for the temporary folder
        QTest::addColumn<bool>("beside");
        QTest::newRow("a kit in a folder of one's own") << "DIR/kit/pokorin" << true;
        QTest::newRow("a folder named usr of one's own") << "DIR/usr/lib/games/mogukit/pokorin" << true;
        QTest::newRow("the package's folder") << "/usr/lib/games/mogukit/pokorin" << false;
        QTest::newRow("installed into /usr/local") << "/usr/local/lib/games/mogukit/pokorin" << false;
        QTest::newRow("installed into /opt") << "/opt/mogukit/lib/mogukit/pokorin" << false;
        // The super-user may write into /usr/lib: the folder alone decides.
        QTest::newRow("a folder that is there") << "/usr/lib/pokorin" << false;
        QTest::newRow("reached through ..") << "/tmp/../usr/lib/pokorin" << false;
    }
    void installedKitSavesInDocuments() {
        QFETCH(QString, programFile);
        QFETCH(bool, beside);
        programFile.replace("DIR", dir_.path());
        const maker::Module1::Output output = maker::Module1(programFile).output();
        if (beside) {
            QCOMPARE(output.place, maker::Module1::Place::BesideProgram);
            QCOMPARE(output.path, QFileInfo(programFile).path() + "/pokorin.mogu");
        } else {
            QCOMPARE(output.place, maker::Module1::Place::UserGames);
            QCOMPARE(output.path, ui::userGamesFolder() + "/pokorin.mogu");
        }
    }

    // A game written into a folder takes along each picture it names that the
    // folder lacks and the maker knows: the file opened under that name on
    // its page, else one in the folder the maker was started in, else one
    // beside the maker. What is copied is a picture, never over a file; a
    // copy, or a picture the maker cannot find or not copy, is named on a
    // line of its own after the first. The kit's own picture names need
    // nothing but the file opened under one.
    void picturesGoAlong_data() {
        QTest::addColumn<QStringList>("layout"); // "FOLDER/NAME=red", "=brown" (pictures) or "=text"
        QTest::addColumn<QString>("opened");     // on the mole page; "" when none
        QTest::addColumn<QString>("fname");
        QTest::addColumn<QString>("copied"); // "TARGET<SOURCE", "" when nothing is copied
        QTest::addColumn<QString>("line");   // the message's second line, "" for none; "DIR" the temporary folder
        const QString copiedFromElsewhere = "画像「mole.bmp」を「DIR/elsewhere/mole.bmp」から「DIR/games/mole.bmp」にコピーしました。";
        const QString looksBeside = "ゲームはこの画像を「DIR/games/mole.bmp」で探します。";
        QTest::newRow("opened in another folder")
            << QStringList{"elsewhere/mole.bmp=red"} << "elsewhere/mole.bmp" << "mole.bmp"
            << "games/mole.bmp<elsewhere/mole.bmp" << copiedFromElsewhere;
        QTest::newRow("typed in another case, in a subfolder the Windows way")
            << QStringList{"elsewhere/mole.bmp=red"} << "elsewhere/mole.bmp" << "Pics\\MOLE.BMP"
            << "games/Pics/MOLE.BMP<elsewhere/mole.bmp"
            << "画像「Pics\\MOLE.BMP」を「DIR/elsewhere/mole.bmp」から「DIR/games/Pics/MOLE.BMP」にコピーしました。";
        QTest::newRow("the opened file before the folder the maker started in")
            << QStringList{"elsewhere/mole.bmp=red", "start/mole.bmp=brown"} << "elsewhere/mole.bmp" << "mole.bmp"
            << "games/mole.bmp<elsewhere/mole.bmp" << copiedFromElsewhere;
        QTest::newRow("in the folder the maker started in")
            << QStringList{"start/MOLE.bmp=red", "kit/mole.bmp=brown"} << "" << "mole.bmp" << "games/mole.bmp<start/MOLE.bmp"
            << "画像「mole.bmp」を「DIR/start/MOLE.bmp」から「DIR/games/mole.bmp」にコピーしました。";
        QTest::newRow("beside the maker") << QStringList{"kit/mole.bmp=red"} << "" << "mole.bmp"
                                          << "games/mole.bmp<kit/mole.bmp"
                                          << "画像「mole.bmp」を「DIR/kit/mole.bmp」から「DIR/games/mole.bmp」にコピーしました。";
        // The author's own picture under a kit's name goes along; the kit's own never needs to.
        QTest::newRow("opened under a kit's name")
            << QStringList{"elsewhere/mogu.ico=red", "kit/mogu.ico=brown"} << "elsewhere/mogu.ico" << "mogu.ico"
            << "games/mogu.ico<elsewhere/mogu.ico"
            << "画像「mogu.ico」を「DIR/elsewhere/mogu.ico」から「DIR/games/mogu.ico」にコピーしました。";
        QTest::newRow("a kit's name found beside the maker")
            << QStringList{"kit/mogu.ico=brown"} << "" << "mogu.ico" << "" << "";
        QTest::newRow("the same picture beside the game")
            << QStringList{"elsewhere/mole.bmp=red", "games/mole.bmp=red"} << "elsewhere/mole.bmp" << "mole.bmp" << ""
            << "";
        QTest::newRow("another picture of that name beside the game")
            << QStringList{"elsewhere/mole.bmp=red", "games/mole.bmp=brown"} << "elsewhere/mole.bmp" << "mole.bmp" << ""
            << "ゲームのフォルダには同じ名前の別の画像「mole.bmp」があるため、開いた「DIR/elsewhere/mole.bmp」はコピーしていません。";
        QTest::newRow("the opened file is no picture")
            << QStringList{"elsewhere/mole.bmp=text", "start/mole.bmp=text"} << "elsewhere/mole.bmp" << "mole.bmp" << ""
            << "「DIR/elsewhere/mole.bmp」は画像として読めないため、コピーしていません。" + looksBeside;
        QTest::newRow("found nowhere") << QStringList{"elsewhere/other.bmp=red"} << "elsewhere/other.bmp" << "mole.bmp"
                                       << "" << "画像「mole.bmp」が見つかりません。" + looksBeside;
        QTest::newRow("a name outside the game's folder is never written")
            << QStringList{"elsewhere/mole.bmp=red"} << "elsewhere/mole.bmp" << "..\\mole.bmp" << ""
            << "画像「..\\mole.bmp」が見つかりません。ゲームはこの画像を「DIR/mole.bmp」で探します。";
        QTest::newRow("a copy that fails leaves the game written")
            << QStringList{"elsewhere/mole.bmp=red", "games/pics=text"} << "elsewhere/mole.bmp" << "pics\\mole.bmp" << ""
            << "画像「pics\\mole.bmp」をゲームのフォルダにコピーできませんでした。" + ui::describeSystemError(ENOTDIR)
                   + "。";
    }
    void picturesGoAlong() {
        QFETCH(QStringList, layout);
        QFETCH(QString, opened);
        QFETCH(QString, fname);
        QFETCH(QString, copied);
        QFETCH(QString, line);
        QMap<QString, QByteArray> before; // every file laid out, as it was
        for (const QString& entry : layout) {
            const QString name = entry.section('=', 0, 0);
            const QString kind = entry.section('=', 1);
            const QByteArray bytes = kind == "red"     ? fixture("../launcher/pics/mole.bmp")
                                     : kind == "brown" ? fixture("../launcher/hole.bmp")
                                                       : QByteArray("not a picture\n");
            QVERIFY(QDir().mkpath(dir_.filePath(QFileInfo(name).path())));
            QVERIFY(writeBytes(dir_.filePath(name), bytes));
            before[name] = bytes;
        }
        for (const char* folder : {"games", "kit", "start", "elsewhere"})
            QVERIFY(QDir().mkpath(dir_.filePath(folder)));
        QDir::setCurrent(dir_.filePath("start"));
        makeWizard(dir_.filePath("kit/pokorin"));
        wizard_->openFile(dir_.filePath("games/new.mogu"), nullptr);
        if (!opened.isEmpty()) {
            fake_->files.answers.push_back(dir_.filePath(opened));
            click({{Form2, "Command1"}});
        }
        field(Form2, "fname")->setText(fname);
        create();

        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        const fakes::Message& message = fake_->messages.shown[0];
        QCOMPARE(message.icon, ui::MessageIcon::Information);
        QStringList expected{"\"new.mogu\"で作成しました。", "ファイルの場所：DIR/games/new.mogu"};
        if (!line.isEmpty())
            expected << line;
        expected.replaceInStrings("DIR", dir_.path());
        QCOMPARE(message.text.split('\n'), expected);
        QCOMPARE(QString::fromStdString(support::readProfileString(dir_.filePath("games/new.mogu").toStdString(), "data",
                                                                "mname", "")),
                 fname);

        // What was there stays; the one copy holds its source's bytes, and nothing else is new.
        QStringList made;
        QDirIterator walk(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString name = QDir(dir_.path()).relativeFilePath(walk.next());
            if (walk.fileInfo().isFile() && !before.contains(name))
                made << name;
        }
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            QCOMPARE(readBytes(dir_.filePath(file.key())), file.value());
        QStringList expectedMade{"games/new.mogu"};
        if (!copied.isEmpty()) {
            expectedMade << copied.section('<', 0, 0);
            QCOMPARE(readBytes(dir_.filePath(copied.section('<', 0, 0))), before[copied.section('<', 1)]);
        }
        made.sort();
        expectedMade.sort();
        QCOMPARE(made, expectedMade);
    }

    // Made in a folder of its own, a game shows on the board the pictures its
    // author saw: the kit's own by their names, and one the author opened
    // elsewhere, which "開く" names and "ファイルを作成" carries along, under
    // a code page 932 name too, or under a name typed over it the Windows way.
    void gameMadeElsewhereShowsItsPictures_data() {
        QTest::addColumn<QByteArray>("opened"); // the mole's file name in another folder, "" for every default
        QTest::addColumn<QString>("typed");     // typed over what "開く" put into fname, "" for nothing
        QTest::addColumn<QString>("moleName");  // the game's mname
        QTest::newRow("every default") << QByteArray() << "" << "mogu.ico";
        QTest::newRow("a mole opened in another folder") << QByteArray("mole.bmp") << "" << "mole.bmp";
        QTest::newRow("opened under a code page 932 name") << support::kMogura + ".bmp" << "" << "もぐら.bmp";
        QTest::newRow("typed the Windows way, in a subfolder and another case")
            << QByteArray("mole.bmp") << "Pics\\MOLE.BMP" << "Pics\\MOLE.BMP";
    }
    void gameMadeElsewhereShowsItsPictures() {
        QFETCH(QByteArray, opened);
        QFETCH(QString, typed);
        QFETCH(QString, moleName);
        const QString game = dir_.filePath("games/新作.mogu");
        QVERIFY(QDir().mkpath(dir_.filePath("games")) && QDir().mkpath(dir_.filePath("elsewhere")));
        const QByteArray mole = dir_.bytes() + "/elsewhere/" + opened;
        if (!opened.isEmpty())
            QVERIFY(support::raw::write(mole, fixture("../launcher/pics/mole.bmp")));
        makeWizard(dir_.filePath("kit/pokorin"));
        wizard_->openFile(game, nullptr);
        if (!opened.isEmpty()) {
            fake_->files.answers.push_back(ui::pathFromBytes(mole.toStdString()));
            click({{Form2, "Command1"}});
        }
        if (!typed.isEmpty())
            field(Form2, "fname")->setText(typed);
        QCOMPARE(field(Form2, "fname")->text(), moleName);
        // The preview shows what the board will.
        const QImage previewed = wizard_->page(Form2)->Image1->picture().image();
        create();
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].icon, ui::MessageIcon::Information);
        QCOMPARE(QString::fromStdString(support::readProfileString(ui::pathBytes(game), "data", "mname", "")), moleName);

        fakes::Services player;
        launcher::Form1 board(player.services());
        QVERIFY(board.openGameFile(game));
        QVERIFY(player.messages.shown.empty());
        using mogu::assets::Builtin;
        if (opened.isEmpty())
            QCOMPARE(board.m().image(), mogu::assets::image(Builtin::Mole));
        else
            QCOMPARE(board.m().image().pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(board.m().image(), previewed);
        QCOMPARE(board.a().image(), mogu::assets::image(Builtin::Hole));
        for (const ui::ImageBox* hole : support::holes(board))
            QCOMPARE(hole->picture().image(), mogu::assets::image(Builtin::Hole));
    }

    // "名前を付けて保存…" writes the game where the author chose, reports it
    // as "ファイルを作成" does, the author's pictures taken along, and the
    // launcher plays it; from then on "ファイルを作成" writes into that file,
    // and the next save starts in its folder.
    void saveAsWritesWhereChosen() {
        const support::EnvironmentVariable home("HOME", dir_.bytes() + "/home");
        const support::EnvironmentVariable config("XDG_CONFIG_HOME", dir_.bytes() + "/home/.config");
        for (const char* folder : {"home/Documents", "games", "elsewhere"})
            QVERIFY(QDir().mkpath(dir_.filePath(folder)));
        QVERIFY(writeBytes(dir_.filePath("elsewhere/mole.bmp"), fixture("../launcher/pics/mole.bmp")));
        makeWizard(dir_.filePath("kit/pokorin"));
        fake_->files.answers.push_back(dir_.filePath("elsewhere/mole.bmp"));
        click({{Form2, "Command1"}});
        field(Form7, "title")->setText("新作");
        const QString saved = dir_.filePath("games/saved.mogu");
        fake_->files.saveAnswers.push_back(saved);
        click({{Form8, "Command4"}});

        QCOMPARE(fake_->files.saveTitles, QStringList{"名前を付けて保存"});
        QCOMPARE(fake_->files.saveFilters, std::vector<QStringList>{{"moguファイル(*.mogu) (*.mogu)"}});
        QCOMPARE(fake_->files.suggestions, QStringList{dir_.filePath("home/Documents/新作.mogu")});
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].text.split(u'\n'),
                 (QStringList{"\"saved.mogu\"で作成しました。", "ファイルの場所：" + saved,
                              "画像「mole.bmp」を「" + dir_.filePath("elsewhere/mole.bmp") + "」から「"
                                  + dir_.filePath("games/mole.bmp") + "」にコピーしました。"}));
        QVERIFY(!QFile::exists(dir_.filePath("kit/pokorin.mogu")));
        QCOMPARE(wizard_->output().path, saved);

        fakes::Services player;
        launcher::Form1 board(player.services());
        QVERIFY(board.openGameFile(saved));
        QCOMPARE(board.windowTitle(), "新作");
        QCOMPARE(board.m().image().pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(board.a().image(), mogu::assets::image(mogu::assets::Builtin::Hole));

        field(Form7, "title")->setText("改作");
        create();
        QCOMPARE(QString::fromStdString(support::readProfileString(saved.toStdString(), "data", "title", "")), "改作");
        QCOMPARE(fake_->messages.shown.back().text.split(u'\n').first(), "\"saved.mogu\"で作成しました。");
        QVERIFY(!QFile::exists(dir_.filePath("kit/pokorin.mogu")));
        click({{Form8, "Command4"}}); // cancelled
        QCOMPARE(fake_->files.suggestions.last(), dir_.filePath("games/改作.mogu"));
        QCOMPARE(fake_->messages.shown.size(), std::size_t(2));
    }

    // The save dialog starts in the folder of the game being revised, else in
    // the kit's folder in the documents, or the documents folder until that
    // is made, and offers the title as a file name.
    void saveAsSuggests_data() {
        QTest::addColumn<QString>("made");    // a folder made first, "" for none
        QTest::addColumn<QString>("revised"); // a game opened first, "" for none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("suggested"); // under the temporary folder
        QTest::newRow("the documents folder") << "" << "" << "もぐら/たたき" << "home/Documents/もぐら_たたき.mogu";
        QTest::newRow("the kit's folder in it") << "home/Documents/mogukit" << "" << "ゲーム"
                                                << "home/Documents/mogukit/ゲーム.mogu";
        QTest::newRow("the game revised, a title with a NUL")
            << "" << "games/old.mogu" << QString("a") + QChar(0) + "b" << "games/a_b.mogu";
        QTest::newRow("an empty title") << "" << "" << "" << "home/Documents/もぐらたたき.mogu";
    }
    void saveAsSuggests() {
        QFETCH(QString, made);
        QFETCH(QString, revised);
        QFETCH(QString, title);
        QFETCH(QString, suggested);
        const support::EnvironmentVariable home("HOME", dir_.bytes() + "/home");
        const support::EnvironmentVariable config("XDG_CONFIG_HOME", dir_.bytes() + "/home/.config");
        for (const QString& folder : {QStringLiteral("home/Documents"), QStringLiteral("games"), made})
            QVERIFY(QDir().mkpath(dir_.filePath(folder)));
        makeWizard(dir_.filePath("kit/pokorin"));
        if (!revised.isEmpty())
            wizard_->openFile(dir_.filePath(revised), nullptr);
        field(Form7, "title")->setText(title);
        click({{Form8, "Command4"}});
        QCOMPARE(fake_->files.suggestions, QStringList{dir_.filePath(suggested)});
        QVERIFY(fake_->messages.shown.empty());
    }

    // Every cause a save can meet reads in Japanese, each its own; any other
    // errno still reads in Japanese, never in the system's English.
    void systemErrorsReadJapanese_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("known");
        for (const auto& [name, error] : std::initializer_list<std::pair<const char*, int>>{
                 {"EACCES", EACCES}, {"EPERM", EPERM}, {"EROFS", EROFS}, {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                 {"EFBIG", EFBIG}, {"EIO", EIO}, {"ENAMETOOLONG", ENAMETOOLONG}, {"ENOENT", ENOENT},
                 {"ENOTDIR", ENOTDIR}, {"EISDIR", EISDIR}, {"EEXIST", EEXIST}, {"ELOOP", ELOOP}, {"EMFILE", EMFILE},
                 {"ETXTBSY", ETXTBSY}, {"EBUSY", EBUSY}, {"ENOMEM", ENOMEM}, {"EINTR", EINTR}})
            QTest::newRow(name) << error << true;
        QTest::newRow("no errno") << 0 << false;
        QTest::newRow("ECHILD, which a save never meets") << int(ECHILD) << false;
    }
    void systemErrorsReadJapanese() {
        QFETCH(int, error);
        QFETCH(bool, known);
        const QString text = ui::describeSystemError(error);
        QVERIFY(!text.isEmpty() && !text.endsWith(u'。'));
        QVERIFY2(fakes::latinLetters(text).isEmpty(), qPrintable(text));
        QCOMPARE(text != ui::describeSystemError(ECHILD) && text != ui::describeSystemError(0), known);
    }

private:
    void makeWizard(const QString& programFile = QString()) {
        fake_ = std::make_unique<fakes::Services>();
        programFile_ = programFile.isEmpty() ? dir_.filePath(QStringLiteral("pokorin")) : programFile;
        wizard_ = std::make_unique<maker::Wizard>(fake_->services(), programFile_);
    }
    QString outputPath() const { return QFileInfo(programFile_).path() + QStringLiteral("/pokorin.mogu"); }
    // The message of a file created beside the maker: its name, then its whole path.
    QString createdMessage() const { return kCreated + QStringLiteral("\nファイルの場所：") + outputPath(); }
    QLineEdit* field(maker::PageId page, const QString& name) const {
        return controls::field(wizard_->page(page), name);
    }
    QLineEdit* field(const mogu::KeySpec& key) const {
        const maker::FieldPlace at = *maker::placeOf(key);
        return wizard_->page(at.page)->field(at.field);
    }
    // Clicks each page's button in turn.
    void click(std::initializer_list<std::pair<maker::PageId, const char*>> buttons) {
        for (const auto& [page, button] : buttons)
            QTest::mouseClick(controls::button(wizard_->page(page), button), Qt::LeftButton);
    }
    void create() { support::createFile(*wizard_); }

    support::ScratchFolder dir_;
    support::WorkingFolder workingFolder_;
    QString programFile_;
    std::unique_ptr<fakes::Services> fake_;
    std::unique_ptr<maker::Wizard> wizard_;
};

QTEST_MAIN(TestMakerFile)
#include "tst_maker_file.moc"
