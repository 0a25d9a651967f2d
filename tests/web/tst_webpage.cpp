// A game exported as a page, and a page read back: the export says what the
// page lacks and what it took from outside the game's folder, puts PNG and
// JPEG pictures in as their own bytes, and changes only the page it names;
// the reader takes a game only from a page this kit wrote, found only where
// the kit puts it, and nothing from any other page.
#include "settings/keys.h"
#include "support/files.h"
#include "support/game.h"
#include "support/pictures.h"
#include "support/wave.h"
#include "ui/gamefile.h"
#include "ui/picturecheck.h"
#include "ui/wave.h"
#include "web/pagereader.h"
#include "web/webpage.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// The game's data as the page holds it.
QJsonObject pageData(const std::string& page) {
    // The page must hold this exact start tag, as the search result is used without a check. The
    // JSON ends at the first closing script tag after it, so a title such as the one in
    // pageReadsBack must not stand in the data with that tag written out.
    const std::string open = R"(<script type="application/json" id="game">)";
    const std::size_t start = page.find(open) + open.size();
    // Text that doesn't parse gives an empty object, so a caller then reads undefined values
    // rather than null ones.
    return QJsonDocument::fromJson(QByteArray::fromStdString(page.substr(start, page.find("</script>", start) - start)))
        .object();
}

// `page` with its data as `change` leaves it, its name made anew, so that
// only what was changed can stand in the way of reading it.
std::string withData(const std::string& page, const std::function<void(QJsonObject&)>& change) {
    const std::string open = R"(<script type="application/json" id="game">)";
    const std::size_t start = page.find(open) + open.size();
    const std::size_t end = page.find("</script>", start);
    QJsonObject data = pageData(page);
    // The change has to come before the name is made, since the name is worked out from the
    // changed entries and addresses.
    change(data);
    // The entries go into the name as compact JSON. QJsonObject keeps its keys sorted, so the
    // order in which a change sets them makes no difference.
    const QByteArray entries = QJsonDocument(data[QStringLiteral("entries")].toObject()).toJson(QJsonDocument::Compact);
    // A picture or sound that is null in the data has no string, and goes into the name as empty
    // text.
    const auto address = [&](const char* key) { return data[QLatin1String(key)].toString().toStdString(); };
    // The name is made from the entries and the three addresses. A further key in the data doesn't
    // alter it, so the "a key more" row has to be turned down for the key itself.
    data[QStringLiteral("id")] =
        web::gameId(entries.toStdString(), address("mole"), address("hole"), address("sound"));
    // Both positions were taken in the unchanged page, so the new data may be longer or shorter,
    // while everything around it stays byte for byte.
    return page.substr(0, start) + QJsonDocument(data).toJson(QJsonDocument::Compact).toStdString() + page.substr(end);
}

// Gives bytes the form of address the page's data uses, both to plant a bad picture or sound and
// to compare what was read back with what the page holds.
QString dataAddress(const char* type, const QByteArray& bytes) {
    return QStringLiteral("data:%1;base64,%2").arg(QLatin1String(type), QString::fromLatin1(bytes.toBase64()));
}

// 800 samples at 8000 a second, a tenth of a second: a short sound that plays, for tests that need
// one present but don't look at its length.
QByteArray sound() { return waves::wave16(8000, 800); }

} // namespace

