/*
 * Puts whole files in place through a temporary in the same folder: writeTemporary fills and syncs
 * it, a rename gives it the final name, and flushFolder syncs the folder entry.
 * replaceWithTemporary overwrites what has the name, while writeNewFile refuses to. Failures are
 * reported through errno, so it is saved before cleanup calls that could change it.
 */
#include "settings/filewrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mogu {

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written =
            offset < 0 ? write(fd, bytes.data(), bytes.size()) : pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so the caller would otherwise read a stale
            // one.
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        if (offset >= 0)
            offset += written;
    }
    return true;
}

std::string folderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void flushFolder(const std::string& folder) {
    const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
}

mode_t newFileMode() {
    // umask can only be read by setting it, so the old mask is put straight back; a mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string writeTemporary(const std::string& path, std::string_view bytes, mode_t mode,
                           const std::function<bool(int fd)>& prepare) {
    const std::string folder = folderPrefix(path);
    // Staying in the folder keeps the later rename within one file system: "a/b.ini" gives
    // "a/.b.ini.XXXXXX", whose last six characters mkostemp replaces.
    std::string temporary = folder + "." + path.substr(folder.size()) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    // mkostemp creates the file as 0600, hence the fchmod; fsync must come before the rename, or a
    // crash could leave the name on missing data.
    bool written = (!prepare || prepare(fd)) && writeAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    int error = errno;
    // A close error counts only when everything before it succeeded, so the first failure's errno
    // is the one reported.
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written)
        return temporary;
    unlink(temporary.c_str());
    errno = error;
    return {};
}

bool replaceWithTemporary(const std::string& path, std::string_view bytes, mode_t mode,
                          const std::function<bool(int fd)>& prepare) {
    const std::string temporary = writeTemporary(path, bytes, mode, prepare);
    if (temporary.empty())
        return false;
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    flushFolder(folderPrefix(path));
    return true;
}

bool writeNewFile(const std::string& path, std::string_view bytes) {
    const std::string temporary = writeTemporary(path, bytes, newFileMode());
    if (temporary.empty())
        return false;
    // A rename that replaces nothing; where the file system has none, a hard
    // link, which replaces nothing either.
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        const bool linked = (errno == EINVAL || errno == ENOSYS) && link(temporary.c_str(), path.c_str()) == 0;
        const int error = errno;
        // Needed after a successful link too, as the file then has both names.
        unlink(temporary.c_str());
        if (!linked) {
            errno = error;
            return false;
        }
    }
    flushFolder(folderPrefix(path));
    return true;
}

int lockWithoutWaiting(int fd, bool shared) {
    int locked;
    do
        locked = flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked;
}

} // namespace mogu
