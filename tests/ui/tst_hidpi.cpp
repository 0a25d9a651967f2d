// At a whole scale factor of 2 the 96-dpi layout doubles and the 32x32 pictures
// stay crisp: every picture pixel becomes a 2x2 block of the same colour; the
// open dialog, too big for the scaled screen, shrinks to fit it.
#include "launcher/form1.h"
#include "support/board.h"
#include "support/fakes.h"
#include "support/opendialog.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void boardDoublesCrisply() {
        fakes::Services fake;
        launcher::Form1 board(fake.services());
        QVERIFY(board.openGameFile(QStringLiteral(MOGU_KIT_DIR "/sample.mogu")));
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));

        const QPixmap grab = board.grab();
        QCOMPARE(grab.devicePixelRatio(), 2.0);
        QDir().mkpath(QStringLiteral(MOGU_ARTEFACT_DIR));
        QVERIFY(grab.save(QStringLiteral(MOGU_ARTEFACT_DIR "/board@2x.png")));
        const QImage shot = grab.toImage();
        QCOMPARE(shot.size(), QSize(2 * 269, 2 * 148));

        const QImage hole = support::hole(board, 0)->picture().image();
        const QPoint origin = 2 * (support::hole(board, 0)->pos() + support::field(board)->pos());
        int opaque = 0;
        for (int y = 0; y < hole.height(); ++y) {
            for (int x = 0; x < hole.width(); ++x) {
                const QPoint at = origin + QPoint(2 * x, 2 * y);
                const QRgb pixel = shot.pixel(at);
                for (const QPoint d : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                    QCOMPARE(shot.pixel(at + d), pixel);
                if (qAlpha(hole.pixel(x, y)) == 255) {
                    QCOMPARE(QColor(pixel), QColor(hole.pixel(x, y)));
                    ++opaque;
                }
            }
        }
        QVERIFY(opaque > 100);
    }

    // Scaled up, the screen (400x400 here) has no room for the open dialog's
    // readable size: it shrinks to fit with its caption above it, centred.
    void openDialogFitsTheScreen() {
        support::ShownOpenDialog shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.dialog));
        const QRect available = shown.dialog.screen()->availableGeometry();
        const QRect placed = shown.dialog.geometry();
        QVERIFY2(available.contains(placed), qPrintable(QStringLiteral("%1x%2+%3+%4")
                                                          .arg(placed.width()).arg(placed.height())
                                                          .arg(placed.x()).arg(placed.y())));
        QVERIFY(qAbs(placed.center().x() - available.center().x()) <= 1);
        // Room above for the caption, as much as the rest below.
        QVERIFY(placed.top() - available.top() >= available.bottom() - placed.bottom());
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
