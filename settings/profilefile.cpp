#include "settings/profilefile.h"

#include "settings/filewrite.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace mogu {
namespace {

WriteResult failure(WriteStatus status, int error = 0) {
    WriteResult result;
    result.status = status;
    result.systemError = error;
    return result;
}

WriteResult ioError(int error) { return failure(WriteStatus::IoError, error); }

// What a write says of a target that is no regular file.
WriteResult notRegular(mode_t mode) {
    return S_ISDIR(mode) ? ioError(EISDIR) : failure(WriteStatus::NotAFile);
}

WriteResult outOfMemory() { return ioError(ENOMEM); }

// The one place a failed allocation is caught: `work`, or what `noMemory` gives when memory ran out.
template <class Work, class NoMemory>
auto unlessOutOfMemory(Work&& work, NoMemory&& noMemory) -> decltype(work()) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
}

// Replacing a link with a file would cut it off from its target.
std::string resolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof target)
            break; // not a link (or not there): open() reports anything else
        const std::string link(target, static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : folderPrefix(path) + link;
    }
    return path;
}

// Writes over the file itself, for when a new file in its place would lose
// its other links or its owner. Room is reserved first, so a full disk stops
// the write before it changes anything; a write that fails all the same puts
// back the old bytes, read from the file just before (only this writer, which
// holds the file, writes it meanwhile).
WriteResult rewriteInPlace(const std::string& path, std::string_view contents) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return ioError(errno);
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        const int error = errno;
        close(fd);
        return ioError(error);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        return notRegular(status.st_mode);
    }
    const RegularFile previous =
        readRegularFile(path, kMaxProfileBytes, [fd](const char*, int) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); });
    if (previous.state != RegularFile::State::Read) {
        close(fd);
        return ioError(previous.error ? previous.error : EFBIG);
    }
    const off_t size = static_cast<off_t>(contents.size());
    if (size > status.st_size && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS) {
        const int error = errno;
        close(fd);
        return ioError(error);
    }
    if (!writeAll(fd, contents, 0) || ftruncate(fd, size) != 0) {
        const int error = errno;
        // The old bytes go back as far as they can; the write's own error is the one to report.
        [[maybe_unused]] const bool restored =
            writeAll(fd, previous.bytes, 0) && ftruncate(fd, static_cast<off_t>(previous.bytes.size())) == 0;
        fsync(fd);
        close(fd);
        return ioError(error);
    }
    // The kernel drops these bits itself when someone other than the owner writes.
    if ((status.st_mode & 07000) != 0)
        fchmod(fd, status.st_mode & 0777);
    const int flushed = fsync(fd);
    const int error = errno;
    close(fd);
    if (flushed != 0)
        return ioError(error);
    return {};
}

// Writes a hidden temporary beside the file and renames it over the file, so
// that a crash or a full disk leaves either the old file or the new one. The
// temporary takes the old file's owner, group and permission bits.
WriteResult replaceFile(const std::string& path, std::string_view contents) {
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return ioError(errno);
    mode_t mode = newFileMode();
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return notRegular(old.st_mode);
        if ((old.st_mode & 0222) == 0)
            return failure(WriteStatus::ReadOnly, EACCES);
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EACCES || errno == EPERM)
                return failure(WriteStatus::ReadOnly, errno);
            return ioError(errno);
        }
        mode = old.st_mode & 0777;
        if (old.st_nlink > 1)
            return rewriteInPlace(path, contents);
    }

    // A file whose owner this user cannot give the temporary is rewritten in place instead.
    bool inPlace = false;
    const auto keepOwner = [&](int fd) {
        struct stat fresh {};
        if (!exists || fstat(fd, &fresh) != 0 || (fresh.st_uid == old.st_uid && fresh.st_gid == old.st_gid)
            || fchown(fd, old.st_uid, old.st_gid) == 0)
            return true;
        inPlace = errno == EPERM;
        return false;
    };
    // A refusal of keepOwner stops the write before anything is renamed.
    const bool replaced = replaceWithTemporary(path, contents, mode, keepOwner);
    if (inPlace)
        return rewriteInPlace(path, contents);
    if (!replaced)
        return ioError(errno);
    return {};
}

