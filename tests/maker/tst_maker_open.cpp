// The maker opened on a game file, from its command line or by a drop on a
// page: every field starts from the file, the previews show its pictures,
// "ファイルを作成" writes back into it and keeps the rest of it; a file that is
// no game is named and never written.
#include "assets/builtin.h"
#include "launcher/form1.h"
#include "support/board.h"
#include "maker/wizard.h"
#include "settings/profilefile.h"
#include "support/controls.h"
#include "support/drop.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/wizard.h"
#include "support/game.h"
#include "support/windowsgame.h"
#include "ui/gamefile.h"
#include "ui/platform.h"
#include "web/webpage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

namespace {

using enum maker::PageId;
using support::readBytes;
using support::writeBytes;

// A value unlike its maker default for every entry, the marker included.
const std::pair<const char*, const char*> kValues[] = {
    {"mname", "pics\\mole.bmp"}, {"aname", "hole.bmp"},  {"wcolor", "&H00C000C0&"}, {"mcolor", "&H00000000&"},
    {"fontcolor", "&H0000FFFF&"}, {"backcolor", "&H00FF0000&"}, {"point", "2.5"}, {"time", "30"},
    {"title", "テストゲーム"}, {"hp", "http://example.invalid/game/"}, {"sakusya", "テスト"}, {"mogu", "2"},
    {"msp", "750"}, {"x1", "10"}, {"y1", "4"}, {"x2", "60"}, {"y2", "4"}, {"x3", "110"}, {"y3", "4"},
    {"x4", "30"}, {"y4", "70"}, {"x5", "80"}, {"y5", "70"},
};

// The entries above amid what an author or another tool may have put around
// them: comments, other sections (one with a key of the same name), a blank
// line and an unknown key.
QByteArray handMadeGame() {
    QByteArray bytes = "; made by hand\r\n[other]\r\ntitle=not this one\r\n\r\n[data]\r\n; the author's note\r\n";
    for (const auto& [key, value] : kValues) {
        bytes += support::cp932(QStringLiteral("%1=%2\r\n").arg(QLatin1String(key), QString::fromUtf8(value)));
        if (QByteArray(key) == "mogu")
            bytes += "level=hard\r\n";
    }
    return bytes + "[after]\r\nx1=1\r\n";
}

QString valueOf(const mogu::KeySpec& key) {
    for (const auto& [name, value] : kValues) {
        if (key.key == name)
            return QString::fromUtf8(value);
    }
    return {};
}

QColor firstPixel(const ui::ImageBox* box) { return box->picture().image().pixelColor(0, 0); }

} // namespace

