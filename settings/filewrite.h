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

// The folder part of `path` with its closing "/", or "" for a bare name.
std::string folderPrefix(const std::string& path);

// Flushes the folder entry of a file just renamed into `folder` ("" is the
// working folder). A folder that cannot be flushed changes nothing the caller
// can act on.
void flushFolder(const std::string& folder);

// The permission bits a new file gets: 0666 less the umask.
mode_t newFileMode();

// Writes `bytes` into a new hidden temporary beside `path` (".NAME.XXXXXX")
// with the permission bits `mode`, flushed and closed, for a rename to put
// in its place; `prepare` runs on its descriptor first, and false there
// (errno set) stops the write. The temporary's path, or "" with errno set and
// nothing left behind.
std::string writeTemporary(const std::string& path, std::string_view bytes, mode_t mode,
                           const std::function<bool(int fd)>& prepare = {});

// `bytes` in place of the file at `path`, or as it when there is none: a
// temporary (writeTemporary, with `mode` and `prepare`) renamed over it, so a
// crash or a full disk leaves the old file or the new one, whole. False with
// errno set, and nothing left behind.
bool replaceWithTemporary(const std::string& path, std::string_view bytes, mode_t mode,
                          const std::function<bool(int fd)>& prepare = {});

// `bytes` as a new file at `path`, never over a file that is there: written
// as a temporary (writeTemporary, newFileMode()) that takes the name only
// while nothing has it, so the file is there whole or not at all. False with
// errno set (EEXIST when something has the name), and nothing left behind.
bool writeNewFile(const std::string& path, std::string_view bytes);

// flock(2) LOCK_EX | LOCK_NB (LOCK_SH when `shared`, for a reader), tried
// again when a signal cut it short: 0, or -1 with errno (EWOULDBLOCK while
// another holds a lock that excludes it).
int lockWithoutWaiting(int fd, bool shared = false);

// What a writer does while another holds the lock it needs: called each time
// the lock could not be had, with the count of those times so far; true to
// try again, false to give up.
using LockWait = std::function<bool(int attempt)>;

} // namespace mogu
