// The board's export of the loaded game as a web page: offered in the board's
// menu once a game is loaded and while no round runs, named in a save dialog,
// and written with the game as the launcher reads it (texts, pictures, hit
// sound), its texts kept as text inside the page; a refusal loses nothing.
#include "support/board.h"
#include "support/files.h"
#include "support/game.h"
#include "support/pictures.h"
#include "support/wave.h"
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"
#include "ui/platform.h"
#include "ui/wave.h"
#include "web/pagereader.h"
#include "web/webpage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 16-bit mono wave of `seconds` at 8000 Hz, each frame's sample its index.
QByteArray wave(int seconds) {
    QByteArray frames;
    for (int i = 0; i < seconds * 8000; ++i)
        support::append16(frames, quint16(i & 0xFFFF));
    return waves::riff(waves::formatChunk(1, 1, 8000, 16) + waves::chunk("data", frames));
}

// The game's data as the page holds it.
QJsonObject pageData(const QByteArray& page) {
    const QByteArray open = R"(<script type="application/json" id="game">)";
    const qsizetype start = page.indexOf(open) + open.size();
    const qsizetype end = page.indexOf("</script>", start);
    if (start < open.size() || end < 0)
        return {};
    return QJsonDocument::fromJson(page.mid(start, end - start)).object();
}

QImage pngPicture(const QJsonValue& picture) {
    const QString src = picture.toString();
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!src.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(src.mid(prefix.size()).toLatin1()), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

std::optional<ui::Wave> embeddedSound(const QJsonObject& data) {
    const QString src = data[QStringLiteral("sound")].toString();
    const QString prefix = QStringLiteral("data:audio/wav;base64,");
    if (!src.startsWith(prefix))
        return std::nullopt;
    return ui::parseWave(QByteArray::fromBase64(src.mid(prefix.size()).toLatin1()));
}

} // namespace