class TestMakerOpen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir().mkpath(dir_.filePath("kit")) && QDir().mkpath(dir_.filePath("games/pics")));
        for (const char* picture : {"pics/mole.bmp", "hole.bmp"})
            QVERIFY(QFile::copy(QStringLiteral(MOGU_TEST_DATA "/launcher/") + picture, games(picture)));
        fake_ = std::make_unique<fakes::Services>();
        wizard_ = std::make_unique<maker::Wizard>(fake_->services(), dir_.filePath("kit/pokorin"));
    }
    void cleanup() {
        wizard_.reset();
        fake_.reset();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QCOMPARE(QDir::currentPath(), workingFolder_.start());
        QVERIFY(dir_.clear());
    }

    // Every field holds the file's value, whether its page was built before
    // the file was opened or after; written back, the file stays byte for byte.
    void everyEntryComesBackAsItWas_data() {
        QTest::addColumn<bool>("pagesBuiltFirst");
        QTest::newRow("pages built after the file opens") << false;
        QTest::newRow("pages built before the file opens") << true;
    }
    void everyEntryComesBackAsItWas() {
        QFETCH(bool, pagesBuiltFirst);
        const QByteArray original = handMadeGame();
        QVERIFY(writeBytes(games("game.mogu"), original));
        if (pagesBuiltFirst) {
            for (const maker::PageSpec& page : maker::kPages)
                wizard_->page(page.id);
        }
        wizard_->openFile(games("game.mogu"), nullptr);
        QVERIFY(fake_->messages.shown.empty());

        // Each shows from its start, as a field the program fills does, the
        // home page's address that runs past its box too.
        for (const mogu::KeySpec& key : mogu::kKeys) {
            if (const std::optional<maker::FieldPlace> at = maker::placeOf(key)) {
                const QLineEdit* field = wizard_->page(at->page)->field(at->field);
                QCOMPARE(field->text(), valueOf(key));
                QCOMPARE(field->cursorPosition(), 0);
            }
        }
        // The pictures are found in the game's folder, the subfolder written the Windows way.
        QCOMPARE(firstPixel(wizard_->page(Form2)->Image1), QColor(255, 0, 0));
        QCOMPARE(firstPixel(wizard_->page(Form3)->Image1), QColor(128, 64, 0));

        create();
        QCOMPARE(readBytes(games("game.mogu")), original);
        QCOMPARE(createdMessages(), QStringList{created(games("game.mogu"))});
        QCOMPARE(support::entries(dir_.filePath("kit")), QStringList());
    }

    // One revised field changes its one line.
    void oneRevisedFieldChangesOneEntry() {
        const QByteArray original = handMadeGame();
        QVERIFY(writeBytes(games("game.mogu"), original));
        wizard_->openFile(games("game.mogu"), nullptr);
        controls::field(wizard_->page(Form11), "speed")->setText("900");
        create();
        QCOMPARE(readBytes(games("game.mogu")), QByteArray(original).replace("\r\nmsp=750\r\n", "\r\nmsp=900\r\n"));
    }

    // A game made on Windows, named or dropped by the bytes of its code page
    // 932 name: its fields and the pictures it names in code page 932 show,
    // and "ファイルを作成" writes back into exactly that file and nothing
    // else, naming it readably.
    void windowsGameWritesBackIntoItself_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("named") << false;
        QTest::newRow("dropped") << true;
    }
    void windowsGameWritesBackIntoItself() {
        QFETCH(bool, dropped);
        const support::WindowsGame made = support::windowsGame(dir_.bytes() + "/games");
        QVERIFY(!made.game.isEmpty());
        const QByteArray original = support::raw::read(made.game);
        const QByteArrayList entries = support::raw::entries(made.folder);
        if (dropped) {
            maker::Page* form1 = wizard_->page(Form1);
            form1->show();
            const QUrl url = QUrl::fromEncoded("file://" + made.game.toPercentEncoding("/"));
            QVERIFY(drop::urls(form1, {url}, QPoint(20, 12)).dropped);
        } else {
            wizard_->openFile(ui::pathFromBytes(made.game.toStdString()), nullptr);
        }
        QVERIFY(fake_->messages.shown.empty());
        QCOMPARE(wizard_->output().path, ui::pathFromBytes(made.game.toStdString()));
        QCOMPARE(controls::field(wizard_->page(Form7), "title")->text(), "ソフトのもぐら");
        QCOMPARE(controls::field(wizard_->page(Form2), "fname")->text(), "もぐら.BMP");
        QCOMPARE(firstPixel(wizard_->page(Form2)->Image1), QColor(255, 0, 0));
        QCOMPARE(firstPixel(wizard_->page(Form3)->Image1), QColor(128, 64, 0));

        controls::field(wizard_->page(Form11), "speed")->setText("900");
        create();
        QCOMPARE(createdMessages(), QStringList{created(ui::pathFromBytes(made.game.toStdString()))});
        QVERIFY(support::raw::read(made.game).startsWith(original));
        QVERIFY(support::raw::read(made.game).contains("\r\nmsp=900\r\n"));
        QCOMPARE(support::raw::entries(made.folder), entries);
        QCOMPARE(support::entries(dir_.filePath("kit")), QStringList());
    }

    // A picture the game's folder lacks, and an empty name, show nothing, as
    // on the board; the page keeps its built-in picture in Image2.
    void picturesTheGameLacks() {
        QVERIFY(writeBytes(games("game.mogu"), support::gameFile({{"mogu", "1"}, {"mname", "gone.bmp"}, {"aname", ""}})));
        wizard_->openFile(games("game.mogu"), nullptr);
        for (const maker::PageId id : {Form2, Form3}) {
            maker::Page* page = wizard_->page(id);
            QVERIFY(page->Image1->picture().isEmpty());
            const maker::Page fresh(maker::kPages[maker::rowOf(id)]);
            QCOMPARE(page->Image2->picture().image(), fresh.Image2->picture().image());
        }
        QCOMPARE(controls::field(wizard_->page(Form2), "fname")->text(), "gone.bmp");
        QCOMPARE(controls::field(wizard_->page(Form3), "fname")->text(), "");
    }

    // The kit's picture names show the kit's pictures where the game's folder
    // lacks them, as the board shows them: here each page's name is the other
    // page's default, so the page's own built-in picture is not what shows. A
    // file of that name in the game's folder wins.
    void kitPicturesByName_data() {
        QTest::addColumn<bool>("ownFile"); // the game's folder has a "kihon.ico" of its own
        QTest::newRow("a folder without the kit's pictures") << false;
        QTest::newRow("a file under the kit's name") << true;
    }
    void kitPicturesByName() {
        QFETCH(bool, ownFile);
        QVERIFY(writeBytes(games("game.mogu"), support::gameFile({{"mogu", "1"}, {"mname", "kihon.ico"}, {"aname", "MOGU.ICO"}})));
        if (ownFile)
            QVERIFY(QFile::copy(games("pics/mole.bmp"), games("kihon.ico")));
        wizard_->openFile(games("game.mogu"), nullptr);
        using mogu::assets::Builtin;
        const ui::Picture& mole = wizard_->page(Form2)->Image1->picture();
        if (ownFile)
            QCOMPARE(mole.image().pixelColor(0, 0), QColor(255, 0, 0));
        else
            QCOMPARE(mole.image(), mogu::assets::image(Builtin::Hole));
        QCOMPARE(wizard_->page(Form3)->Image1->picture().image(), mogu::assets::image(Builtin::Mole));
    }

    // A file that does not exist is a new game of that name, made from the
    // defaults. Any other file that is no game is named with the reason,
    // readably whatever the bytes of its name; the wizard keeps its defaults
    // and writes beside the maker, never into it.
    void filesThatAreNoGame_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("reason"); // "" for the file that opens as a new game
        const QByteArray game = "game.mogu";
        const QByteArray mogura = support::kMogura + ".mogu";
        QTest::newRow("missing") << "missing" << game << "";
        QTest::newRow("missing, named in code page 932") << "missing" << mogura << "";
        QTest::newRow("no marker") << "no marker" << game << "ポコリンのiniファイルではありません。";
        QTest::newRow("marker 0") << "marker 0" << game << "ポコリンのiniファイルではありません。";
        QTest::newRow("marker 0, named in code page 932") << "marker 0" << mogura
                                                         << "ポコリンのiniファイルではありません。";
        QTest::newRow("too large") << "too large" << game << "ファイルが大きすぎます";
        QTest::newRow("folder") << "folder" << game << "ふつうのファイルではありません。";
        QTest::newRow("named pipe") << "fifo" << game << "ふつうのファイルではありません。";
    }
    void filesThatAreNoGame() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, name);
        QFETCH(QString, reason);
        const QByteArray file = dir_.bytes() + "/games/" + name;
        const QString path = ui::pathFromBytes(file.toStdString());
        QByteArray bytes = support::gameFile({{"mogu", kind == "marker 0" ? "0" : "1"}, {"title", "よそ"}});
        if (kind == "no marker")
            bytes = support::gameFile({{"title", "よそ"}});
        if (kind == "folder")
            QVERIFY(support::raw::makeFolder(file));
        else if (kind == "fifo")
            QCOMPARE(mkfifo(file.constData(), 0600), 0);
        else if (kind == "too large")
            QVERIFY(support::writeTooLarge(path, bytes));
        else if (kind != "missing")
            QVERIFY(support::raw::write(file, bytes));

        wizard_->openFile(path, nullptr);
        QCOMPARE(controls::field(wizard_->page(Form7), "title")->text(), "もぐらたたき");
        create();

        const QByteArray sample = readBytes(QStringLiteral(MOGU_KIT_DIR "/sample.mogu"));
        const QString shown = ui::displayPath(path);
        if (reason.isEmpty()) {
            QCOMPARE(support::raw::read(file), sample);
            QCOMPARE(createdMessages(), QStringList{created(path)});
            QVERIFY(!QFile::exists(dir_.filePath("kit/pokorin.mogu")));
            return;
        }
        QCOMPARE(fake_->messages.shown.size(), std::size_t(2));
        const fakes::Message& refused = fake_->messages.shown[0];
        QCOMPARE(refused.title, "ポコリン");
        QCOMPARE(refused.icon, ui::MessageIcon::Error);
        for (const QString& part : {shown, reason})
            QVERIFY2(refused.text.contains(part), qPrintable(refused.text));
        // Besides the file's name, only the launcher's word for a game file, "ini", is not Japanese.
        QVERIFY2(fakes::latinLetters(refused.text, {shown, "ini"}).isEmpty(), qPrintable(refused.text));
        QCOMPARE(fake_->messages.shown[1].text, created(dir_.filePath("kit/pokorin.mogu")));
        QCOMPARE(readBytes(dir_.filePath("kit/pokorin.mogu")), sample);
        const std::optional<struct stat> status = ui::fileStatus(path);
        QVERIFY(status);
        if (kind == "too large")
            QCOMPARE(status->st_size, off_t(support::kTooLargeBytes));
        else if (kind == "folder" || kind == "fifo")
            QVERIFY(!S_ISREG(status->st_mode));
        else
            QCOMPARE(support::raw::read(file), bytes);
    }

    // A game dropped after values were typed replaces them all, as opening a
    // file does in any editor, and becomes the file written.
    void dropAfterTyping() {
        const QByteArray original = handMadeGame();
        QVERIFY(writeBytes(games("game.mogu"), original));
        wizard_->start();
        controls::field(wizard_->page(Form2), "fname")->setText("typed.bmp");
        maker::Page* form7 = wizard_->page(Form7);
        form7->show();
        QLineEdit* title = controls::field(form7, "title");
        title->setText("打った題");
        const drop::Answer answer = drop::file(form7, games("game.mogu"), title->geometry().center());
        QVERIFY(answer.entered && answer.dropped);
        QCOMPARE(title->text(), "テストゲーム");
        QCOMPARE(controls::field(wizard_->page(Form2), "fname")->text(), "pics\\mole.bmp");
        create();
        QCOMPARE(readBytes(games("game.mogu")), original);
        QCOMPARE(createdMessages(), QStringList{created(games("game.mogu"))});
    }

    // Any place on a page takes a game file, its text boxes too (which
    // never get the file's name as text); the first of several files counts.
    // Whatever else is dragged is refused, and so is a file offered only to be
    // moved: the file manager would delete it.
    void dropsOnAPage_data() {
        QTest::addColumn<QStringList>("dragged"); // under the games folder, or a URL
        QTest::addColumn<QString>("place");
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<QString>("opened"); // "" when refused
        const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QTest::newRow("on the instruction text") << QStringList{"game.mogu"} << "label" << any << "game.mogu";
        QTest::newRow("on a text box") << QStringList{"game.mogu"} << "fname" << any << "game.mogu";
        QTest::newRow("on a button") << QStringList{"game.mogu"} << "Command1" << any << "game.mogu";
        QTest::newRow("an older .ini") << QStringList{"OLD.INI"} << "label" << any << "OLD.INI";
        QTest::newRow("offered as a link") << QStringList{"game.mogu"} << "label" << Qt::DropActions(Qt::LinkAction)
                                           << "game.mogu";
        QTest::newRow("several files") << QStringList{"OLD.INI", "game.mogu"} << "label" << any << "OLD.INI";
        QTest::newRow("a picture") << QStringList{"hole.bmp"} << "fname" << any << "";
        QTest::newRow("a picture first") << QStringList{"hole.bmp", "game.mogu"} << "label" << any << "";
        QTest::newRow("a game on the web") << QStringList{"http://example.invalid/game.mogu"} << "label" << any << "";
        QTest::newRow("a game of another machine") << QStringList{"file://otherhost.invalid" + games("game.mogu")}
                                                   << "label" << any << "";
        QTest::newRow("a NUL in the name") << QStringList{"file://" + games("OLD.INI") + "%00.mogu"} << "label" << any
                                           << "";
        QTest::newRow("offered only to be moved") << QStringList{"game.mogu"} << "label"
                                                  << Qt::DropActions(Qt::MoveAction) << "";
    }
    void dropsOnAPage() {
        QFETCH(QStringList, dragged);
        QFETCH(QString, place);
        QFETCH(Qt::DropActions, offered);
        QFETCH(QString, opened);
        for (const char* name : {"game.mogu", "OLD.INI"})
            QVERIFY(writeBytes(games(name), support::gameFile({{"mogu", "1"}, {"title", name}})));
        QList<QUrl> urls;
        for (const QString& name : dragged)
            urls << (name.contains(':') ? QUrl::fromEncoded(name.toUtf8()) : QUrl::fromLocalFile(games(name)));
        maker::Page* form2 = wizard_->page(Form2);
        form2->show();
        QLineEdit* fname = controls::field(form2, "fname");
        const QPoint at = place == "label"      ? QPoint(20, 12)
                          : place == "fname"    ? fname->geometry().center()
                                                : controls::button(form2, place)->geometry().center();

        const drop::Answer answer = drop::urls(form2, urls, at, offered);
        QCOMPARE(answer.entered, !opened.isEmpty());
        QCOMPARE(answer.dropped, !opened.isEmpty());
        QVERIFY(fake_->messages.shown.empty());
        if (opened.isEmpty()) {
            QCOMPARE(wizard_->output().path, dir_.filePath("kit/pokorin.mogu"));
            QCOMPARE(fname->text(), "mogu.ico");
            return;
        }
        QCOMPARE(answer.action, offered & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
        QCOMPARE(wizard_->output().path, games(opened));
        QCOMPARE(controls::field(wizard_->page(Form7), "title")->text(), opened);
        QCOMPARE(fname->text(), "mogu.ico");
    }

    // A page the kit exported comes home: its game written beside it under
    // its name with ".mogu", its pictures beside that as the game names them
    // (a BMP name as a BMP), and the wizard goes on with that file; the
    // launcher's board of it shows what the original showed. What is there
    // is replaced only when the author says so; a page the kit did not write
    // is named, and nothing is written.
    void pageComesHome() {
        QVERIFY(writeBytes(games("game.mogu"), handMadeGame()));
        // The launcher's field with the mole in the middle hole, its working folder put back.
        const auto board = [this](const QString& game) -> QImage {
            launcher::Form1 board(fake_->services());
            const bool opened = board.openGameFile(game);
            fake_->random.values = {0.5};
            board.moleTick();
            return workingFolder_.restore() && opened ? support::field(board)->grab().toImage() : QImage();
        };
        const QImage original = board(games("game.mogu"));
        QVERIFY(!original.isNull());
        const QString page = dir_.filePath("shared/game.html");
        QVERIFY(QDir().mkpath(dir_.filePath("shared")));
        // Exported as the launcher exports it, from the game's folder.
        QVERIFY(QDir::setCurrent(games(".")));
        QVERIFY(web::exportPage(games("game.mogu"), page, {}).written);
        QVERIFY(workingFolder_.restore());

        const QString home = dir_.filePath("shared/game.mogu");
        wizard_->openFile(page, nullptr);
        QCOMPARE(wizard_->output().path, home);
        for (const mogu::KeySpec& key : mogu::kKeys) {
            if (const std::optional<maker::FieldPlace> at = maker::placeOf(key))
                QCOMPARE(wizard_->page(at->page)->field(at->field)->text(), valueOf(key));
        }
        QVERIFY2(readBytes(dir_.filePath("shared/pics/mole.bmp")).startsWith("BM"), qPrintable(fake_->messages.shown.back().text));
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QVERIFY(fake_->messages.shown[0].text.startsWith("Webページ\"" + page + "\"のゲームを\"" + home + "\"に書き出しました。\n"));
        QVERIFY(fake_->messages.asked.empty());
        QCOMPARE(board(home), original);

        // Once it is there, the author is asked, and いいえ writes nothing.
        QVERIFY(writeBytes(home, "[data]\r\nmogu=1\r\n"));
        fake_->messages.answers = {false, true};
        wizard_->openFile(page, nullptr);
        QCOMPARE(fake_->messages.asked.size(), std::size_t(1));
        QVERIFY(fake_->messages.asked[0].text.endsWith("\n" + home));
        QCOMPARE(readBytes(home), QByteArray("[data]\r\nmogu=1\r\n"));
        wizard_->openFile(page, nullptr);
        QCOMPARE(board(home), original);

        // A picture the game names as the game file the page comes home as is not written over it.
        QVERIFY(QFile::copy(QStringLiteral(MOGU_TEST_DATA "/launcher/hole.bmp"), games("art.mogu")));
        QVERIFY(writeBytes(games("art.ini"), support::gameFile({{"mogu", "1"}, {"mname", "art.mogu"}})));
        QVERIFY(QDir::setCurrent(games(".")));
        QVERIFY(web::exportPage(games("art.ini"), dir_.filePath("shared/art.html"), {}).written);
        QVERIFY(workingFolder_.restore());
        wizard_->openFile(dir_.filePath("shared/art.html"), nullptr);
        QVERIFY(ui::GameFile::open(dir_.filePath("shared/art.mogu")).isGame());
        QCOMPARE(wizard_->output().path, dir_.filePath("shared/art.mogu"));

        QVERIFY(writeBytes(dir_.filePath("shared/other.html"), "<!DOCTYPE html><p>もぐら</p>"));
        wizard_->openFile(dir_.filePath("shared/other.html"), nullptr);
        QVERIFY(fake_->messages.shown.back().text.contains("ポコリンのiniファイルではありません。"));
        QVERIFY(!ui::fileStatus(dir_.filePath("shared/other.mogu")));
    }

private:
    QString games(const QString& name) const { return dir_.filePath("games/" + name); }
    void create() { support::createFile(*wizard_); }
    // The message of a file created: its name, then its whole path, as they read.
    static QString created(const QString& path) {
        return "\"" + ui::displayPath(ui::fileNameOf(path)) + "\"で作成しました。\nファイルの場所：" + ui::displayPath(path);
    }
    QStringList createdMessages() const {
        QStringList texts;
        for (const fakes::Message& message : fake_->messages.shown)
            texts << message.text;
        return texts;
    }

    support::ScratchFolder dir_;
    support::WorkingFolder workingFolder_;
    std::unique_ptr<fakes::Services> fake_;
    std::unique_ptr<maker::Wizard> wizard_;
};

QTEST_MAIN(TestMakerOpen)
#include "tst_maker_open.moc"
