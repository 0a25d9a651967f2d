#include "settings/profilefile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace mogu {
namespace {

WriteResult failure(WriteStatus status, std::string message) {
    WriteResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

WriteResult ioError(const std::string& what, int error) {
    WriteResult result = failure(WriteStatus::IoError, what + ": " + std::strerror(error));
    result.systemError = error;
    return result;
}

std::string folderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool writeAll(int fd, std::string_view bytes, off_t offset = -1) {
    while (!bytes.empty()) {
        const ssize_t written =
            offset < 0 ? write(fd, bytes.data(), bytes.size()) : pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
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

// The new file is in place; a folder that cannot be flushed changes nothing
// the caller can act on.
void flushFolder(const std::string& folder) {
    const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
}

// Writes over the file itself, for when a new file in its place would lose
// its other links or its owner. Room is reserved first, so a full disk stops
// the write before it changes anything; a write that fails all the same puts
// the old bytes back.
WriteResult rewriteInPlace(const std::string& path, std::string_view contents, std::string_view previous) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return ioError("cannot write " + path, errno);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return failure(WriteStatus::IoError, path + " is not a regular file");
    }
    const off_t size = static_cast<off_t>(contents.size());
    if (size > status.st_size && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS) {
        const int error = errno;
        close(fd);
        return ioError("cannot make room for " + path, error);
    }
    if (!writeAll(fd, contents, 0) || ftruncate(fd, size) != 0) {
        const int error = errno;
        if (writeAll(fd, previous, 0))
            ftruncate(fd, static_cast<off_t>(previous.size()));
        fsync(fd);
        close(fd);
        return ioError("cannot write " + path, error);
    }
    // The kernel drops these bits itself when someone other than the owner writes.
    if ((status.st_mode & 07000) != 0)
        fchmod(fd, status.st_mode & 0777);
    const int flushed = fsync(fd);
    const int error = errno;
    close(fd);
    if (flushed != 0)
        return ioError("cannot flush " + path, error);
    return {};
}

// Writes a hidden temporary beside the file and renames it over the file, so
// that a crash or a full disk leaves either the old file or the new one. The
// temporary takes the old file's owner, group and permission bits.
WriteResult replaceFile(const std::string& path, std::string_view contents, std::string_view previous) {
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return ioError("cannot read " + path, errno);
    mode_t mode = 0666 & ~currentUmask();
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return failure(WriteStatus::IoError, path + " is not a regular file");
        if ((old.st_mode & 0222) == 0)
            return ioError(path + " is read-only", EACCES);
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return ioError("cannot write " + path, errno);
        mode = old.st_mode & 0777;
        if (old.st_nlink > 1)
            return rewriteInPlace(path, contents, previous);
    }

    const std::string folder = folderPrefix(path);
    std::string temporary = folder + "." + path.substr(folder.size()) + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return ioError("cannot create a temporary file in " + (folder.empty() ? "." : folder), errno);
    const auto abandon = [&](const std::string& what) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        unlink(temporary.c_str());
        return ioError(what, error);
    };
    struct stat fresh {};
    if (exists && fstat(fd, &fresh) == 0 && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)
        && fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM)
            return abandon("cannot give " + temporary + " the owner of " + path);
        close(fd);
        unlink(temporary.c_str());
        return rewriteInPlace(path, contents, previous);
    }
    if (!writeAll(fd, contents))
        return abandon("cannot write " + temporary);
    if (fchmod(fd, mode) != 0)
        return abandon("cannot set the permissions of " + temporary);
    if (fsync(fd) != 0)
        return abandon("cannot flush " + temporary);
    const int closed = close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("cannot write " + temporary);
    if (rename(temporary.c_str(), path.c_str()) != 0)
        return abandon("cannot replace " + path);
    flushFolder(folder);
    return {};
}

WriteResult outOfMemory(const std::string& path) { return ioError("no memory for " + path, ENOMEM); }

} // namespace

Profile readProfile(const std::string& path) {
    try {
        RegularFile file = readRegularFile(path, kMaxProfileBytes);
        if (file.state == RegularFile::State::Read)
            return Profile(std::move(file.bytes));
    } catch (const std::bad_alloc&) {
    }
    return Profile();
}

std::string readProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t maxBytes) {
    try {
        const RegularFile file = readRegularFile(path, kMaxProfileBytes);
        if (file.state == RegularFile::State::Read)
            return readProfileBytes(file.bytes, section, key, fallback, maxBytes);
    } catch (const std::bad_alloc&) {
    }
    return Profile().read(section, key, fallback, maxBytes);
}

ProfileBatch::ProfileBatch(std::string path) : path_(std::move(path)) {}

WriteResult ProfileBatch::begin() {
    profile_.reset();
    std::string().swap(original_);
    target_ = resolveLinks(path_);
    RegularFile file = readRegularFile(target_, kMaxProfileBytes);
    switch (file.state) {
    case RegularFile::State::Missing:
        profile_.emplace();
        return {};
    case RegularFile::State::NotAFile:
        return failure(WriteStatus::IoError, target_ + " is not a regular file");
    case RegularFile::State::TooLarge: {
        WriteResult result = failure(WriteStatus::TooLarge, target_ + " holds " + std::to_string(file.size)
                                                                + " bytes, more than a settings file may ("
                                                                + std::to_string(kMaxProfileBytes) + ")");
        result.fileSize = file.size;
        return result;
    }
    case RegularFile::State::Failed:
        return ioError("cannot read " + target_, file.error);
    case RegularFile::State::Read:
        break;
    }
    try {
        original_ = file.bytes;
        profile_.emplace(std::move(file.bytes));
    } catch (const std::bad_alloc&) {
        profile_.reset();
        std::string().swap(original_);
        return outOfMemory(target_);
    }
    return {};
}

WriteResult ProfileBatch::put(std::string_view section, std::string_view key, std::string_view value) {
    if (!profile_)
        return failure(WriteStatus::IoError, "nothing was begun for " + path_);
    try {
        return profile_->put(section, key, value);
    } catch (const std::bad_alloc&) {
        return outOfMemory(target_);
    }
}

WriteResult ProfileBatch::commit() {
    if (!profile_)
        return failure(WriteStatus::IoError, "nothing was begun for " + path_);
    WriteResult result;
    try {
        result = replaceFile(target_, profile_->bytes(), original_);
    } catch (const std::bad_alloc&) {
        result = outOfMemory(target_);
    }
    profile_.reset();
    std::string().swap(original_);
    return result;
}

WriteResult writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                               std::string_view value) {
    ProfileBatch batch(path);
    WriteResult result = batch.begin();
    if (result)
        result = batch.put(section, key, value);
    if (result)
        result = batch.commit();
    return result;
}

} // namespace mogu