// Whether `fd` still is what `path` names: another writer may have replaced
// it by a rename, or made it, while this one waited.
bool stillNamed(int fd, const std::string& path, bool file) {
    struct stat held {}, named {};
    if (stat(path.c_str(), &named) != 0)
        return !file && errno == ENOENT;
    return file && fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

bool waitForLock(int attempt) {
    if (attempt > 60)
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return true;
}

RegularFile readProfileFile(const std::string& path, const LockWait& wait) {
    RegularFile busy;
    busy.state = RegularFile::State::Failed;
    busy.error = EWOULDBLOCK;
    for (int attempt = 1;; ++attempt) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return readRegularFile(path, kMaxProfileBytes); // says what is there instead
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            bool held = true;
            while (held && lockWithoutWaiting(fd, true) != 0 && errno == EWOULDBLOCK)
                held = wait(attempt++);
            // The lock of a file that a batch has since replaced holds nothing back.
            const bool named = held && stillNamed(fd, path, true);
            if (!named) {
                close(fd);
                if (!held || !wait(attempt))
                    return busy;
                continue;
            }
        }
        // Read through the descriptor that holds the lock, not the name.
        RegularFile read =
            readRegularFile(path, kMaxProfileBytes, [fd](const char*, int) { return fcntl(fd, F_DUPFD_CLOEXEC, 0); });
        close(fd);
        return read;
    }
}

ProfileBatch::ProfileBatch(std::string path, LockWait wait) : path_(std::move(path)), wait_(std::move(wait)) {}

ProfileBatch::~ProfileBatch() { end(); }

void ProfileBatch::end() {
    profile_.reset();
    if (held_ >= 0)
        close(held_);
    held_ = -1;
}

// Opens the file and takes its lock, waiting while another batch has it; when
// there is no file, the folder's. A file system without locks is written
// without one, as are new files in a folder this user cannot read.
WriteResult ProfileBatch::hold(bool& file) {
    for (int attempt = 1;; ++attempt) {
        target_ = resolveLinks(path_);
        file = true;
        int fd = open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno != ENOENT)
            return ioError(errno);
        if (fd < 0) {
            file = false;
            const std::string folder = folderPrefix(target_);
            fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return {};
        }
        struct stat status {};
        if (file && fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
            close(fd);
            return notRegular(status.st_mode);
        }
        while (lockWithoutWaiting(fd) != 0 && errno == EWOULDBLOCK) {
            if (!wait_(attempt++)) {
                close(fd);
                return failure(WriteStatus::Busy);
            }
        }
        // The lock of a file that another batch has replaced is no lock of the file named.
        if (stillNamed(fd, target_, file)) {
            held_ = fd;
            return {};
        }
        close(fd);
        if (!wait_(attempt))
            return failure(WriteStatus::Busy);
    }
}

WriteResult ProfileBatch::begin(bool fresh) {
    end();
    bool file = false;
    if (WriteResult held = hold(file); !held)
        return held;
    return unlessOutOfMemory(
        [&] {
            if (fresh) {
                profile_.emplace();
                return WriteResult{};
            }
            // Read through the descriptor that holds the lock, not the name.
            const auto heldFile = [&](const char*, int) { return fcntl(held_, F_DUPFD_CLOEXEC, 0); };
            RegularFile read = file ? readRegularFile(target_, kMaxProfileBytes, heldFile) : RegularFile{};
            if (read.state == RegularFile::State::Read) {
                profile_.emplace(std::move(read.bytes));
                return WriteResult{};
            }
            if (read.state == RegularFile::State::Missing) {
                profile_.emplace();
                return WriteResult{};
            }
            end();
            if (read.state != RegularFile::State::TooLarge)
                return ioError(read.error);
            WriteResult result = failure(WriteStatus::TooLarge);
            result.fileSize = read.size;
            return result;
        },
        [&] {
            end();
            return outOfMemory();
        });
}

WriteResult ProfileBatch::put(std::string_view section, std::string_view key, std::string_view value) {
    if (!profile_)
        return ioError(0);
    return unlessOutOfMemory([&] { return profile_->put(section, key, value); }, [&] { return outOfMemory(); });
}

WriteResult ProfileBatch::commit() {
    if (!profile_)
        return ioError(0);
    const WriteResult result = unlessOutOfMemory([&] { return replaceFile(target_, profile_->bytes()); },
                                                 [&] { return outOfMemory(); });
    end();
    return result;
}

WriteResult ProfileBatch::replace(std::string_view contents) {
    end();
    bool file = false;
    if (WriteResult held = hold(file); !held)
        return held;
    const WriteResult result = unlessOutOfMemory([&] { return replaceFile(target_, contents); },
                                                 [&] { return outOfMemory(); });
    end();
    return result;
}

} // namespace mogu
