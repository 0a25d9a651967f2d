// A write the disk or the folder refuses fails with the error that says why,
// and the old file stays byte for byte with nothing left beside it: a full
// file system (a small tmpfs mounted in a child's own mount namespace), and a
// read-only folder or file for a user the permissions apply to (the super-user
// ignores them, so a root child drops to nobody first). And a replaced file
// keeps its owner, group, links and place, and never gains rights.
#include "settings/profilefile.h"
#include "support/files.h"
#include "support/process.h"
#include "support/profiletools.h"
#include "support/skip.h"

#include <QDataStream>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hard-linked file is written in place, so the full disk must be found before a byte changes.
enum class Fault { FullDisk, FullDiskHardLinked, ReadOnlyFolder, ReadOnlyFile };

using support::kNobody;

// Root writes with the super-user's rights kept; Nobody gives them up through dropToUser inside
// the child before it writes.
enum class Writer { Root, Nobody };

QByteArray oldFile() {
    QByteArray bytes = "; kept byte for byte\r\n[data]\r\nmogu=1\r\ntitle=\x82\xe0\x82\xae\x82\xe7\r\n[other]\r\n";
    while (bytes.size() < 4096)
        bytes += "filler=0123456789abcdef0123456789abcdef\r\n";
    return bytes;
}

