#pragma once
// The steps every file the kit writes shares, whatever the file: a whole
// write, a flushed folder, and an exclusive lock taken without waiting.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace mogu {

// Writes all of `bytes` at the file position, or at `offset` when it is not
// negative; false with errno set when the write stopped short.
bool writeAll(int fd, std::string_view bytes, off_t offset = -1);

// Flushes the folder entry of a file just renamed into `folder` ("" is the
// working folder). A folder that cannot be flushed changes nothing the caller
// can act on.
void flushFolder(const std::string& folder);

// flock(2) LOCK_EX | LOCK_NB, tried again when a signal cut it short: 0, or
// -1 with errno (EWOULDBLOCK while another holds the lock).
int lockWithoutWaiting(int fd);

// What a writer does while another holds the lock it needs: called each time
// the lock could not be had, with the count of those times so far; true to
// try again, false to give up.
using LockWait = std::function<bool(int attempt)>;

} // namespace mogu
