/*
 * Opens the path once and does all further work on that one descriptor: fstat gives the kind and
 * size, then a loop takes in the bytes. The state field steers the flow, since it is set to Read
 * before the first read and the loop goes on only while it keeps that value. Once the open has
 * succeeded, every outcome passes the same close at the end.
 */
#include "settings/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace mogu {

RegularFile readRegularFile(const std::string& path, std::size_t limit, const OpenCall& openFile) {
    RegularFile file;
    // O_CLOEXEC keeps the descriptor out of programs the process starts, and O_NOCTTY keeps a
    // terminal opened by mistake from becoming its controlling terminal.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const int fd = openFile ? openFile(path.c_str(), kFlags) : open(path.c_str(), kFlags);
    if (fd < 0) {
        file.error = errno;
        file.state = errno == ENOENT ? RegularFile::State::Missing : RegularFile::State::Failed;
        return file;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        file.error = errno;
        file.state = RegularFile::State::Failed;
    } else if (!S_ISREG(status.st_mode)) {
        file.state = RegularFile::State::NotAFile;
    } else if (static_cast<std::uint64_t>(status.st_size) > limit) {
        file.state = RegularFile::State::TooLarge;
        file.size = static_cast<std::uint64_t>(status.st_size);
    } else {
        file.state = RegularFile::State::Read;
        try {
            // Only a hint that saves regrowth; it stands inside the try because it can already run
            // out of memory.
            file.bytes.reserve(static_cast<std::size_t>(status.st_size));
            char buffer[65536];
            // Read to the end, not to st_size (files under /proc say 0), and
            // one byte past the limit tells a file that grew while it was read.
            while (file.state == RegularFile::State::Read) {
                // The bytes held never exceed the limit here, so room is at least 1 and a read of
                // 0 can only mean the end. With a limit of 100 and 100 bytes held, room is 1, and
                // a byte that arrives makes 101: too large. The limit must be below the largest
                // size_t for the + 1.
                const std::size_t room = std::min(sizeof buffer, limit + 1 - file.bytes.size());
                const ssize_t got = read(fd, buffer, room);
                if (got > 0) {
                    file.bytes.append(buffer, static_cast<std::size_t>(got));
                    if (file.bytes.size() > limit) {
                        file.state = RegularFile::State::TooLarge;
                        file.size = std::max<std::uint64_t>(file.bytes.size(), std::uint64_t(status.st_size));
                    }
                } else if (got == 0) {
                    break;
                } else if (errno != EINTR) {
                    // EAGAIN included: nothing waits for data.
                    file.error = errno;
                    file.state = RegularFile::State::Failed;
                }
            }
        } catch (const std::bad_alloc&) {
            file.error = ENOMEM;
            file.state = RegularFile::State::Failed;
        }
        if (file.state != RegularFile::State::Read)
            std::string().swap(file.bytes);
    }
    if (file.state == RegularFile::State::Read)
        file.size = file.bytes.size();
    close(fd);
    return file;
}

} // namespace mogu
