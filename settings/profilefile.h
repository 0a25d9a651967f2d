#pragma once
// Profile files on disk: reading one whole, within a size bound, and
// replacing one safely; the rules of reading and writing entries are the
// pure Profile's (settings/profile.h).
#include "settings/filewrite.h"
#include "settings/profile.h"
#include "settings/regularfile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mogu {

// The largest file read as a settings file. A game file is well under a
// kilobyte; anything larger is no game file, and reading it would only cost
// time and memory.
inline constexpr std::size_t kMaxProfileBytes = 64 * 1024 * 1024;

// A batch's LockWait (settings/filewrite.h) is also asked when another batch
// has replaced the file since it was opened; giving up ends begin() with
// WriteStatus::Busy. This one tries again every 50 ms, for 3 s: a batch holds
// a file for a few milliseconds, so only a writer that has stopped holds it
// longer.
bool waitForLock(int attempt);

// The settings file at `path`, read whole within kMaxProfileBytes while it
// is held with a shared flock(2): a batch that rewrites a file in place holds
// it alone (below), so a read sees the file as it was before or after, never
// half written. While a batch holds the file, the read waits as `wait` says
// and then gives up (Failed, with EWOULDBLOCK); a file another batch replaced
// by a rename meanwhile is followed to the new one. A file system without
// locks is read without one.
RegularFile readProfileFile(const std::string& path, const LockWait& wait = waitForLock);

// Several writes that land together: begin() reads the file, put() edits it
// in memory, commit() replaces the file once, with one flush. Until then, and
// whatever fails, the file is untouched.
//
// From begin() to the end of commit() (or of the batch) the batch holds the
// file with an exclusive flock(2), or while there is no file yet its folder,
// so that batches on one file, from this process or another, follow one
// another: each reads what the one before it wrote, and none rewrites a file
// in place while another does. A flock belongs to the open file, so closing
// another descriptor of the file (as every read of it does) keeps it, and two
// batches of one process exclude each other; a record lock (fcntl) would be
// lost on the first such close and never keeps a process from itself. A
// batch that gets the lock of a file that another batch has since replaced by
// a rename follows the name to the new file. While another batch has the
// file, begin() waits as `wait` says and then gives up with
// WriteStatus::Busy.
//
// The replacement never hands the file to another owner or widens its
// rights: the new copy takes the old file's owner, group and permissions
// without set-user-id, set-group-id and sticky bits. A file with several hard
// links, or whose owner the writer cannot give the copy, is rewritten in
// place (room reserved first, the old bytes put back if the write fails), so
// it keeps its links and owner. A symbolic link keeps pointing at its target,
// which is the file replaced and named in messages. A read-only file is
// refused, even to the super-user.
class ProfileBatch {
public:
    explicit ProfileBatch(std::string path, LockWait wait = waitForLock);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Under the lock, the file as it is read, or with `fresh` nothing: what
    // is put then is all the file holds once committed.
    WriteResult begin(bool fresh = false);
    WriteResult put(std::string_view section, std::string_view key, std::string_view value);
    WriteResult commit();
    // Without begin(), put() or commit(): the file becomes `contents` whole
    // (a file of any kind, a web page) under the same lock, replaced as
    // commit() replaces it; what the file held is not read.
    WriteResult replace(std::string_view contents);

private:
    WriteResult hold(bool& file);
    void end();

    std::string path_;
    std::string target_; // the file the writes land in, past any symbolic links
    LockWait wait_;
    int held_ = -1; // the descriptor whose lock the batch holds
    std::optional<Profile> profile_;
};

} // namespace mogu
