#pragma once
// Work run in a child process that reports back through a pipe, the user
// nobody for a child of the super-user, and this process's peak memory.
// Qt Core only.
#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

struct ChildResult {
    bool exited = false; // ended by _exit rather than by a signal
    int code = -1;
    QByteArray output; // what the work returned
};

// Runs `work` in a forked child, which changes nothing in this process (its
// limits, user or mounts), and hands back what it returned.
inline ChildResult runInChild(const std::function<QByteArray()>& work) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const QByteArray out = work();
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                _exit(3);
            done += n;
        }
        _exit(0);
    }
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            result.output.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exited = true;
        result.code = WEXITSTATUS(status);
    }
    return result;
}

inline constexpr uid_t kNobody = 65534;
// A user the password database does not know, so without a home of its own.
inline constexpr uid_t kUnknownUser = 3999999;

// The super-user passes every permission check, so a root child that must
// meet them becomes `user` (nobody unless told) first. A text saying why it
// could not, or nothing; a child of any other user stays who it is, and
// cannot become an unknown user.
inline QString dropToUser(uid_t user = kNobody) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
        return QStringLiteral("cannot drop to user %1: ").arg(user) + QString::fromLocal8Bit(std::strerror(errno));
    if (geteuid() != 0 && user != kNobody && geteuid() != user)
        return QStringLiteral("only the super-user can become user %1").arg(user);
    return {};
}

struct UnprivilegedRun {
    bool exited = false; // the child ended by _exit(0)
    QString refused;     // why the child could not become nobody; the work did not run then
    QByteArray output;   // what the work returned
};

// Runs `work` in a child that file permissions apply to: one that has become
// `user` when this process is the super-user.
inline UnprivilegedRun runUnprivileged(const std::function<QByteArray()>& work, uid_t user = kNobody) {
    const ChildResult child = runInChild([&] {
        QByteArray report;
        QDataStream out(&report, QIODevice::WriteOnly);
        const QString refused = dropToUser(user);
        out << refused << (refused.isEmpty() ? work() : QByteArray());
        return report;
    });
    UnprivilegedRun run;
    run.exited = child.exited && child.code == 0;
    QDataStream in(child.output);
    in >> run.refused >> run.output;
    return run;
}

// The most memory this process has held so far, in KB.
inline long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace support
