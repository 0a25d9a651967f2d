// The UI layer: fonts, translation, filters, file names, pictures, the open
// dialog's folder move and places, and the dialog-like keys of a window.
#include "assets/builtin.h"
#include "support/bytes.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/windowsgame.h"
#include "ui/commandline.h"
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"
#include "ui/picture.h"
#include "ui/platform.h"
#include "ui/qtservices.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
// A 1x1 GIF (Qt writes no GIFs).
const QByteArray kTinyGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

// A name given as its bytes.
QString bytes(const QByteArray& name) { return ui::pathFromBytes(name.toStdString()); }
} // namespace

class TestUi : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first case, so the fonts and translations that the cases below look for
    // are in place by then.
    void initTestCase() { ui::prepareApplication(*qApp); }
    // Runs after each case and each data row. Cases that move into a temporary folder leave the
    // process there when that folder is deleted, so the way back has to be made here for the next
    // row.
    void cleanup() { QVERIFY(workingFolder_.restore()); }

    // The layouts name a Windows font; it must land on a font with Japanese glyphs.
    void designFontHasJapaneseGlyphs() {
        // The size is in points and the result in pixels, at a ratio of 4 to 3: 20.25 * 4 / 3 =
        // 27.
        const QFont font = ui::designFont(20.25, true);
        QCOMPARE(font.pixelSize(), 27);
        // QFont keeps the family that was asked for, while QFontInfo tells which one the system
        // really picked. Only the second shows whether the name was replaced.
        const QFontInfo info(font);
        QVERIFY2(info.family() != ui::kDesignFontFamily, qPrintable(info.family()));
        QFontMetrics metrics(font);
        // Katakana, kanji and half-width katakana are all tried, since a font may cover one of
        // these groups and lack another.
        for (char32_t c : {U'ポ', U'得', U'ｼ', U'終'})
            QVERIFY2(metrics.inFontUcs4(c), qPrintable(info.family()));
    }

    void standardButtonsReadJapanese() {
        QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }

    // A message shows its text as written, markup and all, and its title
    // exactly, though Qt reads "[*]" in a title as a placeholder.
    void messageShowsTextsAsWritten() {
        QWidget owner;
        owner.show();
        const QString text = QStringLiteral("\"<b>C:/a&amp;b</b>\"を作成できませんでした。");
        const QString title = QStringLiteral("Score[*]Game");
        QMessageBox* box = nullptr;
        Qt::TextFormat format = Qt::AutoText;
        QString shownText, shownTitle;
        // show() blocks until the box is closed, so the look inside must be queued beforehand and
        // runs in the box's own event loop. Capturing the locals by reference works because they
        // outlive that call.
        QTimer::singleShot(0, &owner, [&] {
            box = owner.findChild<QMessageBox*>();
            QVERIFY(box);
            format = box->textFormat();
            shownText = box->text();
            // The title is read from the native window, because the widget's windowTitle() returns
            // the string as it was set, before Qt replaces any placeholder.
            shownTitle = box->windowHandle()->title();
            // The click ends the modal loop. Without it show() would not return and the test would
            // hang.
            box->button(QMessageBox::Ok)->click();
        });
        ui::QtMessageService().show(&owner, text, title, ui::MessageIcon::Information);
        // From here on the pointer is only compared with null. What the test needs from the box
        // was copied while it was open.
        QVERIFY(box);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shownText, text);
        QCOMPARE(shownTitle, title);
    }

    // A question is answered はい or いいえ; いいえ is the default, so Enter,
    // Esc and the close box replace nothing.
    void questionAnswers_data() {
        QTest::addColumn<QString>("answer"); // a button's text, or a key
        QTest::addColumn<bool>("yes");
        QTest::newRow("はい") << "はい" << true;
        QTest::newRow("いいえ") << "いいえ" << false;
        QTest::newRow("Enter") << "Enter" << false;
        QTest::newRow("Esc") << "Esc" << false;
    }
    void questionAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, yes);
        QWidget owner;
        owner.show();
        QString shownText;
        QTimer::singleShot(0, &owner, [&] {
            auto* box = modal::openWindow<QMessageBox>();
            // Closed whatever a check below finds, so the question always returns.
            const auto closed = qScopeGuard([box] {
                if (box && box->isVisible())
                    box->reject();
            });
            QVERIFY(box);
            shownText = box->text();
            if (answer == QStringLiteral("Enter") || answer == QStringLiteral("Esc")) {
                QTest::keyClick(box, answer == QStringLiteral("Enter") ? Qt::Key_Return : Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().startsWith(answer))
                    button->click();
            }
        });
        QCOMPARE(ui::QtMessageService().ask(&owner, QStringLiteral("<b>置き換えますか？</b>"), QStringLiteral("ポコリン")),
                 yes);
        QCOMPARE(shownText, QStringLiteral("<b>置き換えますか？</b>"));
    }

    void nameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // The parts alternate between label and pattern. The bar at the end leaves a fifth, empty
        // part, which must not become a third filter. Each label keeps its own brackets and the
        // pattern is added behind it in Qt's form.
        QTest::newRow("launcher") << QStringLiteral("moguファイル(*.mogu)|*.mogu|旧ポコリンファイル(*.ini)|*.ini|")
                                  << QStringList{QStringLiteral("moguファイル(*.mogu) (*.mogu)"),
                                                 QStringLiteral("旧ポコリンファイル(*.ini) (*.ini)")};
        // Semicolons between patterns turn into the spaces Qt expects, but only in the added part;
        // those inside the label stay.
        QTest::newRow("several patterns, no trailing bar")
            << QStringLiteral("画像ファイル(*.bmp;*.jpg)|*.bmp;*.jpg|JPGファイル(*.jpg)|*.jpg")
            << QStringList{QStringLiteral("画像ファイル(*.bmp;*.jpg) (*.bmp *.jpg)"),
                           QStringLiteral("JPGファイル(*.jpg) (*.jpg)")};
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void nameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(ui::toQtNameFilters(filter), expected);
    }

    // Game files made on Windows name pictures with backslashes and any letter
    // case. A door looks a name up level by level, lists each folder at most
    // once however many paths lead to it, and spends no more levels, listings
    // and entries than its budget; a name it cannot afford stays as written.
    void namesLookUpWithinBudget_data() {
        QTest::addColumn<QStringList>("layout"); // "dir/", "file", "link -> target"
        QTest::addColumn<QStringList>("names");
        // Paths here are relative to the scratch folder and are compared by the file they reach,
        // not by their spelling.
        QTest::addColumn<QStringList>("found"); // "" where the name stays as written
        QTest::addColumn<int>("listings");
        QTest::addColumn<qint64>("entriesAtMost");
        QTest::addColumn<int>("listingBudget"); // 0: the default budget
        QTest::addColumn<qint64>("entryBudget");
        const QStringList pics{"Pics/", "Pics/Mogu.ico"};
        const QString deep20 = QStringLiteral("A/").repeated(20) + "MOGU.ICO";
        const QString deep60 = QStringLiteral("A/").repeated(60) + "MOGU.ICO";
        QStringList many;
        for (int i = 0; i < 30; ++i)
            many << QStringLiteral("f%1.ico").arg(i);

        QTest::newRow("exact names list nothing") << pics << QStringList{"Pics/Mogu.ico"} << QStringList{"Pics/Mogu.ico"}
                                                 << 0 << qint64(0) << 0 << qint64(0);
        // The three names need two listings between them: the scratch folder, with the one entry
        // Pics, and Pics, with the one entry Mogu.ico. Later names must reuse what the first one
        // read.
        QTest::newRow("backslashes and any case, each folder listed once")
            << pics << QStringList{"pics\\MOGU.ICO", "PICS\\mogu.ico", "Pics\\Mogu.ico"}
            << QStringList{"Pics/Mogu.ico", "Pics/Mogu.ico", "Pics/Mogu.ico"} << 2 << qint64(3) << 0 << qint64(0);
        // "mogu.ico" is there as written. "Mogu.Ico" fits both files only when case is ignored,
        // and "MOGU.ICO" wins because "M" (U+004D) sorts before "m" (U+006D).
        QTest::newRow("the name as written wins, then the first in code-point order")
            << QStringList{"mogu.ico", "MOGU.ICO"} << QStringList{"mogu.ico", "Mogu.Ico"}
            << QStringList{"mogu.ico", "MOGU.ICO"} << 1 << qint64(2) << 0 << qint64(0);
        // The link leads back to its own folder, so each "A/" arrives where it started. One
        // listing with two entries, the link and the picture, has to serve the whole path, which
        // means listings are kept per real folder and not per path.
        QTest::newRow("20 levels through a link to its own folder")
            << QStringList{"a -> .", "Mogu.ico"} << QStringList{deep20} << QStringList{"Mogu.ico"} << 1 << qint64(2) << 0
            << qint64(0);
        // Zero listings means that a name with too many levels is turned down before any folder is
        // read, not after part of the way.
        QTest::newRow("60 levels, more than a name may look up")
            << QStringList{"a -> .", "Mogu.ico"} << QStringList{deep60} << QStringList{""} << 0 << qint64(0) << 0
            << qint64(0);
        // The first name causes the one listing. The other two, including the folder "gone", are
        // answered from it, so a miss costs nothing the second time.
        QTest::newRow("missing names list their folder once")
            << pics << QStringList{"missing.ico", "MISSING.ICO", "gone\\mogu.ico"} << QStringList{"", "", ""} << 1
            << qint64(2) << 0 << qint64(0);
        // The scratch folder holds 31 entries, 30 files and Pics, but only 10 may be read. The
        // first name uses them up, so the second stays as written although Pics/Mogu.ico exists.
        QTest::newRow("a spent entry budget lists no further folder")
            << (many + pics) << QStringList{"NONE.ICO", "pics/mogu.ico"} << QStringList{"", ""} << 1 << qint64(10) << 0
            << qint64(10);
        // Four folders would have to be listed: the scratch folder, A, A/B and A/B/C. After two
        // the budget is spent, and the name comes back wholly as written, not half corrected.
        QTest::newRow("a spent listing budget")
            << QStringList{"A/", "A/B/", "A/B/C/", "A/B/C/d.ico"} << QStringList{"a/b/c/D.ICO"} << QStringList{""} << 2
            << qint64(2) << 2 << qint64(0);
        // Names unpacked from a game made on Windows: code page 932 bytes.
        const QString ana = bytes(support::kAna), mogura = bytes(support::kMogura + ".ico");
        // Both names spell the folder alike and differ only in the case of the extension, so one
        // listing of one entry must do for the two of them.
        QTest::newRow("code page 932 names, as written and in any case")
            << QStringList{ana + "/", ana + "/" + mogura} << QStringList{"穴\\もぐら.ico", "穴/もぐら.ICO"}
            << QStringList{ana + "/" + mogura, ana + "/" + mogura} << 1 << qint64(1) << 0 << qint64(0);
        // Both files read as the same Japanese name, one stored in code page 932 and one in UTF-8.
        // The name asked for matches neither exactly, and the UTF-8 file is preferred.
        QTest::newRow("UTF-8 before code page 932 in any case")
            << QStringList{mogura, "もぐら.ico"} << QStringList{"もぐら.ICO"} << QStringList{"もぐら.ico"} << 1
            << qint64(2) << 0 << qint64(0);
        // The byte FF is no valid text in either encoding. A name holding the replacement
        // character U+FFFD must not be taken for such a file, or unrelated unreadable names would
        // match each other.
        QTest::newRow("a name that reads as nothing is matched by nothing")
            << QStringList{bytes("\xFF.ico")} << QStringList{"\uFFFD.ico", "\uFFFD.ICO"} << QStringList{"", ""} << 1
            << qint64(1) << 0 << qint64(0);
    }
    void namesLookUpWithinBudget() {
        QFETCH(QStringList, layout);
        QFETCH(QStringList, names);
        QFETCH(QStringList, found);
        QFETCH(int, listings);
        QFETCH(qint64, entriesAtMost);
        QFETCH(int, listingBudget);
        QFETCH(qint64, entryBudget);
        const support::ScratchFolder dir;
        // Paths are built as bytes, because some of the names are not UTF-8 and would be changed
        // on their way through QFile.
        auto at = [&dir](const QString& entry) { return dir.bytes() + '/' + QByteArray::fromStdString(ui::pathBytes(entry)); };
        for (const QString& entry : layout) {
            // Entries are made in the order given, so a folder has to stand before what lies in
            // it. For "a -> ." the arrow is at 1, which makes "a" the link and the text from
            // position 5, ".", its target.
            if (const qsizetype arrow = entry.indexOf(QStringLiteral(" -> ")); arrow > 0)
                QCOMPARE(::symlink(entry.mid(arrow + 4).toUtf8().constData(), at(entry.left(arrow)).constData()), 0);
            else if (entry.endsWith(QLatin1Char('/')))
                QVERIFY(support::raw::makeFolder(at(entry)));
            else
                QVERIFY(support::raw::write(at(entry), "x"));
        }
        // The names are relative and the door is given no folder, so they are looked up from the
        // working folder.
        QDir::setCurrent(dir.path());
        ui::LookupBudget budget;
        if (listingBudget)
            budget.listings = listingBudget;
        if (entryBudget)
            budget.entries = entryBudget;
        // One door answers all names of a row. The counts checked at the end are sums over them,
        // which is how reuse of a listing shows.
        ui::OutsideFiles files({}, budget);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString resolved = files.resolve(names[i]);
            // Both sides are made canonical, so a path that runs through the link 20 times equals
            // the plain one.
            if (found[i].isEmpty())
                QCOMPARE(resolved, names[i]);
            else
                QCOMPARE(ui::canonicalPath(resolved), ui::canonicalPath(ui::joinPath(dir.path(), found[i])));
        }
        // The number of listings must match exactly, while for entries the row gives only an upper
        // limit.
        QCOMPARE(files.listings(), listings);
        QVERIFY2(files.entriesRead() <= entriesAtMost, qPrintable(QString::number(files.entriesRead())));
    }

    void picturesLoadWithIdentity_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp") << QStringLiteral("p.bmp");
        QTest::newRow("ico") << QStringLiteral("p.ico");
        QTest::newRow("jpeg") << QStringLiteral("p.jpg");
        QTest::newRow("gif") << QStringLiteral("p.gif");
    }
    void picturesLoadWithIdentity() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        if (name.endsWith(QLatin1String(".gif"))) {
            QVERIFY(support::writeBytes(name, kTinyGif));
        } else {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(name));
        }
        const std::optional<ui::Picture> first = ui::Picture::load(name);
        const std::optional<ui::Picture> second = ui::Picture::load(name);
        QVERIFY(first && second);
        QVERIFY(!first->isEmpty());
        // Zero is kept for the empty picture, so a loaded one must have another value.
        QVERIFY(first->identity() != 0);
        // Identity belongs to a load, not to a file: loading the same file twice gives two values,
        // while the copy below keeps the value of its source.
        QVERIFY(first->identity() != second->identity());
        const ui::Picture shared = *first;
        QCOMPARE(shared.identity(), first->identity());
    }

    void icoKeepsTransparency() {
        QTemporaryDir dir;
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // A single opaque pixel on a clear ground shows both failures: lost transparency at (0, 0)
        // and lost content at (16, 16).
        image.setPixelColor(16, 16, Qt::blue);
        const QString path = dir.filePath(QStringLiteral("t.ico"));
        QVERIFY(image.save(path));
        const std::optional<ui::Picture> picture = ui::Picture::load(path);
        QVERIFY(picture);
        QCOMPARE(picture->image().pixelColor(0, 0).alpha(), 0);
        QCOMPARE(picture->image().pixelColor(16, 16).alpha(), 255);
    }

    void badPicturesAreErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("not a picture\n");
        QTest::newRow("empty") << QByteArray();
        // A BMP header claiming 100000 x 100000 pixels with no pixel data behind it.
        QByteArray bomb = QByteArray::fromHex("424d") + QByteArray(52, '\0');
        // The 54 bytes are a 14-byte file header and a 40-byte info header. The fields set are the
        // offset of the pixels, the info header's size, width, height, planes and bits per pixel.
        // At 24 bits the image would need 100000 * 100000 * 3 = 30,000,000,000 bytes, so load()
        // has to give up instead of trusting the size.
        support::put32(bomb, 10, 54);
        support::put32(bomb, 14, 40);
        support::put32(bomb, 18, 100000);
        support::put32(bomb, 22, 100000);
        bomb[26] = 1;
        bomb[28] = 24;
        QTest::newRow("huge header") << bomb;
    }
    void badPicturesAreErrors() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.bmp"));
        QVERIFY(support::writeBytes(path, bytes));
        QVERIFY(!ui::Picture::load(path));
    }

    void missingAndEmptyNames() {
        QVERIFY(!ui::Picture::load(QStringLiteral("/nonexistent/mogu.ico")));
        // An empty name is no error: it gives a picture that is empty, whereas a missing file
        // gives no picture at all.
        const std::optional<ui::Picture> empty = ui::Picture::load(QString());
        QVERIFY(empty && empty->isEmpty());
        QCOMPARE(empty->identity(), quintptr(0));
    }

    // The maker's default picture names show the kit's own pictures where the
    // game's folder has no file of that name, in any letter case; a file of
    // that name wins, even one that is no picture. Names count from the
    // door's folder, not from the working folder.
    void kitPicturesStandIn_data() {
        QTest::addColumn<QStringList>("files"); // in the game's folder: a red picture, or "NAME=text"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown"); // "mole", "hole", "red" or "" for nothing
        QTest::newRow("the mole's name") << QStringList{} << "mogu.ico" << "mole";
        QTest::newRow("the hole's name, written on Windows") << QStringList{} << "KIHON.ICO" << "hole";
        QTest::newRow("a file of that name wins") << QStringList{"mogu.ico"} << "mogu.ico" << "red";
        QTest::newRow("in another letter case too") << QStringList{"Mogu.ico"} << "MOGU.ICO" << "red";
        QTest::newRow("a damaged file of that name") << QStringList{"kihon.ico=text"} << "kihon.ico" << "";
        QTest::newRow("in a subfolder") << QStringList{} << "pics\\mogu.ico" << "";
        QTest::newRow("any other name") << QStringList{} << "mole.ico" << "";
    }
    void kitPicturesStandIn() {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QTemporaryDir game, elsewhere;
        for (const QString& file : files) {
            if (file.endsWith(QLatin1String("=text"))) {
                QVERIFY(support::writeBytes(game.filePath(file.section('=', 0, 0)), "not a picture"));
            } else {
                QImage red(8, 8, QImage::Format_RGB32);
                red.fill(Qt::red);
                // The format is named because the file names end in .ico. The data is BMP all the
                // same, so loading must go by the content and not by the ending.
                QVERIFY(red.save(game.filePath(file), "BMP"));
            }
        }
        // The working folder's file of that name is not the game's.
        QImage blue(8, 8, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        // In "pics\mogu.ico" the backslash is an ordinary character of a Unix file name, so this
        // makes one file directly in the working folder and needs no subfolder.
        QVERIFY(blue.save(elsewhere.filePath(name), "BMP"));
        QDir::setCurrent(elsewhere.path());
        ui::OutsideFiles door;
        // The game's folder is passed on its own and differs from the working folder, so a blue
        // picture would mean that the name was looked up in the wrong place.
        const std::optional<ui::Picture> picture = ui::Picture::load(name, door, game.path());
        QCOMPARE(picture.has_value(), !shown.isEmpty());
        if (shown == "mole")
            QCOMPARE(picture->image(), mogu::assets::image(mogu::assets::Builtin::Mole));
        else if (shown == "hole")
            QCOMPARE(picture->image(), mogu::assets::image(mogu::assets::Builtin::Hole));
        else if (shown == "red")
            QCOMPARE(picture->image().pixelColor(0, 0), QColor(Qt::red));
    }

    // A choice moves the working folder to the chosen file's folder; a cancel leaves it.
    void openDialogMovesWorkingFolder() {
        QTemporaryDir dir;
        fakes::Services fake;
        ui::Services services = fake.services();
        const QString chosen = dir.filePath(QStringLiteral("game.mogu"));
        fake.files.answers = {chosen, std::nullopt};

        const auto first =
            ui::showOpenDialog(services, nullptr, QStringLiteral("a(*.a)|*.a|"), {.lastFileName = QStringLiteral("old")});
        QVERIFY(first);
        QCOMPARE(first->path, QFileInfo(chosen).absoluteFilePath());
        QCOMPARE(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
        QCOMPARE(fake.files.filters.front(), QStringList{QStringLiteral("a(*.a) (*.a)")});
        QCOMPARE(fake.files.lastNames.front(), QStringLiteral("old"));

        QVERIFY(workingFolder_.restore());
        QVERIFY(!ui::showOpenDialog(services, nullptr, QString(), {}));
        QCOMPARE(QDir::currentPath(), workingFolder_.start());
    }

    // Qt's dialog lists a name that is not UTF-8 lossily: the choice is the
    // one entry it stands for, and where several look alike it is refused
    // with a message in the caption of the window it was opened from.
    void openDialogTakesTheRealEntry() {
        const support::ScratchFolder dir;
        const QByteArray folder = dir.bytes() + '/' + support::kSofuto;
        const QByteArray game = folder + '/' + support::kMogura + ".mogu";
        QVERIFY(support::raw::makeFolder(folder) && support::raw::write(game, "x"));
        fakes::Services fake;
        ui::Services services = fake.services();
        QWidget owner;
        ui::setCaption(&owner, QStringLiteral("ピョコラ"));
        const QString lossy = QFile::decodeName(game);
        fake.files.answers = {lossy, lossy};

        const std::optional<ui::ChosenFile> chosen = ui::showOpenDialog(services, &owner, QString(), {});
        QVERIFY(chosen);
        QCOMPARE(QByteArray::fromStdString(ui::pathBytes(chosen->path)), game);
        QCOMPARE(ui::workingFolder(), ui::canonicalPath(bytes(folder)));
        QVERIFY(fake.messages.shown.empty());
        // Qt's dialog cannot enter the folder, so it opens on the one above.
        QFileDialog next;
        ui::setUpOpenDialog(next, {}, {.lastFileName = chosen->path}, {});
        QCOMPARE(next.directory().path(), dir.path());

        // もげら.mogu, which Qt writes as it writes もぐら.mogu.
        QVERIFY(support::raw::write(folder + "/\x82\xE0\x82\xB0\x82\xE7.mogu", "x"));
        QVERIFY(workingFolder_.restore());
        QVERIFY(!ui::showOpenDialog(services, &owner, QString(), {}));
        QCOMPARE(QDir::currentPath(), workingFolder_.start());
        QCOMPARE(fake.messages.shown.size(), std::size_t(1));
        const fakes::Message& refused = fake.messages.shown[0];
        QVERIFY2(refused.text.startsWith("\"" + lossy + "\"を開けませんでした。\n"), qPrintable(refused.text));
        QCOMPARE(refused.title, "ピョコラ");
        QCOMPARE(refused.icon, ui::MessageIcon::Error);
    }

    // The dialog opens on the last choice, else in the folder asked for, else
    // in the working folder, and shows the filter asked for when it offers it.
    void openDialogStartsWhereAsked_data() {
        QTest::addColumn<QString>("last");   // under the temporary folder, "" for none
        QTest::addColumn<QString>("folder"); // likewise
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("opensIn"); // "" for the working folder
        QTest::addColumn<QString>("shown"); // as the dialog names it, without its patterns
        QTest::newRow("nothing asked") << "" << "" << "" << "" << "a";
        QTest::newRow("a start folder and a filter") << "" << "start" << "b (*.b)" << "start" << "b";
        QTest::newRow("the last choice before the start folder")
            << "last/game.a" << "start" << "" << "last" << "a";
        QTest::newRow("a filter it does not offer") << "" << "" << "c (*.c)" << "" << "a";
    }
    void openDialogStartsWhereAsked() {
        QFETCH(QString, last);
        QFETCH(QString, folder);
        QFETCH(QString, filter);
        QFETCH(QString, opensIn);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("start") && QDir(dir.path()).mkpath("last"));
        const auto in = [&](const QString& name) { return name.isEmpty() ? QString() : dir.filePath(name); };
        QFileDialog dialog;
        ui::setUpOpenDialog(dialog, {"a (*.a)", "b (*.b)"},
                            {.lastFileName = in(last), .folder = in(folder), .nameFilter = filter}, {});
        QCOMPARE(dialog.directory().path(), opensIn.isEmpty() ? QDir::currentPath() : in(opensIn));
        QCOMPARE(dialog.selectedNameFilter(), shown);
    }

    // A choice in Qt's dialog names the filter it was made under as the filter
    // was offered, patterns and all, so that it can be shown first next time.
    void dialogGivesBackItsFilter() {
        QTemporaryDir dir;
        QWidget owner;
        owner.show();
        modal::lookThenClose<QFileDialog>(&owner, [&](QFileDialog& dialog) {
            dialog.selectNameFilter(QStringLiteral("b (*.b)"));
            dialog.selectFile(QStringLiteral("x.b"));
            static_cast<QDialog&>(dialog).accept(); // as its Open button does
        });
        ui::QtFileChooser chooser;
        const std::optional<ui::ChosenFile> chosen =
            chooser.chooseFile(&owner, {QStringLiteral("a (*.a)"), QStringLiteral("b (*.b)")}, {.folder = dir.path()});
        QVERIFY(chosen);
        QCOMPARE(chosen->path, dir.filePath(QStringLiteral("x.b")));
        QCOMPARE(chosen->nameFilter, QStringLiteral("b (*.b)"));
    }

    // The launcher's places (the maker's folder in the documents) join the
    // dialog's side bar once they exist, after the desktop's own.
    void openDialogOffersPlaces() {
        QTemporaryDir dir;
        const QString games = dir.filePath(QStringLiteral("mogukit"));
        QFileDialog before;
        ui::setUpOpenDialog(before, {}, {}, {games});
        QVERIFY(!before.sidebarUrls().contains(QUrl::fromLocalFile(games)));

        QVERIFY(QDir().mkdir(games));
        QFileDialog dialog;
        ui::setUpOpenDialog(dialog, {}, {}, {games});
        const QList<QUrl> places = dialog.sidebarUrls();
        QVERIFY(places.size() > 1);
        QCOMPARE(places.last(), QUrl::fromLocalFile(games));
        QCOMPARE(places.count(QUrl::fromLocalFile(games)), 1);
        QCOMPARE(places.mid(0, places.size() - 1), before.sidebarUrls());
    }

    // A text the program gives a box without focus shows from its start, the
    // same text again too; where the author types, the cursor stays.
    void textBoxShowsTheStartOfWhatItIsGiven() {
        ui::Window window;
        ui::setupWindow(&window, {QStringLiteral("w"), 10, 10, 200, 100});
        ui::TextBox* box = ui::makeTextBox(&window, QStringLiteral("box"), QString(), 0, 0, 40, 18);
        QPushButton* other = ui::makeButton(&window, QStringLiteral("other"), QStringLiteral("X"), 60, 0, 50, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        const QString code = QStringLiteral("&H00C000C0&");
        for (int time = 0; time < 2; ++time) {
            box->setText(code);
            QCOMPARE(box->cursorPosition(), 0);
        }
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("12"));
        QCOMPARE(box->cursorPosition(), code.size() + 2);
    }

    // Enter clicks the focused button, else the default one; Esc the cancel button.
    void windowKeys() {
        ui::Window window;
        ui::setupWindow(&window, {QStringLiteral("w"), 10, 10, 200, 100});
        QPushButton* ok = ui::makeButton(&window, QStringLiteral("ok"), QStringLiteral("OK"), 0, 0, 50, 20);
        QPushButton* other = ui::makeButton(&window, QStringLiteral("other"), QStringLiteral("X"), 60, 0, 50, 20);
        QPushButton* cancel = ui::makeButton(&window, QStringLiteral("cancel"), QStringLiteral("C"), 120, 0, 50, 20);
        auto* edit = new QLineEdit(&window);
        window.setDefaultButton(ok);
        window.setCancelButton(cancel);
        window.show();
        // Keyboard focus needs an active window, so no key is sent before that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy okSpy(ok, &QPushButton::clicked), otherSpy(other, &QPushButton::clicked),
            cancelSpy(cancel, &QPushButton::clicked);

        // A text box is no button, so Return falls through to the default one.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(okSpy.count(), 1);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Return);
        QCOMPARE(otherSpy.count(), 1);
        // Still 1: Return on a focused button must not click the default button as well.
        QCOMPARE(okSpy.count(), 1);
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(cancelSpy.count(), 1);
    }

    // main's arguments before any application exists: Qt's own options, with
    // the value of those that take one, go to Qt; the rest, "--" and all after
    // it included, is the program's, each argument as the bytes it came as.
    void argumentsSortedBetweenQtAndProgram_data() {
        QTest::addColumn<QByteArrayList>("given"); // after the program's own name
        QTest::addColumn<QByteArrayList>("program");
        QTest::addColumn<QByteArrayList>("qt");
        // "-platform" takes the argument after it along, so "offscreen" is not mistaken for a game
        // to open.
        QTest::newRow("an option and its value")
            << QByteArrayList{"-platform", "offscreen", "game.mogu"} << QByteArrayList{"game.mogu"}
            << QByteArrayList{"-platform", "offscreen"};
        // "--display" takes the next argument, "--style=fusion" carries its value itself and
        // "-reverse" has none. So "-v" is not swallowed as a value and stays with the program.
        QTest::newRow("two dashes, and a value after =")
            << QByteArrayList{"--display", ":1", "--style=fusion", "-reverse", "-v"} << QByteArrayList{"-v"}
            << QByteArrayList{"--display", ":1", "--style=fusion", "-reverse"};
        // With nothing left to take, the option goes to Qt alone and reading must stop at the end
        // of the arguments.
        QTest::newRow("an option's value missing at the end")
            << QByteArrayList{"game.mogu", "-platform"} << QByteArrayList{"game.mogu"} << QByteArrayList{"-platform"};
        QTest::newRow("after --, nothing is Qt's") << QByteArrayList{"--", "-platform", "x"}
                                                   << QByteArrayList{"--", "-platform", "x"} << QByteArrayList{};
        // "-platformx" only begins like one of Qt's options; the whole name has to match.
        QTest::newRow("an option Qt does not take") << QByteArrayList{"-platformx", "--help"}
                                                    << QByteArrayList{"-platformx", "--help"} << QByteArrayList{};
        QTest::newRow("bytes that are not UTF-8") << QByteArrayList{"\x82\xe0\x82\xae.mogu"}
                                                  << QByteArrayList{"\x82\xe0\x82\xae.mogu"} << QByteArrayList{};
    }
    void argumentsSortedBetweenQtAndProgram() {
        QFETCH(QByteArrayList, given);
        QFETCH(QByteArrayList, program);
        QFETCH(QByteArrayList, qt);
        // This list owns the characters that argv points to, so it must stay alive and unchanged
        // while the sorted pointers are in use.
        QByteArrayList storage = QByteArrayList{"pyokora"} + given;
        std::vector<char*> argv;
        for (QByteArray& argument : storage)
            argv.push_back(argument.data());
        const ui::Arguments sorted = ui::sortArguments(int(argv.size()), argv.data());

        QByteArrayList gotProgram;
        for (const QString& argument : sorted.program)
            gotProgram << QByteArray::fromStdString(ui::pathBytes(argument));
        // The program's own name heads both lists, since a QApplication expects it as its first
        // argument too.
        QCOMPARE(gotProgram, QByteArrayList{"pyokora"} + program);
        QByteArrayList gotQt;
        for (char* argument : sorted.qt)
            gotQt << QByteArray(argument);
        QCOMPARE(gotQt, QByteArrayList{"pyokora"} + qt);
    }

private:
    // Knows the folder the tests started in; cleanup() goes back there, and the dialog tests
    // compare with start() to see that nothing moved.
    support::WorkingFolder workingFolder_;
};

// The macro creates the application object before the test object, so qApp is valid in
// initTestCase(). The .moc file has to be included after the class, because a Q_OBJECT class in a
// .cpp file gets its meta-object code that way.
QTEST_MAIN(TestUi)
#include "tst_ui.moc"
