// The launcher's board as it stands right after start: layout, colours,
// captions, fonts, focus, buttons and the start-up steps.
#include "settings/colours.h"
#include "settings/keys.h"
#include "support/board.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Builds a fresh board for every test function and data row, checks it through the support
// lookups, and drops it again, so no row sees what another changed. The checks run from fixed
// properties and the geometry table to live behaviour: key presses, closing, resizing and
// clicking. Services come from the fixture's fake, whose counters show that an end or a seeding
// was requested while the test process goes on running. Pictures are compared pixel by pixel only
// in the size test.
class TestBoard : public QObject, private support::BoardFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    // The working folder is first moved elsewhere, so startUp() can tell that building the board
    // moved it to the program folder; otherwise a run started from there would pass by itself.
    void init() {
        QDir::setCurrent(QDir::tempPath());
        makeBoard();
    }
    void cleanup() {
        dropBoard();
        // Hidden windows count too, so a window that outlives its board fails here instead of
        // disturbing the focus of the next test.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void window() {
        QCOMPARE(board_->objectName(), QStringLiteral("Form1"));
        QCOMPARE(board_->windowTitle(), QStringLiteral("ピョコラ"));
        QCOMPARE(board_->geometry(), QRect(276, 198, 269, 148));
        // Equal minimum and maximum sizes mean the user cannot resize the window by its edges.
        QCOMPARE(board_->minimumSize(), board_->maximumSize());
        QVERIFY(!(board_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!board_->windowIcon().isNull());
        QCOMPARE(board_->palette().color(QPalette::Window), ui::colourFromValue(mogu::kDarkGreen));
        QCOMPARE(support::field(*board_)->palette().color(QPalette::Window), ui::colourFromValue(mogu::kGreen));
    }

    // The design's controls by name; the holes stand at the places both
    // programs default to, and every control lies wholly inside its parent.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("pBox") << "pBox" << QRect(0, 0, 185, 113) << QString() << true;
        for (std::size_t i = 0; i < mogu::kHolePlaces.size(); ++i) {
            const QString hole = QStringLiteral("mogu%1").arg(i);
            QTest::newRow(qPrintable(hole)) << hole << QRect(mogu::kHolePlaces[i].x, mogu::kHolePlaces[i].y, 34, 34)
                                            << QString() << true;
        }
        // The displays overlap their neighbours on purpose of the table: t covers x 0 to 90 while
        // p begins at 88, and both begin at y 112, the last row of pBox.
        QTest::newRow("t") << "t" << QRect(0, 112, 91, 31) << "60" << true;
        QTest::newRow("p") << "p" << QRect(88, 112, 97, 31) << "0" << true;
        QTest::newRow("Command3") << "Command3" << QRect(184, 24, 81, 25) << "開く" << true;
        QTest::newRow("Command4") << "Command4" << QRect(184, 56, 81, 25) << "START" << false;
        QTest::newRow("cmdber") << "cmdber" << QRect(184, 88, 81, 25) << "ﾊﾞｰｼﾞｮﾝ情報" << true;
        QTest::newRow("cmdend") << "cmdend" << QRect(184, 120, 81, 25) << "終了" << true;
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        // The search goes through all descendants, so holes inside pBox are found as well; their
        // geometry is relative to pBox, not to the window.
        auto* widget = board_->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), geometry);
        QVERIFY(widget->parentWidget()->rect().contains(widget->geometry()));
        QCOMPARE(widget->isEnabled(), enabled);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), caption);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), caption);
    }

    void displays() {
        for (QLabel* label : {support::timeDisplay(*board_), support::scoreDisplay(*board_)}) {
            // The mask drops the vertical alignment bits, which would otherwise make the
            // comparison fail.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            QVERIFY(label->frameShape() != QFrame::NoFrame);
            QCOMPARE(label->font().pixelSize(), 27);
            QVERIFY(label->font().bold());
            QCOMPARE(label->palette().color(QPalette::Window), ui::colourFromValue(mogu::kBlack));
        }
        QCOMPARE(support::timeDisplay(*board_)->palette().color(QPalette::WindowText),
                 ui::colourFromValue(mogu::kWhite));
    }

    void startUp() {
        // Canonical paths resolve symbolic links, so two spellings of one folder compare equal.
        QCOMPARE(QDir::current().canonicalPath() + QLatin1Char('/'), QDir(ui::programFolder()).canonicalPath() + QLatin1Char('/'));
        QCOMPARE(fake_->random.seeded, 1);
        QCOMPARE(board_->defaultButton(), support::button(*board_, "Command3"));
        // The intervals are already set while both timers stand still; nothing ticks before a game
        // is started.
        QVERIFY(!support::timer(*board_, "Timer1")->isActive() && !support::timer(*board_, "Timer2")->isActive());
        QCOMPARE(support::timer(*board_, "Timer1")->interval(), 500);
        QCOMPARE(support::timer(*board_, "Timer2")->interval(), 1000);
        for (ui::ImageBox* hole : support::holes(*board_))
            QVERIFY(hole->picture().isEmpty());
        QVERIFY(board_->m().isEmpty() && board_->a().isEmpty());
        QCOMPARE(board_->sakusya(), QStringLiteral("?"));
        QCOMPARE(board_->http(), QStringLiteral("なし"));
        QVERIFY(board_->sIniPath.isEmpty());
    }

    // Focus starts on 終了, so Enter ends the program; Tab walks the design's order.
    void focus() {
        // Without an active window there is no focus widget, so the wait has to come before the
        // first focus check.
        board_->show();
        QVERIFY(QTest::qWaitForWindowActive(board_.get()));
        QCOMPARE(QApplication::focusWidget(), support::button(*board_, "cmdend"));
        const QList<QWidget*> order = {support::button(*board_, "cmdber"), support::button(*board_, "Command3"),
                                       support::field(*board_), support::button(*board_, "cmdend")};
        // Four Tabs make a full circle from cmdend back to cmdend, which leaves the focus where
        // the Return below needs it.
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next); // START is disabled, so Tab passes it
        }
        // Command3 is the default button, yet Return must press the focused one.
        QTest::keyClick(support::button(*board_, "cmdend"), Qt::Key_Return);
        QCOMPARE(fake_->end.count, 1);
    }

    void closingEnds() {
        board_->show();
        board_->close();
        QCOMPARE(fake_->end.count, 1);
    }

    // The board's menu draws the whole window 1, 2 or 3 times the layout:
    // places, sizes, fonts and pictures, each picture pixel a square block; a
    // click lands where it is drawn, and the next start keeps the size.
    void sizes_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }
    void sizes() {
        QFETCH(int, scale);
        const support::ScratchFolder kept;
        // Set before the size is chosen, so that the choice is kept in the folder the second board
        // reads below.
        board_->setPreferencesFolder(kept.path());
        QVERIFY(board_->openGameFile(QStringLiteral(MOGU_TEST_DATA "/launcher/full.mogu")));
        auto* size = board_->findChild<QAction*>(QStringLiteral("sizeAction%1").arg(scale));
        QVERIFY(size && size->isCheckable());
        size->trigger();
        QVERIFY(size->isChecked());

        // Position and size are multiplied separately because QRect's bottom-right corner is
        // inclusive: at 3, (80, 70, 34, 34) becomes (240, 210, 102, 102), whereas scaling the
        // corner 113 would give 339 instead of 341.
        const auto scaled = [scale](QRect rect) { return QRect(rect.topLeft() * scale, rect.size() * scale); };
        QCOMPARE(board_->size(), QSize(269, 148) * scale);
        QCOMPARE(support::hole(*board_, 0)->geometry(), scaled({11, 4, 34, 34}));
        QCOMPARE(support::hole(*board_, 4)->geometry(), scaled({80, 70, 34, 34}));
        QCOMPARE(support::field(*board_)->geometry(), scaled({0, 0, 185, 113}));
        QCOMPARE(support::scoreDisplay(*board_)->geometry(), scaled({88, 112, 97, 31}));
        QCOMPARE(support::button(*board_, "cmdend")->geometry(), scaled({184, 120, 81, 25}));
        QCOMPARE(support::timeDisplay(*board_)->font().pixelSize(), 27 * scale);

        // Called directly, so the test needs no running timer; the checks below expect the mole in
        // hole 0.
        board_->moleTick();
        const QImage mole = board_->m().image();
        const QImage field = support::field(*board_)->grab().toImage();
        const QPoint origin = support::hole(*board_, 0)->pos();
        for (int y = 0; y < scale * mole.height(); ++y) {
            // Integer division maps each block to its source pixel: at 3, drawn columns 3, 4 and 5
            // all compare with column 1. QColor ignores the alpha of the pixel value, so only the
            // colours count.
            for (int x = 0; x < scale * mole.width(); ++x)
                QCOMPARE(QColor(field.pixel(origin + QPoint(x, y))), QColor(mole.pixel(x / scale, y / scale)));
        }
        const QPoint drawn = origin + QPoint(4, 4) * scale;
        QWidget* under = support::field(*board_)->childAt(drawn);
        QCOMPARE(under, support::hole(*board_, 0));
        // The click point is in field coordinates and must be converted to the hole's own; at 3 it
        // lies 12 pixels in from the hole's corner.
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(support::field(*board_), drawn));
        QCOMPARE(support::scoreDisplay(*board_)->text(), QStringLiteral("2.5"));

        // A second board on the same services stands for the next start: it takes its size from
        // the folder alone, with no menu action.
        launcher::Form1 next(fake_->services());
        next.setPreferencesFolder(kept.path());
        QCOMPARE(next.boardScale(), scale);
        QCOMPARE(next.size(), QSize(269, 148) * scale);
    }

    // Leaves a picture for people to look at; the test fails only when it cannot be saved, not
    // when it looks different.
    void grab() {
        board_->show();
        QVERIFY(QTest::qWaitForWindowExposed(board_.get()));
        QDir().mkpath(QStringLiteral(MOGU_ARTEFACT_DIR));
        QVERIFY(board_->grab().save(QStringLiteral(MOGU_ARTEFACT_DIR "/board.png")));
    }
};

// Creates the QApplication that widgets and initTestCase() need; the moc file follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBoard)
#include "tst_board.moc"
