// "ファイルを作成" on a full disk: the maker shows its error naming the file and
// the cause, the old file stays byte for byte, and once there is room again
// the same button writes the file. A file size limit makes the disk run out
// at a chosen byte, as a nearly full disk does.
#include "maker/wizard.h"
#include "support.h"
#include "support/fakes.h"
#include "ui/platform.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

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

class TestFaultsMaker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::prepareApplication(*qApp); }

    void fullDiskKeepsOldFile_data() {
        QTest::addColumn<int>("room");      // bytes the disk takes beyond the old file's size
        QTest::addColumn<QString>("title"); // typed before the second "ファイルを作成"
        QTest::newRow("no room for the staged copy") << -1 << QStringLiteral("もぐらたたき");
        QTest::newRow("no room once the title grows") << 16 << QString(100, u'あ');
    }

    void fullDiskKeepsOldFile() {
        QFETCH(int, room);
        QFETCH(QString, title);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        fakes::Services fake;
        maker::Wizard wizard(fake.services(), dir.filePath(QStringLiteral("pokorin")));
        maker::Page* form8 = wizard.page(QStringLiteral("Form8"));
        form8->show();
        const QString path = dir.filePath(QStringLiteral("pokorin.mogu"));

        QTest::mouseClick(form8->button(QStringLiteral("Command1")), Qt::LeftButton);
        const QByteArray old = faults::readBytes(path);
        QVERIFY(!old.isEmpty());
        wizard.page(QStringLiteral("Form7"))->field(QStringLiteral("title"))->setText(title);
        {
            const FileSizeLimit limit(rlim_t(old.size() + room));
            QVERIFY(limit.isSet());
            QTest::mouseClick(form8->button(QStringLiteral("Command1")), Qt::LeftButton);
        }

        QCOMPARE(fake.messages.shown.size(), std::size_t(2));
        const fakes::Message& message = fake.messages.shown.back();
        QCOMPARE(message.title, QStringLiteral("ポコリン"));
        QCOMPARE(message.icon, ui::MessageIcon::Error);
        QVERIFY2(message.text.contains(path) && message.text.contains(QStringLiteral("ファイルが大きすぎます"))
                     && message.text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(message.text));
        QCOMPARE(faults::readBytes(path), old);
        QCOMPARE(faults::entries(dir.path()), QStringList{QStringLiteral("pokorin.mogu")});

        QTest::mouseClick(form8->button(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(fake.messages.shown.back().icon, ui::MessageIcon::Information);
        QCOMPARE(QString::fromStdString(mogu::readProfileString(path.toStdString(), "data", "title", "")),
                 title.left(63));
        form8->hide();
    }
};

QTEST_MAIN(TestFaultsMaker)
#include "tst_faults_maker.moc"
