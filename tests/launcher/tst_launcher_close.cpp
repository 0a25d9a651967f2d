// The board's close box ends the program in every state, also while the score
// message, the about window or the open dialog is open in front of it; those
// windows still keep every other input from the board.
#include "launcher/form1.h"
#include "support/board.h"
#include "support/closebox.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

class TestLauncherClose : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void closeBoxEndsTheProgram_data() {
        QTest::addColumn<QString>("state");
        for (const char* state : {"idle", "running", "score message", "about window", "open dialog"})
            QTest::newRow(state) << QString::fromLatin1(state);
    }
    void closeBoxEndsTheProgram() {
        QFETCH(QString, state);
        fakes::Services fake;
        ui::QtMessageService messages;
        ui::QtFileChooser files;
        launcher::Form1 board(ui::Services{messages, files, fake.sound, fake.random, fake.end});
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));

        if (state == "idle" || state == "running") {
            if (state == "running")
                board.startRound();
            closebox::press(board);
            QCOMPARE(fake.end.count, 1);
            return;
        }

        // Runs inside the window's own event loop, once it is open. The fake
        // program end leaves the window open, so it is dismissed here.
        bool wasOpen = false;
        int endsOnCloseBox = -1, endsAfterClick = -1;
        QTimer::singleShot(0, &board, [&] {
            QDialog* dialog = modal::openWindow<QDialog>();
            wasOpen = dialog != nullptr;
            closebox::press(board);
            endsOnCloseBox = fake.end.count;
            QTest::mouseClick(support::button(board, "cmdend"), Qt::LeftButton);
            endsAfterClick = fake.end.count;
            if (dialog)
                dialog->reject();
        });
        if (state == "score message") {
            board.round.setRoundLength("1");
            board.startRound();
            board.countdownTick();
        } else if (state == "about window") {
            board.showAbout();
        } else {
            board.openGame();
        }
        QVERIFY(wasOpen);
        QCOMPARE(endsOnCloseBox, 1);
        QCOMPARE(endsAfterClick, 1);
        QVERIFY(board.isEnabled());
    }
};

QTEST_MAIN(TestLauncherClose)
#include "tst_launcher_close.moc"
