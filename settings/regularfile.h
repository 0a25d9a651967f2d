#pragma once
// The one door for files from outside: a game file and the pictures and the
// sound it names are opened, judged, sized and read here, each within a limit
// for its kind, before anything parses or decodes a byte of them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace mogu {

// How a file is opened: open(2) with its flags. Tests replace it to change
// the file at that very moment.
using OpenCall = std::function<int(const char* path, int flags)>;

struct RegularFile {
    enum class State {
        Read,
        Missing,  // no such file
        NotAFile, // a directory, device, pipe or socket
        TooLarge, // more than the limit, found before reading or while reading
        Failed,   // the file could not be opened or read (see error)
    } state = State::Missing;
    int error = 0;          // errno for Failed (ENOMEM when the bytes found no memory)
    std::uint64_t size = 0; // the size found, for TooLarge too
    std::string bytes;      // the whole file when Read, else empty
};

// The bytes of the regular file at `path`, at most `limit` of them. The open
// never waits (a FIFO opens at once instead of waiting for a writer, a read
// that would wait for data fails), and only the file that was opened is
// judged and read, so a name swapped for something else in between changes
// nothing. A file that grows past the limit while it is read is too large
// too, and one whose bytes find no memory has failed.
RegularFile readRegularFile(const std::string& path, std::size_t limit, const OpenCall& openFile = {});

} // namespace mogu
