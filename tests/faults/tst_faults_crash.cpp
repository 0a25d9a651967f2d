// A writer killed at any moment never leaves a torn settings file: a child
// writes the 23 entries round after round and is killed with SIGKILL at a
// system call drawn from a fixed seed; the file is then always one of the
// states whole writes produce (single-entry writes: any prefix of a round;
// the maker's batch: whole rounds only). And two writers in two processes
// write one after the other.
#include "settings/codepage.h"
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "support/files.h"
#include "support/game.h"
#include "support/profiletools.h"
#include "support/skip.h"

#include <QRegularExpression>
#include <QSet>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <random>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 2;
constexpr int kKills = 200;
constexpr int kNoTrace = 77; // the child's exit code when it may not be traced
const QString kName = QStringLiteral("game.mogu");

enum class Mode { SingleEntries, Batch };

std::string str(std::string_view text) { return std::string(text); }

// Values change length every round, so a torn file could not pass as a whole one.
std::string valueFor(std::size_t key, int round) {
    const mogu::KeySpec& entry = mogu::kKeys[key];
    if (entry.key == "mogu" || round == 0)
        return str(entry.makerDefault);
    return str(entry.makerDefault) + "-" + std::to_string(round) + std::string((round + key) % 4, '#');
}

QByteArray startFile() {
    QByteArray bytes = "[data]\r\n";
    for (std::size_t i = 0; i < mogu::kKeys.size(); ++i)
        bytes += QByteArray::fromStdString(str(mogu::kKeys[i].key) + "=" + *mogu::utf8ToCp932(valueFor(i, 0)) + "\r\n");
    return bytes + "[other]\r\nkeep=this\r\n";
}

// The writes of kRounds rounds; `afterEach` runs whenever the file has reached
// a state a crash may leave. False when a write fails.
bool writeRounds(const std::string& path, Mode mode, const std::function<void()>& afterEach) {
    for (int round = 1; round <= kRounds; ++round) {
        std::optional<mogu::ProfileBatch> batch;
        if (mode == Mode::Batch && !batch.emplace(path).begin())
            return false;
        for (std::size_t i = 0; i < mogu::kKeys.size(); ++i) {
            const std::string value = valueFor(i, round);
            if (!(batch ? batch->put(mogu::kSection, mogu::kKeys[i].key, value)
                        : support::writeProfileString(path, mogu::kSection, mogu::kKeys[i].key, value)))
                return false;
            if (mode == Mode::SingleEntries && afterEach)
                afterEach();
        }
        if (batch) {
            if (!batch->commit())
                return false;
            if (afterEach)
                afterEach();
        }
    }
    return true;
}

struct TracedRun {
    bool traced = false; // false: ptrace is not permitted here
    bool killed = false;
    bool finished = false; // exited on its own with success
    long stops = 0;
};

// Runs `work` in a child that stops at every system call's entry and exit; at
// stop number `killAt` (never when 0) the child is killed with SIGKILL.
// Counting system calls instead of time makes every kill point reproducible.
TracedRun runTraced(const std::function<bool()>& work, long killAt) {
    TracedRun run;
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(kNoTrace);
        raise(SIGSTOP);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSTOPPED(status))
        return run;
    run.traced = true;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int pass = 0; // a signal the child received, handed on to it
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0)
            break;
        pass = 0;
        if (waitpid(pid, &status, 0) != pid)
            break;
        if (WIFEXITED(status)) {
            run.finished = WEXITSTATUS(status) == 0;
            return run;
        }
        if (WIFSIGNALED(status))
            return run;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);
            continue;
        }
        if (++run.stops == killAt) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.killed = true;
            return run;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return run;
}

// Checked without the library: whole CRLF lines, "[data]" first, each of the
// 23 keys exactly once, the other section kept. Empty when it holds.
QString wellFormedness(const QByteArray& bytes) {
    if (!bytes.endsWith("\r\n"))
        return QStringLiteral("the last line is not whole");
    QList<QByteArray> lines = bytes.chopped(2).split('\n');
    for (QByteArray& line : lines) {
        if (!line.endsWith('\r') && &line != &lines.back())
            return QStringLiteral("a line ends without CR: ") + QString::fromLatin1(line);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return QStringLiteral("a stray CR in: ") + QString::fromLatin1(line);
    }
    if (lines.value(0) != "[data]")
        return QStringLiteral("the first line is not [data]");
    if (lines.size() != qsizetype(mogu::kKeys.size()) + 3 || lines.value(lines.size() - 2) != "[other]"
        || lines.back() != "keep=this")
        return QStringLiteral("%1 lines, not the 23 entries between [data] and [other]").arg(lines.size());
    QSet<QByteArray> seen;
    for (qsizetype i = 1; i <= qsizetype(mogu::kKeys.size()); ++i) {
        const QByteArray key = lines[i].left(lines[i].indexOf('='));
        if (!lines[i].contains('=') || !mogu::findKey(key.toStdString()) || seen.contains(key))
            return QStringLiteral("line %1 is no new entry of the 23: ").arg(i) + QString::fromLatin1(lines[i]);
        seen.insert(key);
    }
    return {};
}

// What becomes of a writer in another process that holds the file.
enum class Holder { Finishes, IsKilled };

