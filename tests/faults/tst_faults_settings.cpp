// Whatever file the player opens, the launcher decides: it either rejects it
// with the wrong-file message and ends, or loads it, and it never crashes.
// Random binary, 50 MB of text, NUL bytes, a 10 MB line, bytes that form no
// code page 932 character, UTF-16, and files beyond the size a settings file may have.
#include "launcher/form1.h"
#include "support/board.h"
#include "settings/codepage.h"
#include "support.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/game.h"
#include "ui/platform.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kWrongFile = QStringLiteral("ポコリンのiniファイルではありません。");

using support::cp932;

QByteArray game(const QByteArray& title = cp932(QStringLiteral("もぐらたたき"))) {
    return support::gameFile({{"mname", ""}, {"aname", ""}, {"wcolor", "&H00000000&"}, {"point", "5"}, {"time", "60"},
                              {"title", title}, {"mogu", "1"}, {"x1", "16"}, {"y1", "16"}});
}

using faults::kMB;
using faults::randomBytes;
using faults::repeated;

} // namespace

class TestFaultsSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }

    void launcherDecides_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("title"); // after a load; a null text: any title the file gives

        const QString untitled = QStringLiteral("ピョコラ");
        QTest::newRow("random binary") << randomBytes(kMB, 1) << false << untitled;
        QTest::newRow("random binary after a game") << game() + randomBytes(kMB, 2) << true
                                                    << QStringLiteral("もぐらたたき");
        QTest::newRow("50 MB of text") << repeated("an ordinary line of text, nothing more\r\n", 50 * kMB) << false
                                       << untitled;
        QTest::newRow("NUL bytes") << QByteArray(kMB, '\0') << false << untitled;
        QTest::newRow("NUL bytes inside a game") << QByteArray("[data]\r\nmogu=1\0junk\r\ntitle=ab\0cd\r\n", 33) << true
                                                 << QStringLiteral("ab");
        const QString utf16 = QStringLiteral("\ufeff[data]\r\nmogu=1\r\n");
        QTest::newRow("UTF-16 game") << QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)
                                     << true << QStringLiteral("もぐらたたき");
        QTest::newRow("a single 10 MB line") << "mogu=1 " + repeated("x", 10 * kMB) << false << untitled;
        QTest::newRow("a 10 MB title") << game(repeated(cp932(QStringLiteral("あ")), 10 * kMB)) << true
                                       << QString(63, u'あ');
        QTest::newRow("invalid code page bytes in the title") << game("\x81 \xfd\xfe\xff\x82") << true << QString();
        QTest::newRow("invalid code page bytes in the marker") << QByteArray("[data]\r\nmogu=\x81\x31\r\n") << false
                                                               << untitled;
        QTest::newRow("a lead byte before the line end") << game("\x81") << true << QStringLiteral("\ufffd");
    }

    void launcherDecides() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(QString, title);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("chosen.mogu"));
        QVERIFY(support::writeBytes(path, bytes));

        fakes::Services fake;
        launcher::Form1 board(fake.services());
        fake.files.answers.push_back(path);
        board.openGame();

        QCOMPARE(support::button(board, "Command4")->isEnabled(), loads);
        QCOMPARE(fake.end.count, loads ? 0 : 1);
        if (loads) {
            QVERIFY(fake.messages.shown.empty());
        } else {
            QCOMPARE(fake.messages.shown.size(), std::size_t(1));
            QCOMPARE(fake.messages.shown.front().text, kWrongFile);
        }
        if (!title.isNull())
            QCOMPARE(board.windowTitle(), title);
        // Every value is cut at 127 bytes as stored; a byte that forms no character reads as U+FFFD.
        QVERIFY(board.windowTitle().size() <= 127);
    }

    // A file too large to be a game file is rejected at once, without being
    // read; sparse files claim the size and take no room.
    void tooLargeFileIsRejected_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("one byte past the limit") << support::kTooLargeBytes;
        QTest::newRow("100 GB") << qint64(100) * 1024 * 1024 * 1024;
    }

    void tooLargeFileIsRejected() {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("huge.mogu"));
        if (!support::writeTooLarge(path, game(), size))
            QSKIP("this file system holds no file of that size");

        fakes::Services fake;
        launcher::Form1 board(fake.services());
        fake.files.answers.push_back(path);
        board.openGame();

        QVERIFY(!support::button(board, "Command4")->isEnabled());
        QCOMPARE(fake.end.count, 1);
        QCOMPARE(fake.messages.shown.size(), std::size_t(1));
        QCOMPARE(fake.messages.shown.front().text, kWrongFile);
    }
};

QTEST_MAIN(TestFaultsSettings)
#include "tst_faults_settings.moc"