class TestLauncherExport : public QObject, private support::BoardFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        makeBoard();
    }
    void cleanup() {
        dropBoard();
        dir_.reset();
    }

    // A right click or the menu key on the board opens its menu; the export
    // in it can be chosen once a game is loaded, and not during a round.
    void menuOffersExportOnceLoaded() {
        board_->show();
        const auto offered = [this](bool byKey) {
            if (byKey) {
                // The window system turns the menu key into this event for the focus widget.
                support::field(*board_)->setFocus();
                QContextMenuEvent key(QContextMenuEvent::Keyboard, {0, 0},
                                      support::field(*board_)->mapToGlobal(QPoint(0, 0)));
                QApplication::sendEvent(support::field(*board_), &key);
            } else {
                QContextMenuEvent click(QContextMenuEvent::Mouse, {20, 20},
                                        support::field(*board_)->mapToGlobal(QPoint(20, 20)));
                QApplication::sendEvent(support::hole(*board_, 0), &click);
            }
            const bool shown = support::boardMenu(*board_)->isVisible();
            support::boardMenu(*board_)->hide();
            return shown && support::exportAction(*board_)->isEnabled();
        };
        QVERIFY(!offered(false));
        QVERIFY(support::boardMenu(*board_)->actions().contains(support::exportAction(*board_)));
        QCOMPARE(support::exportAction(*board_)->text(), QStringLiteral("Webページとして書き出す…"));
        QVERIFY(board_->openChosenFile(game({{"mogu", "1"}, {"title", "menu"}})));
        QVERIFY(offered(false));
        QVERIFY(offered(true));
        board_->startRound();
        QVERIFY(!offered(false));
        board_->exportWebPage();
        QVERIFY(fake_->files.saveTitles.isEmpty());
    }

    // The board's message names what the page left out, after where it went.
    void messageNamesWhatIsLeftOut() {
        QVERIFY(board_->openChosenFile(game({{"mogu", "1"}, {"mname", "gone.png"}})));
        const QString page = dir_->filePath("game.html");
        fake_->files.saveAnswers = {page};
        board_->exportWebPage();
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        const QStringList lines = fake_->messages.shown[0].text.split(u'\n');
        QCOMPARE(lines.mid(0, 2), (QStringList{QStringLiteral("Webページに書き出しました。"), page}));
        QVERIFY2(lines.size() >= 3 && lines[2].contains(QStringLiteral("「gone.png」")), qPrintable(lines.join(u'|')));
    }

    // The page holds what the board shows: every entry as the launcher reads
    // it (code page 932, the 127-byte cut, defaults for what is missing), the
    // pictures the load found, as PNG of the same pixels drawn at the size
    // the board draws them, and the game's own hit sound, its first 3 seconds.
    void pageHoldsTheGameAsTheLauncherReadsIt() {
        const QByteArray long200(200, 'x');
        QImage mole = support::filledPicture(Qt::red).image();
        mole.setPixelColor(3, 4, Qt::blue);
        QVERIFY(mole.save(dir_->filePath("Mole.bmp")));
        QVERIFY(support::filledPicture(QColor(0, 0, 255, 128)).image().save(dir_->filePath("hole.png")));
        QVERIFY(support::writeBytes(dir_->filePath("!!.wav"), wave(5)));
        const QString path = game({{"mogu", "1"}, {"mname", "mole.bmp"}, {"aname", "hole.png"},
                                   {"title", support::cp932("もぐら")}, {"sakusya", long200}, {"point", "0.1"}});
        QVERIFY(board_->openChosenFile(path));
        const QString page = dir_->filePath("shared/game page.html");
        QVERIFY(QDir().mkpath(dir_->filePath("shared")));
        fake_->files.saveAnswers = {page};
        board_->exportWebPage();

        QCOMPARE(fake_->files.suggestions, QStringList{dir_->filePath("game.html")});
        QCOMPARE(fake_->files.saveFilters.front(), QStringList{QStringLiteral("Webページ (*.html)")});
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].text, QStringLiteral("Webページに書き出しました。\n") + page);
        QCOMPARE(fake_->messages.shown[0].title, QStringLiteral("もぐら"));
        const QByteArray bytes = support::readBytes(page);
        QVERIFY(bytes.contains("<title>もぐら</title>"));
        const QJsonObject data = pageData(bytes);
        const ui::GameFile read = ui::GameFile::open(path);
        const QJsonObject entries = data[QStringLiteral("entries")].toObject();
        QCOMPARE(entries.size(), qsizetype(mogu::kKeys.size()));
        for (const mogu::KeySpec& key : mogu::kKeys)
            QCOMPARE(entries[ui::fromUtf8(key.key)].toString(), read.read(key));
        QCOMPARE(entries[QStringLiteral("sakusya")].toString(), QString(127, u'x'));
        QCOMPARE(pngPicture(data[QStringLiteral("mole")]), board_->m().image().convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(pngPicture(data[QStringLiteral("hole")]), board_->a().image().convertToFormat(QImage::Format_ARGB32));
        // The 34-pixel pictures are drawn whole in their 32-pixel place, smoothly.
        QVERIFY(bytes.contains("--mole-w:32;--mole-h:32;--mole-r:auto"));
        const std::optional<ui::Wave> sound = embeddedSound(data);
        QVERIFY(sound);
        QCOMPARE(sound->durationMs(), 3000);
        QCOMPARE(sound->frames, ui::parseWave(wave(5), 3000)->frames);
        QCOMPARE(data[QStringLiteral("id")].toString().size(), 32);
    }

    // Whatever a game's texts hold, they reach the page as data that no
    // parser reads as markup or script, and come back exactly as written.
    void textsStayText() {
        const QByteArray hostile[] = {
            "</script><script>alert(1)</script>", "<!--<script>", "<img src=x onerror=alert(2)>",
            "\xE2\x80\xA8\xE2\x80\xA9{{core}}", "a&amp;b \"'<>",
        };
        for (const QByteArray& text : hostile) {
            // A UTF-8 game file, which may hold any character.
            const QString path =
                game({{"mogu", "1"}, {"title", text}, {"sakusya", text}, {"hp", "javascript:" + text}}, "\xEF\xBB\xBF");
            const std::string built = web::buildPage(ui::GameFile::open(path), {}).bytes;
            const QByteArray page = QByteArray::fromStdString(built);
            QCOMPARE(page.count("</script"), 3);
            QCOMPARE(page.count("<script"), 3);
            QVERIFY(!page.contains("<!--"));
            QVERIFY(!page.contains("\xE2\x80\xA8"));
            // Every place holds what the template lets it, so the page reads back.
            QVERIFY(web::gameFromPage(built));
            const QJsonObject entries = pageData(page)[QStringLiteral("entries")].toObject();
            QCOMPARE(entries[QStringLiteral("title")].toString(), QString::fromUtf8(text));
            QCOMPARE(entries[QStringLiteral("hp")].toString(), QStringLiteral("javascript:") + QString::fromUtf8(text));
            const qsizetype title = page.indexOf("<title>") + 7;
            QVERIFY(!page.mid(title, page.indexOf("</title>") - title).contains('<'));
        }
    }

    // A cancelled dialog, a folder that is not there and a game gone since
    // its load write nothing; the last two say why.
    void refusals_data() {
        QTest::addColumn<QString>("page"); // "": cancelled
        QTest::addColumn<bool>("removeGame");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << "" << false << "";
        QTest::newRow("no such folder")
            << "missing/page.html" << false
            << "\"PAGE\"を作成できませんでした。\n保存先のフォルダが見つかりません。\nファイルは変更されていません。";
        QTest::newRow("game gone") << "page.html" << true
                                   << "\"GAME\"を書き出せません。\nファイルが見つかりません。";
    }
    void refusals() {
        QFETCH(QString, page);
        QFETCH(bool, removeGame);
        QFETCH(QString, message);
        const QString path = game({{"mogu", "1"}, {"title", "refused"}});
        QVERIFY(board_->openChosenFile(path));
        if (removeGame)
            QVERIFY(QFile::remove(path));
        const QString target = page.isEmpty() ? QString() : dir_->filePath(page);
        fake_->files.saveAnswers = {page.isEmpty() ? std::nullopt : std::optional(target)};
        board_->exportWebPage();
        QCOMPARE(fake_->files.saveTitles, QStringList{QStringLiteral("Webページとして書き出す")});
        QVERIFY(!QFile::exists(target));
        QCOMPARE(support::entries(dir_->path()), removeGame ? QStringList() : QStringList{QStringLiteral("game.mogu")});
        if (message.isEmpty()) {
            QVERIFY(fake_->messages.shown.empty());
            return;
        }
        QCOMPARE(fake_->messages.shown.size(), std::size_t(1));
        QCOMPARE(fake_->messages.shown[0].text, message.replace("PAGE", target).replace("GAME", path));
        QCOMPARE(fake_->messages.shown[0].icon, ui::MessageIcon::Error);
    }

    // Bad entries show alike on a freshly started board and in the page: a
    // code none of the 14, a coordinate that is none or too far, keep the
    // board's own colour and place in both.
    void badEntriesShowAlike_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("colour in lower case") << QByteArray("wcolor") << QByteArray("&h00c000c0&");
        QTest::newRow("colour of none of the 14") << QByteArray("mcolor") << QByteArray("&H00C0FFFF&");
        QTest::newRow("colour without its marks") << QByteArray("backcolor") << QByteArray("FFFF80");
        QTest::newRow("empty ink") << QByteArray("fontcolor") << QByteArray("");
        QTest::newRow("good colour") << QByteArray("mcolor") << QByteArray("&H00C00000&");
        QTest::newRow("leading number only") << QByteArray("x1") << QByteArray("12px");
        QTest::newRow("beyond a window") << QByteArray("y2") << QByteArray("40000");
        QTest::newRow("fraction") << QByteArray("x3") << QByteArray("100.6");
        QTest::newRow("hexadecimal") << QByteArray("y4") << QByteArray("&H10");
    }
    void badEntriesShowAlike() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        const QString path = game({{"mogu", "1"}, {key, value}});
        QVERIFY(board_->openChosenFile(path));
        const QString page = dir_->filePath("game.html");
        QVERIFY(web::exportPage(path, page, {}).written);
        const QByteArray bytes = support::readBytes(page);
        const auto styled = [&](const QByteArray& rule, const QByteArray& name) {
            const qsizetype at = bytes.indexOf(rule);
            const qsizetype from = bytes.indexOf("--" + name + ":", at) + name.size() + 3;
            qsizetype end = from;
            while (end < bytes.size() && bytes[end] != ';' && bytes[end] != '}')
                ++end;
            return at < 0 ? QByteArray() : bytes.mid(from, end - from);
        };
        const auto css = [](const QColor& colour) { return colour.name().toLatin1(); };
        QCOMPARE(styled(":root{", "window"), css(board_->palette().color(QPalette::Window)));
        QCOMPARE(styled(":root{", "field"), css(support::field(*board_)->palette().color(QPalette::Window)));
        QCOMPARE(styled(":root{", "back"), css(support::timeDisplay(*board_)->palette().color(QPalette::Window)));
        QCOMPARE(styled(":root{", "ink"), css(support::timeDisplay(*board_)->palette().color(QPalette::WindowText)));
        for (int i = 0; i < 5; ++i) {
            const QByteArray hole = "#h" + QByteArray::number(i + 1) + "{";
            QCOMPARE(styled(hole, "x").toInt(), support::hole(*board_, std::size_t(i))->x());
            QCOMPARE(styled(hole, "y").toInt(), support::hole(*board_, std::size_t(i))->y());
        }
    }

    // A page opened on the board plays the game it carries, as its file would:
    // the same board, the same texts, the page's own pictures and sound found
    // through the load's door with no file beside it. A page the kit did not
    // write is no game.
    void pageOpensAsItsGame() {
        QVERIFY(pictures::sample(48, 40).save(dir_->filePath("mole.png")));
        QVERIFY(pictures::sample(20, 20).save(dir_->filePath("hole.bmp")));
        QVERIFY(support::writeBytes(dir_->filePath("!!.wav"), wave(1)));
        const QString path = game({{"mogu", "1"}, {"mname", "mole.png"}, {"aname", "hole.bmp"},
                                   {"title", support::cp932("ページのもぐら")}, {"mcolor", "&H00C000C0&"},
                                   {"x2", "0"}, {"y2", "79"}, {"point", "7"}});
        QVERIFY(board_->openChosenFile(path));
        const QString page = dir_->filePath("shared/game.html");
        QVERIFY(QDir().mkpath(dir_->filePath("shared")) && web::exportPage(path, page, {}).written);
        fake_->random.values = {0.3};
        board_->moleTick();
        const QImage original = support::field(*board_)->grab().toImage();

        launcher::Form1 played(fake_->services());
        QVERIFY(played.openGameFile(page));
        QCOMPARE(played.windowTitle(), QStringLiteral("ページのもぐら"));
        QVERIFY(support::button(played, "Command4")->isEnabled());
        fake_->random.values = {0.3};
        played.moleTick();
        QCOMPARE(support::field(played)->grab().toImage(), original);
        QVERIFY(played.round.hit(1));
        QCOMPARE(support::scoreDisplay(played)->text(), QStringLiteral("7"));

        // Shared again from the board, it keeps its own pictures and sound.
        const QString again = dir_->filePath("again.html");
        QVERIFY(web::exportPage(page, again, {}).written);
        const std::optional<web::PageGame> reread = web::readGamePage(again).game;
        QVERIFY(reread && reread->mole && reread->hole && reread->sound);

        // The door gives the page's own files under the game's names.
        ui::OutsideFiles files;
        const ui::GameFile carried = web::openGame(page, files);
        QVERIFY(carried.isGame());
        QCOMPARE(files.read(QStringLiteral("!!.wav"), 1 << 20).bytes, support::readBytes(dir_->filePath("!!.wav")).toStdString());
        QVERIFY(ui::Picture::decode(files.read(QStringLiteral("mole.png"), 1 << 20).bytes));

        QVERIFY(support::writeBytes(dir_->filePath("other.html"), "<!DOCTYPE html><html><body>もぐら</body></html>"));
        launcher::Form1 refused(fake_->services());
        QVERIFY(!refused.openGameFile(dir_->filePath("other.html")));
        QCOMPARE(fake_->messages.shown.back().text, QStringLiteral("ポコリンのiniファイルではありません。"));
    }

private:
    // A game file "game.mogu" in the test's folder: `start`, then "[data]" and these entries.
    QString game(std::initializer_list<std::pair<QByteArray, QByteArray>> entries, const QByteArray& start = {}) {
        const QString path = dir_->filePath("game.mogu");
        return support::writeBytes(path, start + support::gameFile(entries)) ? path : QString();
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(TestLauncherExport)
#include "tst_launcher_export.moc"
