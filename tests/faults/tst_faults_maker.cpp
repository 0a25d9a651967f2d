// "ファイルを作成" on a full disk: the maker shows its error naming the file and
// the cause in Japanese, the old file stays byte for byte, and once there is
// room again the same button writes the file. A file size limit makes the disk
// run out at a chosen byte, as a nearly full disk does. And an installed kit,
// whose folder its user cannot write: the file goes into the user's documents.
#include "maker/wizard.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/process.h"
#include "support/profiletools.h"
#include "support/skip.h"
#include "support/wizard.h"
#include "ui/gamefile.h"
#include "ui/platform.h"

#include <QApplication>
#include <QDataStream>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Lowers this process's file size limit while it lives; writes past it fail
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{bytes, old_.rlim_max};
        set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

} // namespace

Q_DECLARE_METATYPE(mode_t)

class TestFaultsMaker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }

    void fullDiskKeepsOldFile_data() {
        QTest::addColumn<int>("room");      // bytes the disk takes beyond the old file's size
        QTest::addColumn<QString>("title"); // typed before the second "ファイルを作成"
        QTest::newRow("no room for the new copy") << -1 << QStringLiteral("もぐらたたき");
        QTest::newRow("no room once the title grows") << 16 << QString(100, u'あ');
    }

    void fullDiskKeepsOldFile() {
        QFETCH(int, room);
        QFETCH(QString, title);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        fakes::Services fake;
        maker::Wizard wizard(fake.services(), dir.filePath(QStringLiteral("pokorin")));
        const QString path = dir.filePath(QStringLiteral("pokorin.mogu"));

        support::createFile(wizard);
        const QByteArray old = support::readBytes(path);
        QVERIFY(!old.isEmpty());
        controls::field(wizard.page(maker::PageId::Form7), QStringLiteral("title"))->setText(title);
        {
            const FileSizeLimit limit(rlim_t(old.size() + room));
            QVERIFY(limit.isSet());
            support::createFile(wizard);
        }

        QCOMPARE(fake.messages.shown.size(), std::size_t(2));
        const fakes::Message& message = fake.messages.shown.back();
        QCOMPARE(message.title, QStringLiteral("ポコリン"));
        QCOMPARE(message.icon, ui::MessageIcon::Error);
        QVERIFY2(message.text.contains(path) && message.text.contains(ui::describeSystemError(EFBIG)),
                 qPrintable(message.text));
        QVERIFY2(fakes::latinLetters(message.text, {path}).isEmpty(), qPrintable(message.text));
        QCOMPARE(support::readBytes(path), old);
        QCOMPARE(support::entries(dir.path()), QStringList{QStringLiteral("pokorin.mogu")});

        support::createFile(wizard);
        QCOMPARE(fake.messages.shown.back().icon, ui::MessageIcon::Information);
        QCOMPARE(QString::fromStdString(support::readProfileString(path.toStdString(), "data", "title", "")),
                 title.left(63));
        wizard.page(maker::PageId::Form8)->hide();
    }

    // A kit installed where its user may not write: "ファイルを作成" makes the
    // kit's folder in the user's documents, writes the file there and names
    // its whole path; a documents folder that cannot be made either, or a
    // user without any home, gets the error, in Japanese, and nothing is
    // written anywhere (least of all into the working folder).
    void unwritableKitSavesInDocuments_data() {
        QTest::addColumn<mode_t>("homeMode");
        QTest::addColumn<bool>("homeless"); // no HOME, and no entry in the password database
        QTest::addColumn<bool>("saved");
        QTest::newRow("documents folder made") << mode_t(0777) << false << true;
        QTest::newRow("home folder refuses it too") << mode_t(0555) << false << false;
        QTest::newRow("no home at all") << mode_t(0777) << true << false;
    }

    void unwritableKitSavesInDocuments() {
        QFETCH(mode_t, homeMode);
        QFETCH(bool, homeless);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Open to every user, so that the user nobody can reach the folders.
        QVERIFY(support::setMode(dir.path(), 0755));
        const QString kit = dir.filePath(QStringLiteral("kit"));
        const QString home = dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkdir(kit) && QDir().mkdir(home));
        QVERIFY(support::setMode(kit, 0555) && support::setMode(home, homeMode));
        const QString expected = home + QStringLiteral("/Documents/mogukit/pokorin.mogu");
        if (homeless && getpwuid(support::kUnknownUser))
            QSKIP("this machine knows the user meant to be unknown");

        const support::UnprivilegedRun child = support::runUnprivileged(
            [&] {
                if (homeless) {
                    qunsetenv("HOME");
                    qunsetenv("XDG_CONFIG_HOME");
                    QDir::setCurrent(home);
                } else {
                    qputenv("HOME", QFile::encodeName(home));
                    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
                }
                fakes::Services fake;
                maker::Wizard wizard(fake.services(), kit + QStringLiteral("/pokorin"));
                support::createFile(wizard);
                wizard.page(maker::PageId::Form8)->hide();
                const fakes::Message message =
                    fake.messages.shown.empty() ? fakes::Message{} : fake.messages.shown.back();
                QByteArray report;
                QDataStream out(&report, QIODevice::WriteOnly);
                out << int(fake.messages.shown.size()) << message.text << int(message.icon)
                    << support::readBytes(expected) << support::entries(kit) << support::entries(home);
                return report;
            },
            homeless ? support::kUnknownUser : support::kNobody);
        QVERIFY(child.exited);
        if (!child.refused.isEmpty())
            MOGU_SKIP_WITHOUT_PRIVILEGE(qPrintable(child.refused));

        QDataStream in(child.output);
        QString text;
        int count = 0, icon = -1;
        QByteArray written;
        QStringList inKit, inHome;
        in >> count >> text >> icon >> written >> inKit >> inHome;
        QCOMPARE(in.status(), QDataStream::Ok);

        QCOMPARE(count, 1);
        QVERIFY(inKit.isEmpty());
        if (homeless) {
            QCOMPARE(icon, int(ui::MessageIcon::Error));
            QVERIFY2(text.startsWith(QStringLiteral("\"pokorin.mogu\"を作成できませんでした。\n")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("ホームフォルダも見つからない")), qPrintable(text));
            QVERIFY(inHome.isEmpty());
            return;
        }
        QVERIFY2(text.contains(QStringLiteral("\"") + expected + QStringLiteral("\"")), qPrintable(text));
        QVERIFY2(fakes::latinLetters(text, {expected}).isEmpty(), qPrintable(text));
        if (saved) {
            QCOMPARE(icon, int(ui::MessageIcon::Information));
            QVERIFY2(text.startsWith(QStringLiteral("\"%1\"で作成しました。\n").arg(expected)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("ドキュメントフォルダ")), qPrintable(text));
            QCOMPARE(QString::fromStdString(support::readProfileString(expected.toStdString(), "data", "mogu", "")),
                     QStringLiteral("1"));
        } else {
            QCOMPARE(icon, int(ui::MessageIcon::Error));
            QVERIFY2(text.contains(ui::describeSystemError(EACCES)), qPrintable(text));
            QVERIFY(written.isEmpty());
            QVERIFY(inHome.isEmpty());
        }
        support::setMode(home, 0700);
    }
};

QTEST_MAIN(TestFaultsMaker)
#include "tst_faults_maker.moc"
