// The maker's wizard: walking its pages by clicks, values and places kept on
// hidden pages, first focus, ending, the picture pages, the colour samples, the
// position preview and the about window.
#include "assets/builtin.h"
#include "maker/colourfield.h"
#include "maker/form9.h"
#include "maker/wizard.h"
#include "settings/colours.h"
#include "settings/keys.h"
#include "support/closebox.h"
#include "support/controls.h"
#include "support/drag.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "support/files.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using enum maker::PageId;
using controls::button;
using controls::field;

// One click of a route: the page alone on screen, its button, the page shown next.
struct Step {
    maker::PageId page;
    const char* button;
    maker::PageId next;
};
using Route = QList<Step>;

// The route of the short road, the detail branch and the way back.
const Route kToForm7 = {{Form1, "Command1", Form2}, {Form2, "Command3", Form3}, {Form3, "Command3", Form4},
                        {Form4, "Command3", Form5}, {Form5, "Command3", Form6}, {Form6, "Command3", Form7}};
const Route kToForm10 = kToForm7 + Route{{Form7, "Command1", Form10}};
const Route kDetails = {{Form10, "Command1", Form11}, {Form11, "Command2", Form12}, {Form12, "Command2", Form13}};

QString nameOf(maker::PageId page) { return QString::fromLatin1(maker::pageName(page).data()); }

void processDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestMakerWizard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void init() {
        fake_ = std::make_unique<fakes::Services>();
        wizard_ = std::make_unique<maker::Wizard>(fake_->services(), dir_.filePath(QStringLiteral("pokorin")));
        wizard_->start();
    }
    void cleanup() {
        wizard_.reset();
        fake_.reset();
        QVERIFY(workingFolder_.restore());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("pokorin.mogu"))));
    }

    // The maker starts with its welcome page alone; a page is built when it is first shown.
    void pagesBuiltOnFirstShow() {
        const auto windows = [] {
            QStringList names;
            for (const QWidget* window : QApplication::topLevelWidgets())
                names << window->objectName();
            names.sort();
            return names;
        };
        QCOMPARE(windows(), QStringList{"Form1"});
        QCOMPARE(walk({{Form1, "Command1", Form2}}), QString());
        QCOMPARE(windows(), (QStringList{"Form1", "Form2"}));
        QVERIFY(!wizard_->builtPage(Form3));
    }

    // Every page button shows its target and hides its own page, so exactly one page is on screen.
    void walkByClicks_data() {
        QTest::addColumn<Route>("route");
        QTest::newRow("short road, and back from Form8")
            << kToForm10 + Route{{Form10, "Command3", Form8}, {Form8, "Command2", Form10}};
        QTest::newRow("detail branch, and back from Form8 to Form10")
            << kToForm10 + kDetails + Route{{Form13, "Command2", Form8}, {Form8, "Command2", Form10}};
        QTest::newRow("back from Form7 to Form1")
            << kToForm7 + Route{{Form7, "Command2", Form6}, {Form6, "Command2", Form5}, {Form5, "Command2", Form4},
                                {Form4, "Command2", Form3}, {Form3, "Command2", Form2}, {Form2, "Command2", Form1}};
        QTest::newRow("back from Form13 to Form10")
            << kToForm10 + kDetails +
                   Route{{Form13, "Command1", Form12}, {Form12, "Command1", Form11}, {Form11, "Command1", Form10}};
    }
    void walkByClicks() {
        QFETCH(Route, route);
        QCOMPARE(visiblePages(), QStringList{"Form1"});
        QCOMPARE(walk(route), QString());
    }

    // Hidden pages keep what was typed and where they were left; a first show uses the common place.
    void valuesAndPlacesSurvive() {
        QCOMPARE(walk(kToForm7), QString());
        maker::Page* form7 = wizard_->page(Form7);
        // The author types into the page on screen, where the title has the focus.
        QVERIFY(QTest::qWaitForWindowActive(form7));
        field(form7, "title")->clear();
        QTest::keyClicks(field(form7, "title"), QStringLiteral("My game"));
        QCOMPARE(walk({{Form7, "Command2", Form6}, {Form6, "Command2", Form5}, {Form5, "Command2", Form4},
                       {Form4, "Command2", Form3}, {Form3, "Command2", Form2}}),
                 QString());

        maker::Page* form2 = wizard_->page(Form2);
        ui::placeClientArea(form2, 400, 300); // as if dragged
        QCOMPARE(walk({{Form2, "Command3", Form3}}), QString());
        QCOMPARE(wizard_->page(Form3)->geometry().topLeft(), QPoint(223, 216));
        QCOMPARE(walk({{Form3, "Command2", Form2}}), QString());
        QCOMPARE(form2->geometry().topLeft(), QPoint(400, 300));

        QCOMPARE(walk(kToForm7.mid(1)), QString());
        QCOMPARE(field(form7, "title")->text(), QStringLiteral("My game"));
        QCOMPARE(field(form7, "sakusya")->text(), QStringLiteral("ZUKU"));
    }

    // Enter on a page just shown acts on the first control of its focus order.
    void enterOnFirstShow() {
        QCOMPARE(walk({{Form1, "Command1", Form2}}), QString());
        QWidget* focused = wizard_->page(Form2)->focusWidget();
        QCOMPARE(focused->objectName(), QStringLiteral("Command1"));
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(fake_->files.filters.size(), std::size_t(1));

        QCOMPARE(walk(kToForm7.mid(1, 3)), QString());
        focused = wizard_->page(Form5)->focusWidget();
        QCOMPARE(focused->objectName(), QStringLiteral("Command2"));
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(visiblePages(), QStringList{"Form4"});
    }

    // Enter in a text field clicks the page's default button.
    void enterInFieldClicksDefault() {
        QCOMPARE(walk(kToForm7.mid(0, 5)), QString());
        QTest::keyClick(field(wizard_->page(Form6), "p"), Qt::Key_Return);
        QCOMPARE(visiblePages(), QStringList{"Form7"});
    }

    void focusOrder_data() {
        QTest::addColumn<maker::PageId>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Form5") << Form5 << QStringList{"Command2", "Command3", "Command1", "c2", "c1"};
        QTest::newRow("Form7") << Form7 << QStringList{"title", "hp", "Command2", "Command1", "sakusya"};
        QTest::newRow("Form13") << Form13 << QStringList{"Command1", "Command2", "x4", "y4", "x5", "y5", "Command3"};
        // 名前を付けて保存… after the design's three.
        QTest::newRow("Form8") << Form8 << QStringList{"Command1", "Command2", "Command3", "Command4"};
    }
    void focusOrder() {
        QFETCH(maker::PageId, page);
        QFETCH(QStringList, order);
        maker::Page* form = wizard_->page(page);
        QStringList chain;
        QWidget* widget = form->focusWidget();
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != form->focusWidget());
        QCOMPARE(chain, order);
    }

    // The close box of any page and "終了" end the maker; nothing is written (checked in cleanup).
    void ending_data() {
        QTest::addColumn<maker::PageId>("page");
        QTest::addColumn<QString>("button"); // empty: the close box
        QTest::newRow("close box of Form4") << Form4 << QString();
        QTest::newRow("close box of Form12") << Form12 << QString();
        QTest::newRow("終了 on Form8") << Form8 << "Command3";
    }
    void ending() {
        QFETCH(maker::PageId, page);
        QFETCH(QString, button);
        maker::Page* form = wizard_->page(page);
        wizard_->goTo(wizard_->page(Form1), page);
        if (button.isEmpty())
            form->close();
        else
            QTest::mouseClick(controls::button(form, button), Qt::LeftButton);
        QCOMPARE(fake_->end.count, 1);
        QVERIFY(fake_->messages.shown.empty());
    }

    // "開く" takes the picture chosen: its name goes into fname, which the
    // author may type over, and the preview shows what the game will show for
    // the name standing there, scaled down whole when larger than its place.
    // A cancel changes nothing; the filter a choice was made under is shown
    // first next time, on that page.
    void picturePreview() {
        const QString chosen = dir_.filePath(QStringLiteral("a.bmp"));
        QImage bitmap(100, 100, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        QPainter(&bitmap).fillRect(50, 50, 50, 50, Qt::blue);
        QVERIFY(bitmap.save(chosen, "BMP"));
        const QString junk = dir_.filePath(QStringLiteral("junk.bmp"));
        QVERIFY(support::writeBytes(junk, "not a picture"));
        const QStringList filters = ui::toQtNameFilters(maker::Wizard::kPictureFilter);
        // The four entries of old first, then PNG, JPEG and every file.
        QCOMPARE(filters.size(), 7);
        QCOMPARE(filters.first(), QStringLiteral("画像ファイル(*.bmp;*.jpg;*.gif;*.ico) (*.bmp *.jpg *.gif *.ico)"));
        QCOMPARE(filters.mid(3), (QStringList{"JPGファイル(*.jpg) (*.jpg)", "PNGファイル(*.png) (*.png)",
                                              "JPEGファイル(*.jpeg) (*.jpeg)", "すべてのファイル(*) (*)"}));
        const QString png = filters[4];

        QCOMPARE(walk({{Form1, "Command1", Form2}}), QString());
        maker::Page* form2 = wizard_->page(Form2);
        QPushButton* open = button(form2, "Command1");
        QLineEdit* fname = field(form2, "fname");
        const QImage kitMole = form2->Image2->picture().image();
        QVERIFY(form2->Image2->isHidden());
        QCOMPARE(form2->Image1->picture().image(), kitMole);

        fake_->files.answers = {std::nullopt, chosen, std::nullopt, junk};
        // PNG picked in the dialog that is cancelled, and in the one that chooses.
        fake_->files.filterAnswers = {png, png};
        QTest::mouseClick(open, Qt::LeftButton); // cancel on a fresh page
        QCOMPARE(fname->text(), QStringLiteral("mogu.ico"));
        QCOMPARE(form2->Image1->picture().image(), kitMole);
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(fname->text(), QStringLiteral("a.bmp"));
        QCOMPARE(form2->Image1->picture().image().size(), QSize(100, 100));
        // Scaled down whole into its 32x32 place inside the border: the blue quarter's corner.
        const QImage shown = form2->Image1->grab().toImage();
        QCOMPARE(shown.pixelColor(30, 30), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(34, 34), form2->Image1->palette().color(QPalette::Window));
        const ui::Picture taken = form2->Image1->picture();
        QTest::mouseClick(open, Qt::LeftButton); // cancel: the choice stays
        QCOMPARE(fname->text(), QStringLiteral("a.bmp"));
        QCOMPARE(form2->Image1->picture(), taken);
        // A file that is no picture is named, and the game would show nothing.
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(fname->text(), QStringLiteral("junk.bmp"));
        QVERIFY(form2->Image1->picture().isEmpty());
        fname->setText(QStringLiteral("MOGU.ICO"));
        QCOMPARE(form2->Image1->picture().image(), kitMole);

        QCOMPARE(fake_->files.filters.front(), filters);
        QCOMPARE(fake_->files.lastNames, (QStringList{"", "", chosen, chosen}));
        QCOMPARE(fake_->files.shownFilters, (QStringList{"", "", png, png}));

        // Form3 has its own default picture and its own dialog memory.
        QCOMPARE(walk({{Form2, "Command3", Form3}}), QString());
        maker::Page* form3 = wizard_->page(Form3);
        QVERIFY(form3->Image2->picture().image() != kitMole);
        QCOMPARE(form3->Image1->picture().image(), form3->Image2->picture().image());
        QTest::mouseClick(button(form3, "Command1"), Qt::LeftButton);
        QCOMPARE(fake_->files.lastNames.last(), QString());
        QCOMPARE(fake_->files.shownFilters.last(), QString());
        QCOMPARE(field(form3, "fname")->text(), QStringLiteral("kihon.ico"));
    }

    // What the game shows is told as it changes: a field typed on, a picture
    // chosen under the name fname already holds; the game's pictures are
    // there for pages never built too.
    void gameChangesAreTold() {
        QSignalSpy changed(wizard_.get(), &maker::Wizard::gameChanged);
        const mogu::KeySpec& mname = *mogu::KnownKey("mname");
        QVERIFY(!wizard_->builtPage(Form2));
        QCOMPARE(wizard_->gamePicture(mname).image(), mogu::assets::image(mogu::assets::Builtin::Mole));
        QVERIFY(wizard_->gamePicture(*mogu::KnownKey("title")).isEmpty());

        field(wizard_->page(Form7), "title")->setText(QStringLiteral("題"));
        QCOMPARE(changed.size(), 1);
        // The author's own mole under the kit's name, in a folder of its own.
        const QString own = dir_.filePath(QStringLiteral("elsewhere/mogu.ico"));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("elsewhere")));
        QVERIFY(QFile::copy(QStringLiteral(MOGU_TEST_DATA "/launcher/pics/mole.bmp"), own));
        fake_->files.answers = {own};
        QTest::mouseClick(button(wizard_->page(Form2), "Command1"), Qt::LeftButton);
        QCOMPARE(field(wizard_->page(Form2), "fname")->text(), QStringLiteral("mogu.ico"));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(wizard_->gamePicture(mname).image().pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(wizard_->page(Form2)->Image1->picture().image(), wizard_->gamePicture(mname).image());
    }

    // One line between the instruction and fname says how a picture that is
    // not 32x32 shows in a hole; it stays within the page, clear of the
    // design's controls, for the widest size the door takes.
    void pictureSizeLine_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("line");
        QTest::newRow("larger") << QSize(64, 64) << "64×64：32×32に縮小";
        QTest::newRow("wide") << QSize(100, 50) << "100×50：32×16に縮小";
        QTest::newRow("tall, one side within the place") << QSize(20, 40) << "20×40：16×32に縮小";
        QTest::newRow("smaller") << QSize(16, 16) << "16×16：そのまま表示";
        QTest::newRow("32x32") << QSize(32, 32) << "";
        QTest::newRow("none loads") << QSize() << "";
        QTest::newRow("the widest size the door takes") << QSize(2048, 2048) << "2048×2048：32×32に縮小";
    }
    void pictureSizeLine() {
        QFETCH(QSize, size);
        QFETCH(QString, line);
        maker::Page* form3 = wizard_->page(Form3);
        QImage image;
        if (size.isValid()) {
            image = QImage(size, QImage::Format_RGB32);
            image.fill(Qt::black);
        }
        form3->showPicture(ui::Picture(image));
        const QLabel* note = form3->pictureSize;
        QCOMPARE(note->text(), line);
        QVERIFY(note->fontMetrics().horizontalAdvance(line) <= note->width());
        QVERIFY(form3->rect().contains(note->geometry()));
        for (const QWidget* control : form3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != note && control->isVisibleTo(form3))
                QVERIFY2(!control->geometry().intersects(note->geometry()), qPrintable(control->objectName()));
        }
    }

    // One modeless card of the 14 codes, brought forward while open, fresh after closing.
    void colourSamples() {
        QCOMPARE(walk(kToForm7.mid(0, 3)), QString());
        QTest::mouseClick(button(wizard_->page(Form4), "Command1"), Qt::LeftButton);
        QPointer<maker::SampleC> card = wizard_->colourSamples();
        QVERIFY(card && card->isVisible());
        QCOMPARE(card->windowTitle(), QStringLiteral("色サンプル"));
        QCOMPARE(card->geometry(), QRect(363, 146, 185, 132));

        const QList<QLineEdit*> boxes = card->findChildren<QLineEdit*>();
        QCOMPARE(boxes.size(), 14);
        QStringList codes;
        for (QLineEdit* box : boxes) {
            const std::optional<std::uint32_t> value = mogu::colourFromCode(box->text().toStdString());
            QVERIFY2(value, qPrintable(box->text()));
            codes << box->text();
        }
        codes.removeDuplicates();
        QCOMPARE(codes.size(), 14);
        struct Pair { const char* swatch; const char* box; QPoint at; const char* code; std::uint32_t colour; };
        for (const Pair& pair : {Pair{"b1", "c1", {8, 8}, "&H00000000&", mogu::kBlack},
                                 Pair{"Shape1_6", "Text1_6", {96, 8}, "&H00FFFFFF&", mogu::kWhite},
                                 Pair{"Shape1_12", "Text1_12", {96, 104}, "&H00C000C0&", mogu::kPurple}}) {
            auto* swatch = card->findChild<QWidget*>(pair.swatch);
            auto* box = card->findChild<QLineEdit*>(pair.box);
            QCOMPARE(swatch->geometry(), QRect(pair.at, QSize(17, 17)));
            QCOMPARE(box->geometry(), QRect(pair.at + QPoint(24, 0), QSize(57, 18)));
            QCOMPARE(box->text(), QString::fromLatin1(pair.code));
            QCOMPARE(swatch->grab().toImage().pixelColor(8, 8), ui::colourFromValue(pair.colour));
        }

        card->findChild<QLineEdit*>("c1")->setText(QStringLiteral("typed"));
        QCOMPARE(walk({{Form4, "Command3", Form5}}), QString());
        QVERIFY(card->isVisible());
        QTest::mouseClick(button(wizard_->page(Form5), "Command1"), Qt::LeftButton);
        QCOMPARE(wizard_->colourSamples(), card.data());
        QCOMPARE(card->findChild<QLineEdit*>("c1")->text(), QStringLiteral("typed"));

        card->close();
        processDeferredDeletes();
        QVERIFY(!card);
        QCOMPARE(visiblePages(), QStringList{"Form5"});
        QTest::mouseClick(button(wizard_->page(Form5), "Command1"), Qt::LeftButton);
        QCOMPARE(wizard_->colourSamples()->findChild<QLineEdit*>("c1")->text(), QStringLiteral("&H00000000&"));
    }

    // A swatch's code goes into the colour field the card was opened from:
    // the one last focused on that page, else its c1; or into a colour field
    // focused later, on either page. The other colour fields keep theirs.
    void swatchFillsAColourField_data() {
        QTest::addColumn<maker::PageId>("openedFrom");
        QTest::addColumn<QString>("focusedBefore"); // on that page, "" for none
        QTest::addColumn<QString>("focusedAfter");  // on Form5, reached by "次へ"; "" for none
        QTest::addColumn<maker::PageId>("filledPage");
        QTest::addColumn<QString>("filled");
        QTest::newRow("from Form4, c2 focused last") << Form4 << "c2" << "" << Form4 << "c2";
        QTest::newRow("from Form5, no colour field focused") << Form5 << "" << "" << Form5 << "c1";
        QTest::newRow("from Form4, then Form5's c2 focused") << Form4 << "" << "c2" << Form5 << "c2";
    }
    void swatchFillsAColourField() {
        QFETCH(maker::PageId, openedFrom);
        QFETCH(QString, focusedBefore);
        QFETCH(QString, focusedAfter);
        QFETCH(maker::PageId, filledPage);
        QFETCH(QString, filled);
        QCOMPARE(walk(kToForm7.mid(0, openedFrom == Form4 ? 3 : 4)), QString());
        maker::Page* from = wizard_->page(openedFrom);
        QVERIFY(QTest::qWaitForWindowActive(from));
        if (!focusedBefore.isEmpty())
            QTest::mouseClick(field(from, focusedBefore), Qt::LeftButton);
        QTest::mouseClick(button(from, "Command1"), Qt::LeftButton);
        if (!focusedAfter.isEmpty()) {
            QCOMPARE(walk({{Form4, "Command3", Form5}}), QString());
            maker::Page* form5 = wizard_->page(Form5);
            QVERIFY(QTest::qWaitForWindowActive(form5));
            QTest::mouseClick(field(form5, focusedAfter), Qt::LeftButton);
        }
        QTest::mouseClick(wizard_->colourSamples()->findChild<QWidget*>("Shape1_12"), Qt::LeftButton);

        for (const mogu::KeySpec& key : mogu::kKeys) {
            if (!maker::colouredPart(key))
                continue;
            const maker::FieldPlace at = *maker::placeOf(key);
            const QLineEdit* box = wizard_->page(at.page)->field(at.field);
            const bool target = at.page == filledPage && box->objectName() == filled;
            QCOMPARE(box->text(), target ? QStringLiteral("&H00C000C0&") : QString::fromUtf8(key.makerDefault));
        }
    }

    // A code the launcher will not show is marked at once: its text red, and
    // one line saying so as the field's tool tip, shown in a balloon while
    // the field has the focus. A code of the card is not.
    void unknownCodeIsMarked_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a code of the card") << "&H00C000C0&" << true;
        QTest::newRow("a colour not on the card") << "&H00C0FFFF&" << false;
        QTest::newRow("lower case") << "&h00c000c0&" << false;
        QTest::newRow("no code") << "FFFF80" << false;
        QTest::newRow("empty") << "" << false;
    }
    void unknownCodeIsMarked() {
        QFETCH(QString, code);
        QFETCH(bool, shown);
        QCOMPARE(walk(kToForm7.mid(0, 3)), QString());
        maker::Page* form4 = wizard_->page(Form4);
        QVERIFY(QTest::qWaitForWindowActive(form4));
        QLineEdit* c1 = field(form4, "c1");
        QCOMPARE(QApplication::focusWidget(), c1);
        QTest::keyClick(c1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c1, Qt::Key_Delete);
        QTest::keyClicks(c1, code);
        QCOMPARE(c1->text(), code);

        const QString line = shown ? QString() : QStringLiteral("ピョコラで使えない色のため、既定の色で表示されます。");
        QCOMPARE(c1->toolTip(), line);
        const QColor ink = c1->palette().color(QPalette::Text);
        QCOMPARE(ink == form4->palette().color(QPalette::Text), shown);
        QCOMPARE(ink.red() > 2 * (ink.green() + ink.blue()), !shown);
        const auto* balloon = c1->findChild<QLabel*>("balloon");
        QCOMPARE(balloon && balloon->isVisible(), !shown);
        if (!shown) {
            QCOMPARE(balloon->text(), line);
            QVERIFY(balloon->geometry().top() >= c1->mapToGlobal(QPoint(0, c1->height())).y());
            // It goes with the focus.
            QTest::mouseClick(field(form4, "c2"), Qt::LeftButton);
            QVERIFY(!balloon->isVisible());
        }
    }

    // The moles sit where the launcher will put the holes, by the hole
    // coordinate rule (tst_tables holds its cases), rounded to whole pixels
    // and not kept within the field.
    void previewPlaces_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QPoint>>("places");
        QList<QPoint> design;
        for (const mogu::HolePlace place : mogu::kHolePlaces)
            design << QPoint(place.x, place.y);
        auto with = [&](int mole, QPoint at) {
            QList<QPoint> places = design;
            places[mole] = at;
            return places;
        };
        QTest::newRow("defaults") << QString() << QString() << design;
        QTest::newRow("x1 0") << "x1" << "0" << with(0, {0, 16});
        QTest::newRow("y2 not a number stays") << "y2" << "abc" << design;
        QTest::newRow("x3 fraction rounds") << "x3" << "100.6" << with(2, {101, 16});
        QTest::newRow("y5 partly outside the field") << "y5" << "100" << with(4, {96, 100});
        QTest::newRow("x1 beyond a window stays, as in the launcher") << "x1" << "40000" << design;
    }
    void previewPlaces() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QList<QPoint>, places);
        maker::Page* form13 = wizard_->page(Form13);
        if (!field.isEmpty()) {
            maker::Page* owner = wizard_->page(field.back().digitValue() <= 3 ? Form12 : Form13);
            controls::field(owner, field)->setText(text);
        }
        wizard_->goTo(wizard_->page(Form1), Form13);
        QTest::mouseClick(button(form13, "Command3"), Qt::LeftButton);
        maker::Form14* preview = wizard_->preview();
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->geometry(), QRect(363, 146, 185, 113));
        QCOMPARE(preview->pBox->geometry(), QRect(0, 0, 185, 113));
        // The mole stands in one hole, the hole picture in the others, as on the board.
        const QImage hole = ui::Picture::kitPicture(QStringLiteral("kihon.ico"))->image();
        QVERIFY(!preview->m->picture().isEmpty());
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(preview->mogu[i]->geometry(), QRect(places[i], QSize(34, 34)));
            if (i == preview->moleHole())
                QCOMPARE(preview->mogu[i]->picture(), preview->m->picture());
            else
                QCOMPARE(preview->mogu[i]->picture().image(), hole);
        }
        QVERIFY(!preview->rect().intersects(preview->m->geometry()));
        QVERIFY(form13->isVisible());
    }

    // While the preview stays open it follows the coordinates as they are
    // typed; "プレビュー" again only brings it forward.
    void previewFollowsTheFields() {
        maker::Page* form13 = wizard_->page(Form13);
        wizard_->goTo(wizard_->page(Form1), Form13);
        QTest::mouseClick(button(form13, "Command3"), Qt::LeftButton);
        QPointer<maker::Form14> first = wizard_->preview();
        field(wizard_->page(Form12), "x1")->setText(QStringLiteral("0"));
        QCOMPARE(first->mogu[0]->pos(), QPoint(0, 16));
        field(form13, "y5")->setText(QStringLiteral("abc"));
        QCOMPARE(first->mogu[4]->pos(), QPoint(96, 64));
        QTest::mouseClick(button(form13, "Command3"), Qt::LeftButton);
        QCOMPARE(wizard_->preview(), first.data());
    }

    // A mole dragged with the mouse stays inside the field and, on release,
    // puts its whole-pixel place into its x and y fields; a click moves nothing.
    void dragMole_data() {
        QTest::addColumn<int>("mole");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("mole 1 down and right") << 0 << QPoint(30, 20) << QPoint(46, 36);
        QTest::newRow("mole 4 up and left") << 3 << QPoint(-25, -40) << QPoint(15, 24);
        QTest::newRow("mole 5 against the bottom right") << 4 << QPoint(70, 30) << QPoint(151, 79);
        QTest::newRow("mole 1 against the top left") << 0 << QPoint(-20, -25) << QPoint(0, 0);
        QTest::newRow("mole 3 with the pointer far outside the window") << 2 << QPoint(-300, 300) << QPoint(0, 79);
        QTest::newRow("a click") << 1 << QPoint(0, 0) << QPoint(72, 16);
    }
    void dragMole() {
        QFETCH(int, mole);
        QFETCH(QPoint, by);
        QFETCH(QPoint, place);
        const QString x = QStringLiteral("x%1").arg(mole + 1);
        const QString y = QStringLiteral("y%1").arg(mole + 1);
        maker::Page* owner = wizard_->page(mole < 3 ? Form12 : Form13);
        const QString typedX = field(owner, x)->text();
        const QString typedY = field(owner, y)->text();
        wizard_->goTo(wizard_->page(Form1), Form13);
        QTest::mouseClick(button(wizard_->page(Form13), "Command3"), Qt::LeftButton);
        maker::Form14* preview = wizard_->preview();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        ui::ImageBox* dragged = preview->mogu[mole];
        QCOMPARE(dragged->cursor().shape(), Qt::OpenHandCursor);

        drag::inWindow(preview, dragged->mapTo(preview, QPoint(10, 12)), by);

        QCOMPARE(dragged->pos(), place);
        QCOMPARE(dragged->cursor().shape(), Qt::OpenHandCursor);
        const bool moved = !by.isNull();
        QCOMPARE(field(owner, x)->text(), moved ? QString::number(place.x()) : typedX);
        QCOMPARE(field(owner, y)->text(), moved ? QString::number(place.y()) : typedY);
        for (int other = 0; other < 5; ++other) {
            if (other != mole)
                QCOMPARE(preview->mogu[other]->pos(), QPoint(mogu::kHolePlaces[other].x, mogu::kHolePlaces[other].y));
        }
    }

    // The about window is modal over the welcome page, and OK, Enter and Esc close only it.
    void about_data() {
        QTest::addColumn<QString>("closedBy");
        for (const char* way : {"OK", "Enter", "Esc"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void about() {
        QFETCH(QString, closedBy);
        maker::Page* welcome = wizard_->page(Form1);
        bool closed = false;
        modal::lookThenClose<maker::Form9>(welcome, [&](maker::Form9& about) {
            QCOMPARE(about.parentWidget(), welcome);
            QVERIFY(!welcome->isEnabled());
            QCOMPARE(about.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
            QCOMPARE(about.geometry(), QRect(156, 129, 277, 115));
            QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(about.lblTitle->text(), QStringLiteral("ポコリン"));
            QCOMPARE(about.lblVersion->text(), QStringLiteral("Ver0.95"));
            QVERIFY(about.Label1->text().contains(QStringLiteral("example.invalid")));
            QVERIFY(about.Label2->text().startsWith(QStringLiteral("Mail:")));
            QVERIFY(about.cmdOK->isDefault());
            if (closedBy == "OK")
                QTest::mouseClick(about.cmdOK, Qt::LeftButton);
            else
                QTest::keyClick(&about, closedBy == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
            closed = !about.isVisible();
        });
        QTest::mouseClick(button(welcome, "Command2"), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(welcome->isEnabled());
        QCOMPARE(visiblePages(), QStringList{"Form1"});
        QCOMPARE(fake_->end.count, 0);
    }

    // The welcome page's close box ends the maker also while the about window
    // is open in front of it, which still keeps every other input from the page.
    void closeBoxWhileAbout() {
        maker::Page* welcome = wizard_->page(Form1);
        int endsOnCloseBox = -1;
        bool wentOn = true;
        modal::lookThenClose<maker::Form9>(welcome, [&](maker::Form9&) {
            QTest::mouseClick(button(welcome, "Command1"), Qt::LeftButton);
            wentOn = wizard_->builtPage(Form2) != nullptr;
            closebox::press(*welcome);
            endsOnCloseBox = fake_->end.count;
        });
        QTest::mouseClick(button(welcome, "Command2"), Qt::LeftButton);
        QVERIFY(!wentOn);
        QCOMPARE(endsOnCloseBox, 1);
    }

private:
    // The names of the built pages on screen.
    QStringList visiblePages() const {
        QStringList shown;
        for (const maker::PageSpec& spec : maker::kPages) {
            const maker::Page* page = wizard_->builtPage(spec.id);
            if (page && page->isVisible())
                shown << page->objectName();
        }
        return shown;
    }

    // Clicks the route's steps in turn. Empty when each step started from its
    // page alone on screen and showed its next page alone; else the step that
    // did not, as "page.button>next", with the pages then on screen.
    QString walk(const Route& route) {
        for (const Step& step : route) {
            const QString at = nameOf(step.page) + u'.' + step.button + u'>' + nameOf(step.next);
            if (visiblePages() != QStringList{nameOf(step.page)})
                return at + QStringLiteral(" started from: ") + visiblePages().join(' ');
            QTest::mouseClick(button(wizard_->page(step.page), step.button), Qt::LeftButton);
            if (visiblePages() != QStringList{nameOf(step.next)})
                return at + QStringLiteral(" showed: ") + visiblePages().join(' ');
        }
        return {};
    }

    QTemporaryDir dir_;
    support::WorkingFolder workingFolder_;
    std::unique_ptr<fakes::Services> fake_;
    std::unique_ptr<maker::Wizard> wizard_;
};

QTEST_MAIN(TestMakerWizard)
#include "tst_maker_wizard.moc"
