// The about window: its layout, the fold and unfold of the game author's
// strip, its keys, and a fresh window at every show from the board.
#include "launcher/form1.h"
#include "support/board.h"
#include "launcher/form2.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "ui/platform.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// An offscreen window has no frame until it is shown, so the kit assumes 25
// pixels of caption and border: the client height is the outer height less 25.
constexpr int kFoldedClient = launcher::Form2::kFoldedOuterHeight - 25;
constexpr int kUnfoldedClient = launcher::Form2::kUnfoldedOuterHeight - 25;
} // namespace

class TestLauncherAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void layout() {
        launcher::Form2 about(QStringLiteral("テスト"), QStringLiteral("なし"));
        QCOMPARE(about.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(about.geometry(), QRect(156, 129, 277, 141));
        QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!about.windowIcon().isNull());
        QVERIFY(!about.picIcon->pixmap().isNull());
        QCOMPARE(about.lblTitle->text(), QStringLiteral("ピョコラ"));
        QVERIFY(about.lblTitle->font().bold());
        QCOMPARE(about.lblVersion->text(), QStringLiteral("Ver0.95"));
        QVERIFY(about.Label2->text().startsWith(QStringLiteral("Mail:")));
        QVERIFY(about.Label2->geometry().right() < about.cmdOK->x()); // not under OK
        QVERIFY(about.cmdOK->isDefault());
        QCOMPARE(about.cmdOK->geometry(), QRect(176, 80, 89, 25));
        QCOMPARE(about.Command1->geometry(), QRect(176, 112, 89, 25));
        QCOMPARE(about.sakusya->text(), QStringLiteral("テスト"));
        QCOMPARE(about.http->text(), QStringLiteral("なし"));
        QCOMPARE(about.Shape1->geometry(), QRect(-16, -8, 57, 49));
        QCOMPARE(about.findChildren<QWidget*>(QStringLiteral("Line1")).size(), 2);
        QVERIFY(!about.bExpanded);
    }

    // iniファイル作者 toggles between the folded and the unfolded height; the
    // strip's labels come into view only unfolded.
    void foldAndUnfold_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("one") << 1 << true;
        QTest::newRow("two") << 2 << false;
        QTest::newRow("three") << 3 << true;
    }
    void foldAndUnfold() {
        QFETCH(int, clicks);
        QFETCH(bool, expanded);
        launcher::Form2 about(QStringLiteral("テスト"), QStringLiteral("なし"));
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(about.Command1, Qt::LeftButton);
        QCOMPARE(about.bExpanded, expanded);
        QCOMPARE(about.height(), expanded ? kUnfoldedClient : kFoldedClient);
        QCOMPARE(about.width(), 277);
        QCOMPARE(about.http->geometry().bottom() < about.height(), expanded);
    }

    // OK is the default button but no cancel button: Esc leaves the window open.
    void keys() {
        launcher::Form2 about{QString(), QString()};
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QCOMPARE(QApplication::focusWidget(), about.cmdOK);
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(about.isVisible());
        QTest::keyClick(&about, Qt::Key_Return);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // Each show builds the window anew from the board's game: folded, whatever
    // the last one was, with the loaded game's author and home page.
    void freshAtEveryShow() {
        fakes::Services fake;
        launcher::Form1 board(fake.services());
        board.setSakusya(QStringLiteral("テスト"));
        board.setHttp(QStringLiteral("http://example.invalid/game/"));
        int shows = 0;
        const auto look = [&](launcher::Form2& about) {
            ++shows;
            QCOMPARE(about.parentWidget(), &board);
            QVERIFY(!about.bExpanded);
            QCOMPARE(about.height(), kFoldedClient);
            QCOMPARE(about.sakusya->text(), QStringLiteral("テスト"));
            QCOMPARE(about.http->text(), QStringLiteral("http://example.invalid/game/"));
            QTest::mouseClick(about.Command1, Qt::LeftButton);
            // Shown, the window has the platform's frame rather than the assumed one.
            QCOMPARE(about.frameGeometry().height(), launcher::Form2::kUnfoldedOuterHeight);
        };
        for (int show = 0; show < 2; ++show) {
            modal::lookThenClose<launcher::Form2>(&board, look);
            QTest::mouseClick(support::button(board, "cmdber"), Qt::LeftButton);
        }
        QCOMPARE(shows, 2);
    }
};

QTEST_MAIN(TestLauncherAbout)
#include "tst_launcher_about.moc"
