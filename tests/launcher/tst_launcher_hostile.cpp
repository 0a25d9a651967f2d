// A game file written by a hostile author: texts that look like markup or hold
// the title placeholder "[*]" show exactly as stored, on the board and in the
// about window, and cost no memory to show; huge round lengths are bounded.
#include "launcher/form1.h"
#include "support/board.h"
#include "launcher/form2.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "support/files.h"
#include "support/game.h"
#include "support/process.h"
#include "ui/platform.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <sys/stat.h>

namespace {
// Showing a few texts needs next to nothing; a label that reads an image from
// /dev/zero grows by gigabytes.
constexpr long kMaxGrowthKb = 64 * 1024;

// The label shows `stored` as it is, never read as markup.
bool showsAsWritten(const QLabel* label, const QString& stored) {
    return label->text() == stored && label->textFormat() == Qt::PlainText;
}
} // namespace

class TestLauncherHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ui::prepareApplication(*qApp);
        QVERIFY(dir_.isValid());
        fifo_ = dir_.filePath(QStringLiteral("fifo"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
    }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Every text key of the file holds the value: the board's caption, the time
    // display and the about window's author and home page show it unchanged.
    void textsShowAsWritten_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("bold") << "<b>bold</b>";
        QTest::newRow("link") << "<a href=\"http://example.invalid/\">link</a>";
        QTest::newRow("entities") << "&lt;&amp;&gt;";
        QTest::newRow("image of /dev/zero") << "<img src=/dev/zero>";
        QTest::newRow("image of a FIFO") << "<img src=FIFO>";
        QTest::newRow("placeholder") << "Score[*]Game";
        QTest::newRow("three placeholders") << "[*][*][*]";
        QTest::newRow("placeholder pieces") << "[[*]*]]";
    }
    void textsShowAsWritten() {
        QFETCH(QString, value);
        value.replace(QStringLiteral("FIFO"), fifo_);
        const QString game = dir_.filePath(QStringLiteral("game.mogu"));
        const QByteArray stored = value.toLatin1();
        QVERIFY(support::writeBytes(game, support::gameFile({{"mogu", "1"}, {"title", stored}, {"time", stored},
                                                             {"hp", stored}, {"sakusya", stored}})));

        const long before = support::peakKb();
        fakes::Services fake;
        launcher::Form1 board(fake.services());
        board.show();
        QVERIFY(board.loadGameFile(game));
        QCOMPARE(board.windowHandle()->title(), value);
        QVERIFY2(showsAsWritten(support::timeDisplay(board), value), qPrintable(support::timeDisplay(board)->text()));
        board.grab();

        int shows = 0;
        bool aboutAsWritten = false;
        modal::lookThenClose<launcher::Form2>(&board, [&](launcher::Form2& about) {
            ++shows;
            about.toggleStrip();
            aboutAsWritten = showsAsWritten(about.sakusya, value) && showsAsWritten(about.http, value);
            about.grab();
        });
        board.showAbout();
        QCOMPARE(shows, 1);
        QVERIFY(aboutAsWritten);

        // The score message is titled with the caption as written.
        board.startRound();
        board.countdownTick();
        QCOMPARE(fake.messages.shown.size(), size_t(1));
        QCOMPARE(fake.messages.shown.front().title, value);

        const long growth = support::peakKb() - before;
        QVERIFY2(growth < kMaxGrowthKb, qPrintable(QStringLiteral("peak memory grew by %1 KB").arg(growth)));
    }

    // The board's round takes the game's time by the round's rule, which
    // bounds it (tst_round holds its cases): one length kept, one cut to a day.
    void roundLengthIsBounded_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("length");
        QTest::newRow("60") << "60" << "60";
        QTest::newRow("1e15") << "1e15" << "86400";
    }
    void roundLengthIsBounded() {
        QFETCH(QString, time);
        QFETCH(QString, length);
        fakes::Services fake;
        launcher::Form1 board(fake.services());
        const QString game = dir_.filePath(QStringLiteral("game.mogu"));
        QVERIFY(support::writeBytes(game, support::gameFile({{"mogu", "1"}, {"time", time.toLatin1()}})));
        QVERIFY(board.loadGameFile(game));
        QCOMPARE(ui::fromUtf8(board.round.roundLength()), length);
        QCOMPARE(support::timeDisplay(board)->text(), length);
    }

private:
    QTemporaryDir dir_;
    QString fifo_;
};

QTEST_MAIN(TestLauncherHostile)
#include "tst_launcher_hostile.moc"