// A child process, killed and reaped when the test leaves it behind.
struct Child {
    pid_t pid;
    bool reaped = false;
    ~Child() {
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

class TestFaultsCrash : public QObject {
    Q_OBJECT

private slots:
    void killedWriterLeavesAWholeFile_data() {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("single-entry writes") << Mode::SingleEntries;
        QTest::newRow("the maker's batch") << Mode::Batch;
    }

    void killedWriterLeavesAWholeFile() {
        QFETCH(Mode, mode);
        // A killed process loses nothing the kernel already holds, so the kind
        // of file system does not matter here; a memory one keeps the
        // flush-heavy traced runs quick.
        const bool memory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
        QTemporaryDir dir(memory ? QStringLiteral("/dev/shm/mogu-crash-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/mogu-crash-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(kName);
        const std::string target = path.toStdString();
        const QByteArray start = startFile();
        QCOMPARE(wellFormedness(start), QString());

        // Every state a crash may leave, worked out by doing the same writes here.
        QSet<QByteArray> states{start};
        QVERIFY(support::writeBytes(path, start));
        QVERIFY(writeRounds(target, mode, [&] { states.insert(support::readBytes(path)); }));
        for (const QByteArray& state : states)
            QCOMPARE(wellFormedness(state), QString());

        const auto work = [&] { return writeRounds(target, mode, nullptr); };
        QVERIFY(support::writeBytes(path, start));
        const TracedRun whole = runTraced(work, 0);
        if (!whole.traced)
            MOGU_SKIP_WITHOUT_PRIVILEGE(
                "ptrace is not permitted here; the crash test stops the writer at exact system calls");
        QVERIFY(whole.finished);
        QVERIFY(whole.stops > 20);

        // A crash cannot clean up: the hidden temporary of a replacement may stay behind.
        const QRegularExpression leftover(QStringLiteral(R"(^\.game\.mogu\.\w{6}$)"));
        std::mt19937 random(20240605);
        std::uniform_int_distribution<long> killPoint(1, whole.stops);
        QSet<QByteArray> reached;
        int withLeftovers = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            QVERIFY(support::writeBytes(path, start));
            const long at = killPoint(random);
            // The heap this child inherits varies, and with it a few system calls:
            // a late kill point may come after the child has finished.
            const TracedRun run = runTraced(work, at);
            QVERIFY(run.killed || run.finished);

            const QByteArray bytes = support::readBytes(path);
            const QString context = QStringLiteral("killed at system-call stop %1: ").arg(at);
            const QString problem = wellFormedness(bytes);
            QVERIFY2(problem.isEmpty(), qPrintable(context + problem));
            QVERIFY2(states.contains(bytes), qPrintable(context + QStringLiteral("no state whole writes produce")));
            reached.insert(bytes);
            QCOMPARE(support::readProfileString(target, "data", "mogu", "0"), std::string("1"));

            bool left = false;
            for (const QString& name : support::entries(dir.path())) {
                if (name == kName)
                    continue;
                QVERIFY2(leftover.match(name).hasMatch(), qPrintable(context + name));
                QVERIFY(QFile::remove(dir.filePath(name)));
                left = true;
            }
            withLeftovers += left;
        }
        qInfo("%d kills reached %d of %d states; %d left hidden temporaries", kKills, int(reached.size()),
              int(states.size()), withLeftovers);
        // The kills must land inside writes, or the test proves nothing.
        QVERIFY(reached.size() > 1);
        QVERIFY(withLeftovers > 0);
    }

    // A writer in another process stops with the hard-linked file held, where
    // an in-place rewrite would have torn it; this one waits until that writer
    // has finished, or died, and then reads the file as it was left.
    void secondWriterWaitsForTheFirst_data() {
        QTest::addColumn<Holder>("holder");
        QTest::newRow("the first finishes") << Holder::Finishes;
        QTest::newRow("the first is killed") << Holder::IsKilled;
    }

    void secondWriterWaitsForTheFirst() {
        QFETCH(Holder, holder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(kName);
        const QByteArray start = startFile();
        QVERIFY(support::writeBytes(path, start));
        const QByteArray other = QFile::encodeName(dir.filePath(QStringLiteral("link.mogu")));
        QVERIFY(link(QFile::encodeName(path).constData(), other.constData()) == 0);
        const std::string target = path.toStdString();

        Child first{fork()};
        QVERIFY(first.pid >= 0);
        if (first.pid == 0) {
            mogu::ProfileBatch batch(target);
            const bool begun = batch.begin() && batch.put(mogu::kSection, "title", "first");
            raise(SIGSTOP);
            _exit(begun && batch.commit() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(first.pid, &status, WUNTRACED), first.pid);
        QVERIFY(WIFSTOPPED(status));

        int waits = 0;
        mogu::ProfileBatch second(target, [&](int) {
            if (++waits == 1) {
                kill(first.pid, holder == Holder::Finishes ? SIGCONT : SIGKILL);
                first.reaped = waitpid(first.pid, &status, 0) == first.pid;
            }
            return waits < 10;
        });
        QVERIFY(second.begin());
        QVERIFY(first.reaped);
        QCOMPARE(WIFEXITED(status) && WEXITSTATUS(status) == 0, holder == Holder::Finishes);
        QVERIFY(second.put(mogu::kSection, "sakusya", "second"));
        QVERIFY(second.commit());

        QByteArray expected = start;
        if (holder == Holder::Finishes)
            expected.replace("\r\ntitle=" + support::cp932(QStringLiteral("もぐらたたき")) + "\r\n", "\r\ntitle=first\r\n");
        expected.replace("\r\nsakusya=ZUKU\r\n", "\r\nsakusya=second\r\n");
        QCOMPARE(support::readBytes(path), expected);
        QCOMPARE(support::readBytes(QFile::decodeName(other)), expected);
    }
};

QTEST_GUILESS_MAIN(TestFaultsCrash)
#include "tst_faults_crash.moc"