// Every test starts in a fresh folder with "game" and "kit" side by side. Plain file names land in
// "game", which is the current folder; whatever belongs outside it is written through dir_.
class TestWebPage : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again before each of its data rows, so no row sees files
    // another one wrote. If a check fails here, Qt Test doesn't run the test function.
    void init() {
        // The new folder is made first; the assignment then deletes the previous one with all it
        // holds.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir().mkpath(dir_->filePath("game")));
        QVERIFY(QDir().mkpath(dir_->filePath("kit")));
        // The tests open "game.mogu" and write pictures by bare name, which relies on this being
        // the current folder.
        QVERIFY(QDir::setCurrent(dir_->filePath("game")));
    }

    // Each picture or sound left out is named with the reason, each file
    // taken from outside the game's folder with where it came from; the
    // kit's own pictures and sound need no word.
    void notes_data() {
        // Rows are built before init makes the folders for them, so the kit's path isn't known
        // yet. "KIT" holds its place in names and notes until the test puts the path in.
        QTest::addColumn<QByteArray>("mname");
        QTest::addColumn<QStringList>("notes");
        const QString outside = QStringLiteral("画像「%1」は、ゲームのフォルダの外にある\"%2\"から入れました。");
        // The test writes no file of this name in either folder, and still expects a picture and
        // no note.
        QTest::newRow("the kit's own") << QByteArray("mogu.ico") << QStringList();
        QTest::newRow("in the game's folder") << QByteArray("mole.png") << QStringList();
        QTest::newRow("missing") << QByteArray("none.png")
                                 << QStringList{"画像「none.png」は見つからないため、ページに入れていません。"};
        QTest::newRow("a folder") << QByteArray("folder")
                                  << QStringList{"画像「folder」はフォルダや装置などで、ふつうのファイルではないため、"
                                                 "ページに入れていません。"};
        QTest::newRow("too large a file") << QByteArray("large.png")
                                          << QStringList{"画像「large.png」は4,194,304 バイトを超えるため、"
                                                         "ページに入れていません。"};
        QTest::newRow("no picture") << QByteArray("notes.txt")
                                    << QStringList{"画像「notes.txt」は画像として読めないため、ページに入れていません。"};
        QTest::newRow("too many pixels")
            << QByteArray("wide.png")
            << QStringList{"画像「wide.png」は一辺 4,096 ピクセルか、4,194,304 ピクセルを超えるため、"
                           "ページに入れていません。"};
        // The note quotes the name as the game writes it, backslashes and all, but gives the place
        // it was found as a resolved path.
        QTest::newRow("the Windows way, from above") << QByteArray("..\\kit\\above.png")
                                                     << QStringList{outside.arg("..\\kit\\above.png", "KIT/above.png")};
        QTest::newRow("an absolute name") << QByteArray("KIT/above.png")
                                          << QStringList{outside.arg("KIT/above.png", "KIT/above.png")};
        // The link itself lies in the game's folder; what counts is the file it leads to.
        QTest::newRow("a link leading out") << QByteArray("linked.png")
                                            << QStringList{outside.arg("linked.png", "KIT/above.png")};
    }
    void notes() {
        QFETCH(QByteArray, mname);
        QFETCH(QStringList, notes);
        // The notes give resolved paths, and the temporary folder may itself be reached through a
        // link, so the expected path has to be resolved too.
        const QString kit = QDir(dir_->filePath("kit")).canonicalPath();
        const QByteArray png = pictures::encoded(pictures::sample(), "PNG");
        QVERIFY(support::writeBytes("mole.png", png));
        QVERIFY(support::writeBytes(dir_->filePath("kit/above.png"), png));
        QVERIFY(QFile::link(dir_->filePath("kit/above.png"), "linked.png"));
        QVERIFY(QDir().mkpath("folder"));
        // A sound picture with 4,194,304 zero bytes after its end: it would still decode, so the
        // file's size is what keeps it out.
        QVERIFY(support::writeBytes("large.png", png + QByteArray(4 * 1024 * 1024, '\0')));
        QVERIFY(support::writeBytes("notes.txt", "not a picture"));
        // 5000 pixels in all is far below the limit of 4,194,304, so this picture fails by its
        // side of over 4,096. The 5001 bytes are one row: a filter byte, then 5000 grey pixels.
        QVERIFY(support::writeBytes("wide.png", pictures::greyPng(5000, 1, QByteArray(5001, '\0'))));
        // With a hit sound in the kit no note about a missing sound joins the list, which is
        // compared whole below.
        QVERIFY(support::writeBytes(dir_->filePath("kit/!!.wav"), sound()));
        // Has to happen before the game file is written, so that the game holds a real absolute
        // path.
        mname.replace("KIT", kit.toUtf8());
        QVERIFY(support::writeBytes("game.mogu",
                                    support::gameFile({{"mogu", "1"}, {"mname", mname}, {"aname", "kihon.ico"}})));
        const web::Page page = web::buildPage(ui::GameFile::open("game.mogu"), kit);
        for (QString& note : notes)
            note.replace("KIT", kit);
        QCOMPARE(page.notes, notes);
        // The picture is absent just when there is a note and it isn't the "outside" one, told by
        // the character 外. With no note, or with a note of where it came from, the page must hold
        // a picture.
        QCOMPARE(pageData(page.bytes)[QStringLiteral("mole")].isNull(), notes.size() == 1 && !notes[0].contains("外"));
    }

    // The hit sound is the game's own when it plays, else the kit's, else
    // none (a hit beeps); a sound of the game's passed over is named with
    // the reason.
    void soundAsTheLauncherFindsIt_data() {
        // Empty means that the game's folder gets no sound file at all, as opposed to one that
        // can't be played.
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<bool>("kitHasOne");
        QTest::addColumn<int>("durationMs"); // 0: none
        QTest::addColumn<QStringList>("notes");
        // The game's sound has 8000 samples at 8000 a second, 1000 ms; the kit's has 16000, 2000
        // ms. The length read back therefore tells which of the two went in.
        QTest::newRow("the game's") << waves::wave16(8000, 8000) << true << 1000 << QStringList();
        QTest::newRow("the kit's") << QByteArray() << true << 2000 << QStringList();
        // The marks of a wave file with nothing after them: enough to look like one by its start,
        // but with no format or samples to play.
        QTest::newRow("the game's is no wave")
            << QByteArray("RIFF....WAVE") << true << 2000
            << QStringList{"効果音「!!.wav」は再生できる wave ファイルではないため、ページに入れていません。"
                           "代わりにキットの効果音を入れました。"};
        QTest::newRow("none at all")
            << QByteArray() << false << 0
            << QStringList{"効果音「!!.wav」は見つからないため、ページに入れていません。"
                           "ページではヒットの音がビープになります。"};
    }
    void soundAsTheLauncherFindsIt() {
        QFETCH(QByteArray, own);
        QFETCH(bool, kitHasOne);
        QFETCH(int, durationMs);
        if (!own.isEmpty())
            QVERIFY(support::writeBytes("!!.wav", own));
        if (kitHasOne)
            QVERIFY(support::writeBytes(dir_->filePath("kit/!!.wav"), waves::wave16(8000, 16000)));
        QVERIFY(support::writeBytes("game.mogu", support::gameFile({{"mogu", "1"}})));
        // The game names no pictures, and the rows list notes on the sound alone, so the default
        // pictures must bring no note of their own.
        const web::Page page = web::buildPage(ui::GameFile::open("game.mogu"), dir_->filePath("kit"));
        QTEST(page.notes, "notes");
        const QString address = pageData(page.bytes)[QStringLiteral("sound")].toString();
        const QString prefix = QStringLiteral("data:audio/wav;base64,");
        // A null sound reads as an empty address, lacks the prefix and ends as no wave, which
        // counts as 0 ms below. A sound that is there but doesn't parse also gives 0, and so fails
        // each row that expects a length.
        const std::optional<ui::Wave> wave =
            address.startsWith(prefix) ? ui::parseWave(QByteArray::fromBase64(address.mid(prefix.size()).toLatin1()))
                                       : std::nullopt;
        QCOMPARE(wave ? int(wave->durationMs()) : 0, durationMs);
    }

    // A PNG or JPEG goes in as the bytes the picture check passes, a PNG
    // without its text chunks; any other kind as a PNG of its pixels.
    void picturesAsTheirOwnBytes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("own");
        const QImage sample = pictures::sample();
        const QByteArray png = pictures::encoded(sample, "PNG");
        QTest::newRow("PNG") << png << "image/png" << true;
        QTest::newRow("PNG with a text chunk")
            << pictures::withPngChunks(png, pictures::pngChunk("tEXt", "Comment\0hello")) << "image/png" << true;
        QTest::newRow("JPEG") << pictures::encoded(sample, "JPEG") << "image/jpeg" << true;
        // The pixels survive in another format, so the bytes can't be compared for this row, just
        // the decoded picture.
        QTest::newRow("BMP") << pictures::encoded(sample, "BMP") << "image/png" << false;
    }
    void picturesAsTheirOwnBytes() {
        QFETCH(QByteArray, file);
        QFETCH(QString, type);
        QFETCH(bool, own);
        // The name has no suffix, so the kind of picture has to be told from its bytes.
        QVERIFY(support::writeBytes("picture", file));
        QVERIFY(support::writeBytes("game.mogu", support::gameFile({{"mogu", "1"}, {"mname", "picture"}})));
        const web::Page page = web::buildPage(ui::GameFile::open("game.mogu"), {});
        const QString mole = pageData(page.bytes)[QStringLiteral("mole")].toString();
        const QString prefix = QStringLiteral("data:%1;base64,").arg(type);
        QVERIFY2(mole.startsWith(prefix), qPrintable(mole.left(40)));
        const QByteArray bytes = QByteArray::fromBase64(mole.mid(prefix.size()).toLatin1());
        // The expected bytes come from the same check the export is held to, not from the file,
        // because the check may drop chunks from a PNG.
        const std::string checked = mogu::checkPicture(file.toStdString()).bytes;
        if (own)
            QCOMPARE(bytes, QByteArray::fromStdString(checked));
        // Both sides are brought to one pixel format first; QImage compares pixels, and decoders
        // may choose different formats for BMP and PNG.
        QCOMPARE(QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32),
                 QImage::fromData(file).convertToFormat(QImage::Format_ARGB32));
        QVERIFY(!bytes.contains("hello"));
    }

    // The export changes only the page it names: a link is refused with
    // where it leads and left as it is with its target, a name ending in
    // "/" is refused; a page written says where it went and what it lacks.
    void exportChangesOnlyItsPage() {
        // The missing picture gives the one note that the message at the end must carry; the sound
        // written next keeps a second note from joining it.
        QVERIFY(support::writeBytes("game.mogu", support::gameFile({{"mogu", "1"}, {"mname", "none.png"}})));
        QVERIFY(support::writeBytes("!!.wav", sound()));
        QVERIFY(support::writeBytes(dir_->filePath("notes.txt"), "notes"));
        QVERIFY(QFile::link("../notes.txt", "linked.html"));
        const QString game = dir_->filePath("game/game.mogu");
        web::ExportResult result = web::exportPage(game, dir_->filePath("game/linked.html"), {});
        // A refused export still reports that the file was a game: the two flags answer separate
        // questions.
        QVERIFY(!result.written && result.isGame);
        QCOMPARE(result.message, QStringLiteral("\"%1\"はシンボリックリンクで、\"../notes.txt\"を指しています。"
                                                "リンクの先には書き出しません。")
                                     .arg(dir_->filePath("game/linked.html")));
        QCOMPARE(support::readBytes(dir_->filePath("notes.txt")), QByteArray("notes"));

        result = web::exportPage(game, dir_->filePath("game/page.html/"), {});
        QVERIFY(!result.written);
        QVERIFY(result.message.contains("は末尾が「/」で、フォルダを指す名前です。"));
        // Neither refusal may leave anything behind, neither a page nor a half-written file beside
        // it.
        QCOMPARE(support::entries(dir_->filePath("game")), (QStringList{"!!.wav", "game.mogu", "linked.html"}));

        const QString page = dir_->filePath("game/page.html");
        result = web::exportPage(game, page, {});
        QVERIFY(result.written);
        // The message is built up line by line: that it was written, where, then the notes.
        QCOMPARE(web::exportedMessage(result, page),
                 QStringLiteral("Webページに書き出しました。\n%1\n画像「none.png」は見つからないため、"
                                "ページに入れていません。")
                     .arg(page));
    }

    // A page the kit wrote reads back into its game: its entries as
    // written, the pictures' and the sound's bytes as the page holds them.
    void pageReadsBack() {
        QVERIFY(support::writeBytes("mole.png", pictures::encoded(pictures::sample(), "PNG")));
        // A BMP goes into the page as a PNG, which is why the hole's address below is expected to
        // be image/png.
        QVERIFY(support::writeBytes("hole.bmp", pictures::encoded(pictures::sample(8, 8), "BMP")));
        QVERIFY(support::writeBytes("!!.wav", sound()));
        // The title carries a closing script tag, which would end the data element early if the
        // export wrote it as it is. It is encoded in code page 932, the form the game file's text
        // takes here.
        QVERIFY(support::writeBytes("game.mogu",
                                    support::gameFile({{"mogu", "1"}, {"mname", "mole.png"}, {"aname", "hole.bmp"},
                                                       {"title", support::cp932("もぐら</script>")}, {"time", "30"}})));
        const ui::GameFile game = ui::GameFile::open("game.mogu");
        const web::Page page = web::buildPage(game, {});
        QVERIFY(support::writeBytes("game.html", QByteArray::fromStdString(page.bytes)));
        const std::optional<web::PageGame> read = web::readGamePage("game.html").game;
        QVERIFY(read);
        // Goes through all keys, not just those the game file sets, so the values that stand in
        // for unset ones must read back alike.
        for (std::size_t i = 0; i < mogu::kKeys.size(); ++i)
            QCOMPARE(ui::fromUtf8(read->entries[mogu::kKeys[i]]), game.read(mogu::kKeys[i]));
        const QJsonObject data = pageData(page.bytes);
        // The lambda below dereferences each of these, so all must be present before it is called.
        QVERIFY(read->mole && read->hole && read->sound);
        const auto address = [](const char* type, const std::optional<std::string>& bytes) {
            return dataAddress(type, QByteArray::fromStdString(*bytes));
        };
        QCOMPARE(address("image/png", read->mole), data[QStringLiteral("mole")].toString());
        QCOMPARE(address("image/png", read->hole), data[QStringLiteral("hole")].toString());
        QCOMPARE(address("audio/wav", read->sound), data[QStringLiteral("sound")].toString());
    }

    // Any page but one the kit wrote is no game: the data element must be
    // the template's one, in its place, every place must hold only what an
    // export puts there, and the data must be the kit's, whole and checked.
    void hostilePagesAreNoGame_data() {
        QTest::addColumn<QString>("change");
        // Each name here must match a branch in the test below, which does the spoiling.
        for (const char* change :
             {"empty", "truncated", "a byte more", "two data elements", "data elsewhere", "huge", "bad JSON",
              "markup in a text", "a script in the player", "another template", "an entry missing", "an entry more",
              "an entry no text", "an entry too long", "a key more", "its name not its data's", "a picture no base64",
              "a picture no picture", "a picture of another kind", "a picture too large", "a sound no wave",
              "a sound of another kind"})
            QTest::newRow(change) << change;
    }
    void hostilePagesAreNoGame() {
        QFETCH(QString, change);
        QVERIFY(support::writeBytes("mole.png", pictures::encoded(pictures::sample(), "PNG")));
        QVERIFY(support::writeBytes("!!.wav", sound()));
        QVERIFY(support::writeBytes("game.mogu", support::gameFile({{"mogu", "1"}, {"mname", "mole.png"}})));
        std::string page = web::buildPage(ui::GameFile::open("game.mogu"), {}).bytes;
        // The page is accepted before it is spoiled, so a refusal at the end can be put down to
        // the change alone.
        QVERIFY(web::gameFromPage(page));
        const std::string element = R"(<script type="application/json" id="game">)";
        const std::size_t data = page.find(element);
        // The 9 is the length of the closing script tag, so the range covers the whole element
        // with both its tags.
        const std::size_t dataEnd = page.find("</script>", data) + 9;
        // The page with its entries as `change` leaves them.
        const auto withEntries = [&](const std::function<void(QJsonObject&)>& change) {
            return withData(page, [&](QJsonObject& d) {
                QJsonObject entries = d[QStringLiteral("entries")].toObject();
                change(entries);
                d[QStringLiteral("entries")] = entries;
            });
        };
        if (change == "empty") {
            page.clear();
        } else if (change == "truncated") {
            page.resize(page.size() / 2);
        } else if (change == "a byte more") {
            page += "\n";
        } else if (change == "two data elements") {
            // The copy is identical to the first, so neither has bad data; there being two is what
            // is wrong.
            page.insert(data, page.substr(data, dataEnd - data) + "\n");
        } else if (change == "data elsewhere") {
            // Takes one character past the element along with it. The erase comes before the
            // search for the body's end, so that the position found is right for the shortened
            // page.
            const std::string moved = page.substr(data, dataEnd - data + 1);
            page.erase(data, moved.size());
            page.insert(page.find("</body>"), moved);
        } else if (change == "huge") {
            // The bound's worth of spaces on top of the page itself always passes the bound,
            // whatever the page's own size.
            page.insert(page.find("</style>"), std::string(web::kMaxPageBytes, ' '));
        } else if (change == "bad JSON") {
            page.insert(data + element.size(), "{");
        } else if (change == "markup in a text") {
            // 18 is the length of the span's start tag, so the markup lands at the very start of
            // the author's text.
            page.insert(page.find(R"(<span id="author">)") + 18, "<b>");
        } else if (change == "a script in the player") {
            // Closes the last script early and opens another that takes over its end tag, so the
            // tags still pair up and the page stays well formed.
            page.insert(page.rfind("</script>"), "</script><script>alert(1)");
        } else if (change == "another template") {
            // 15 is the length of the tag replaced. The class is harmless in itself; it stands for
            // any difference from the template.
            page.replace(page.find(R"(<div id="page">)"), 15, R"(<div id="page" class="old">)");
        } else if (change == "an entry missing") {
            page = withEntries([](QJsonObject& e) { e.remove("msp"); });
        } else if (change == "an entry more") {
            page = withEntries([](QJsonObject& e) { e["more"] = "1"; });
        } else if (change == "an entry no text") {
            // The number 60 in place of the text "60": the right value in the wrong JSON type.
            page = withEntries([](QJsonObject& e) { e["time"] = 60; });
        } else if (change == "an entry too long") {
            page = withEntries([](QJsonObject& e) { e["title"] = QString(382, 'x'); });
        } else if (change == "a key more") {
            page = withData(page, [](QJsonObject& d) { d["script"] = "alert(1)"; });
        } else if (change == "its name not its data's") {
            // Edits the page directly instead of through withData, so the old name stays. The game
            // sets no time, hence the 60; both texts are 11 characters long, and the search starts
            // at the data element.
            const std::size_t sixty = page.find(R"("time":"60")", data);
            page.replace(sixty, 11, R"("time":"61")");
        } else if (change == "a picture no base64") {
            page = withData(page, [](QJsonObject& d) { d["mole"] = "data:image/png;base64,***"; });
        } else if (change == "a picture no picture") {
            // Here the base64 decodes well, unlike in the row before, so the refusal has to come
            // from looking at the decoded bytes.
            page = withData(page, [](QJsonObject& d) { d["mole"] = dataAddress("image/png", "not a picture"); });
        } else if (change == "a picture of another kind") {
            // The bytes remain a good PNG; just the type claimed for them is changed.
            page = withData(page, [](QJsonObject& d) {
                d["mole"] = d["mole"].toString().replace("data:image/png;", "data:image/jpeg;");
            });
        } else if (change == "a picture too large") {
            // The text alone is 4 << 20 = 4,194,304 bytes, so with the rest of the PNG the file is
            // over that size, while its pixels are still those of the small sample.
            const QByteArray large = pictures::withPngChunks(pictures::encoded(pictures::sample(), "PNG"),
                                                             pictures::pngChunk("tEXt", QByteArray(4 << 20, 'a')));
            page = withData(page, [&](QJsonObject& d) { d["mole"] = dataAddress("image/png", large); });
        } else if (change == "a sound no wave") {
            page = withData(page, [](QJsonObject& d) { d["sound"] = dataAddress("audio/wav", "RIFF....WAVE"); });
        } else if (change == "a sound of another kind") {
            page = withData(page, [](QJsonObject& d) {
                d["sound"] = d["sound"].toString().replace("audio/wav", "text/html");
            });
        }
        // A row whose name matches no branch leaves the page whole, and so fails here instead of
        // passing unnoticed.
        QVERIFY(!web::gameFromPage(page));
    }

    // A file past the bound is no page, turned down by its size unread.
    void pageFileBound() {
        // One byte over the bound, and begun like a web page.
        QVERIFY(support::writeTooLarge("big.html", "<!DOCTYPE html>", qint64(web::kMaxPageBytes) + 1));
        QVERIFY(!web::readGamePage("big.html").game);
        // A file that can't be opened gives no game, just like one that is refused.
        QVERIFY(!web::readGamePage("missing.html").game);
    }

private:
    // Held by pointer so that init can replace it for each row; the last folder goes when the test
    // object does.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Supplies main with an application object, made before any test runs. The include after it brings
// in the code moc generates, which a Q_OBJECT class defined in a source file needs.
QTEST_MAIN(TestWebPage)
#include "tst_webpage.moc"