// Fills the file system that holds `folder` until it has no room left.
bool fill(const QString& folder) {
    // The filler stays behind on purpose: its pages keep the disk full, and the test expects its
    // name in the folder listing.
    const int fd = open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                        O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    // A short write counts as progress and the loop goes on; it ends only when write takes nothing
    // more.
    while (write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Read before close, which may change errno. Any cause other than a full disk makes the setup
    // fail, so the test cannot run against the wrong fault.
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

// Sets up the fault inside the child; a text saying why it cannot be set up here.
QString arrange(Fault fault, const QString& folder) {
    if (fault == Fault::FullDisk || fault == Fault::FullDiskHardLinked) {
        // Mounting needs a mount namespace of one's own; without root, a user
        // namespace too, in which this user is root.
        const uid_t uid = geteuid();
        // Both ids are taken before unshare: in a new user namespace without a mapping, geteuid
        // and getegid no longer return the outer ids the maps need.
        const gid_t gid = getegid();
        if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace: ") + QString::fromLocal8Bit(std::strerror(errno));
        // The order matters: the kernel refuses an unprivileged gid_map write until setgroups is
        // denied. Each map has the form "0 1000 1": id 0 inside stands for id 1000 outside, for a
        // range of one id.
        if (uid != 0
            && !(support::writeBytes(QStringLiteral("/proc/self/setgroups"), "deny")
                 && support::writeBytes(QStringLiteral("/proc/self/uid_map"), "0 " + QByteArray::number(uid) + " 1")
                 && support::writeBytes(QStringLiteral("/proc/self/gid_map"), "0 " + QByteArray::number(gid) + " 1")))
            return QStringLiteral("cannot map this user in a user namespace");
        // Where "/" is a shared mount, the tmpfs would otherwise spread to the namespace the child
        // came from and cover the folder there too.
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            return QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        // The mount hides the game.mogu the parent wrote, so the same bytes are written again
        // inside it. The tmpfs root has its own mode 0755, so the 0555 on the covered folder plays
        // no part.
        if (!support::writeBytes(folder + QStringLiteral("/game.mogu"), oldFile()))
            return QStringLiteral("cannot write into the tmpfs");
        if (fault == Fault::FullDiskHardLinked
            && link(QFile::encodeName(folder + QStringLiteral("/game.mogu")).constData(),
                    QFile::encodeName(folder + QStringLiteral("/other.mogu")).constData())
                   != 0)
            return QStringLiteral("cannot link in the tmpfs");
        // Filling comes last, once the old file and its second link are in place.
        if (!fill(folder))
            return QStringLiteral("cannot fill the tmpfs");
        return {};
    }
    // The parent has already set the modes for the two read-only faults, so giving up the
    // super-user's rights is all that is left. An empty text means success here as well.
    return support::dropToUser();
}

} // namespace

class TestFaultsDisk : public QObject {
    Q_OBJECT

private slots:
    // The error column is the errno the write must report. EACCES appears twice, but the status
    // tells the cases apart: ReadOnly for the file, IoError for the folder.
    void refusedWriteKeepsOldFile_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("error");
        QTest::newRow("full disk") << Fault::FullDisk << ENOSPC;
        QTest::newRow("full disk, hard-linked file") << Fault::FullDiskHardLinked << ENOSPC;
        QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << EACCES;
        QTest::newRow("read-only file") << Fault::ReadOnlyFile << EACCES;
    }

    void refusedWriteKeepsOldFile() {
        QFETCH(Fault, fault);
        QFETCH(int, error);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Open to every user, so that the user nobody can reach the folder.
        QVERIFY(support::setMode(dir.path(), 0755));
        const QString folder = dir.filePath(QStringLiteral("game"));
        const QString path = folder + QStringLiteral("/game.mogu");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(support::writeBytes(path, oldFile()));
        // Folder and file modes are opposites, so only one of them refuses. The read-only file
        // lies in a folder open to all, where a rename could replace it, and must still be
        // refused; the read-only folder holds a file anyone may write.
        QVERIFY(support::setMode(path, fault == Fault::ReadOnlyFile ? 0444 : 0666));
        QVERIFY(support::setMode(folder, fault == Fault::ReadOnlyFile ? 0777 : 0555));

        // The child only reports and the parent checks, because a failure recorded by QtTest in
        // the child would be lost with it. The file must also be read in the child, as the tmpfs
        // exists only in its mount namespace. The first field is the reason to skip; when it is
        // empty, the results follow.
        const support::ChildResult child = support::runInChild([&] {
            QByteArray report;
            QDataStream out(&report, QIODevice::WriteOnly);
            if (const QString why = arrange(fault, folder); !why.isEmpty()) {
                out << why;
                return report;
            }
            const QByteArray before = support::readBytes(path);
            // The long title would take the file from 4120 to 13114 bytes (six old title bytes
            // out, 9000 in). Two 4 KiB pages hold 8192, so the slack in the last page cannot
            // absorb the growth, even when writing in place.
            const mogu::WriteResult result =
                support::writeProfileString(path.toStdString(), "data", "title", std::string(9000, 'T'));
            out << QString() << int(result.status) << result.systemError << before
                << support::readBytes(path) << support::entries(folder);
            return report;
        });
        // Comes before the checks, since a failing one returns at once and QTemporaryDir could not
        // empty a folder without write permission.
        support::setMode(folder, 0700);
        QVERIFY(child.exited && child.code == 0);

        QDataStream in(child.output);
        QString skip;
        int status = -1, systemError = 0;
        QByteArray before, after;
        QStringList names;
        in >> skip;
        if (!skip.isEmpty())
            MOGU_SKIP_WITHOUT_PRIVILEGE(qPrintable(skip));
        in >> status >> systemError >> before >> after >> names;
        // A report cut short leaves the stream in an error state, so default values are not
        // mistaken for results.
        QCOMPARE(in.status(), QDataStream::Ok);

        QCOMPARE(before, oldFile());
        QCOMPARE(status, int(fault == Fault::ReadOnlyFile ? mogu::WriteStatus::ReadOnly : mogu::WriteStatus::IoError));
        QCOMPARE(systemError, error);
        QCOMPARE(after, before);
        // Only the full-disk faults create the filler, so mid(1) drops it for the read-only ones.
        // A temporary left behind would show up as an extra name.
        const QStringList expected{"filler", "game.mogu"};
        if (fault == Fault::FullDiskHardLinked)
            QCOMPARE(names, expected + QStringList{"other.mogu"});
        else
            QCOMPARE(names, fault == Fault::FullDisk ? expected : expected.mid(1));
    }

    // What a replacement keeps, by the file's mode, owner and links and by
    // who writes: the super-user, or nobody in a child.
    void replacementKeepsOwnerAndLinks_data() {
        QTest::addColumn<mode_t>("mode");
        QTest::addColumn<uid_t>("owner");
        QTest::addColumn<gid_t>("group");
        QTest::addColumn<int>("links");
        QTest::addColumn<bool>("throughSymlink");
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<mode_t>("modeAfter");
        const auto row = [](const char* name, mode_t mode, uid_t owner, gid_t group, int links, Writer writer,
                            bool written, mode_t after, bool throughSymlink = false) {
            QTest::newRow(name) << mode << owner << group << links << throughSymlink << writer << written << after;
        };
        // Special bits are lost while the permissions stay: 04755 becomes 0755, and in the next
        // row 03775 becomes 0775.
        row("set-user-id file of another user", 04755, kNobody, kNobody, 1, Writer::Root, true, 0755);
        row("set-group-id and sticky bits", 03775, kNobody, 0, 1, Writer::Root, true, 0775);
        row("another user's file", 0644, kNobody, kNobody, 1, Writer::Root, true, 0644);
        row("another group", 0664, 0, kNobody, 1, Writer::Root, true, 0664);
        // The kernel would let the super-user write here, so the refusal has to come from the mode
        // bits and not from a failed open.
        row("read-only, even to the super-user", 0444, 0, 0, 1, Writer::Root, false, 0444);
        row("read-only to the writer", 0644, 0, 0, 1, Writer::Nobody, false, 0644);
        // Nobody cannot give a new file to root, so the owner survives only if the existing file
        // itself is rewritten.
        row("open to all, owned by another user", 0666, 0, 0, 1, Writer::Nobody, true, 0666);
        row("set-user-id, open to all, owned by another user", 04777, 0, 0, 1, Writer::Nobody, true, 0777);
        row("two hard links", 0640, 0, 0, 2, Writer::Root, true, 0640);
        row("two hard links of a set-user-id file", 04755, kNobody, kNobody, 2, Writer::Root, true, 0755);
        row("through a symbolic link", 0640, kNobody, 0, 1, Writer::Root, true, 0640, true);
    }

    void replacementKeepsOwnerAndLinks() {
        QFETCH(mode_t, mode);
        QFETCH(uid_t, owner);
        QFETCH(gid_t, group);
        QFETCH(int, links);
        QFETCH(bool, throughSymlink);
        QFETCH(Writer, writer);
        QFETCH(bool, written);
        QFETCH(mode_t, modeAfter);
        if (geteuid() != 0)
            MOGU_SKIP_WITHOUT_PRIVILEGE("only the super-user can give files to other users");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(support::setMode(dir.path(), 0755));
        // Open to every user, so that a writer can always make its temporary here.
        const QString folder = dir.filePath(QStringLiteral("game"));
        QVERIFY(QDir().mkdir(folder) && support::setMode(folder, 0777));
        const QString path = folder + QStringLiteral("/game.mogu");
        const QByteArray old = "[data]\r\ntitle=old\r\n";
        QVERIFY(support::writeBytes(path, old));
        const QByteArray file = QFile::encodeName(path);
        const QByteArray other = QFile::encodeName(folder + QStringLiteral("/other.mogu"));
        const QByteArray link = QFile::encodeName(folder + QStringLiteral("/link.mogu"));
        // Ownership goes first because chown can clear the set-user-id and set-group-id bits; in
        // the other order those rows would start without the bits they test.
        QVERIFY(chown(file.constData(), owner, group) == 0);
        QVERIFY(support::setMode(path, mode));
        if (links == 2)
            QVERIFY(::link(file.constData(), other.constData()) == 0);
        // The target is relative and resolves from the folder that holds the link.
        if (throughSymlink)
            QVERIFY(symlink("game.mogu", link.constData()) == 0);
        struct stat before {};
        QVERIFY(stat(file.constData(), &before) == 0);

        const support::ChildResult child = support::runInChild([&] {
            QByteArray report;
            QDataStream out(&report, QIODevice::WriteOnly);
            const QString why = writer == Writer::Nobody ? support::dropToUser() : QString();
            if (!why.isEmpty()) {
                out << why;
                return report;
            }
            const mogu::WriteResult result = support::writeProfileString(
                (throughSymlink ? link : file).toStdString(), "data", "title", "new");
            out << QString() << int(result.status) << result.systemError;
            return report;
        });
        QVERIFY(child.exited && child.code == 0);
        QDataStream in(child.output);
        QString skip;
        int status = -1, systemError = 0;
        in >> skip;
        if (!skip.isEmpty())
            MOGU_SKIP_WITHOUT_PRIVILEGE(qPrintable(skip));
        in >> status >> systemError;

        QCOMPARE(status, int(written ? mogu::WriteStatus::Ok : mogu::WriteStatus::ReadOnly));
        if (!written)
            QCOMPARE(systemError, EACCES);
        struct stat after {};
        QVERIFY(stat(file.constData(), &after) == 0);
        // The mask removes the file type but keeps the set-user-id, set-group-id and sticky bits,
        // so one that survived would fail the comparison.
        QCOMPARE(after.st_mode & 07777, modeAfter);
        QCOMPARE(after.st_uid, owner);
        QCOMPARE(after.st_gid, group);
        QCOMPARE(int(after.st_nlink), links);
        const QByteArray now = support::readBytes(path);
        QCOMPARE(now, written ? QByteArray("[data]\r\ntitle=new\r\n") : old);
        // The same inode shows the file was written in place; a rename would have left the other
        // name on the old content.
        if (links == 2) {
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(support::readBytes(QFile::decodeName(other)), now);
        }
        // Renaming over the path given would have turned the link into a regular file.
        if (throughSymlink)
            QVERIFY(QFileInfo(QFile::decodeName(link)).isSymLink());
        QStringList expected{QStringLiteral("game.mogu")};
        if (links == 2)
            expected << QStringLiteral("other.mogu");
        if (throughSymlink)
            expected << QStringLiteral("link.mogu");
        expected.sort();
        QCOMPARE(support::entries(folder), expected);
    }
};

QTEST_GUILESS_MAIN(TestFaultsDisk)
#include "tst_faults_disk.moc"
