#pragma once
// Single-entry access to Windows-style profile (INI) files, read and written
// the way the Windows profile functions do, so files stay interchangeable.
// All texts crossing this interface are UTF-8; bytes on disk are code page 932
// unless the file is already UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace mogu {

// The value of `key` in `section` of the file at `path`, or `fallback` when the
// file, the section or the key is missing (an unreadable file, a directory or a
// device count as missing). At most `maxBytes` bytes of the value as stored in
// the file are returned, cut before a character that would not fit whole; the
// fallback is cut the same way. Names match without regard to ASCII case and
// blanks around them; blanks and one pair of outer quotes around a value are
// dropped, and a value ends at a NUL byte. Bytes that form no character read
// as U+FFFD.
std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback,
                              std::size_t maxBytes = 127);

enum class WriteStatus {
    Ok,
    // A text holds a character the file cannot store there: one outside the
    // file's encoding, a line break or NUL anywhere, "]" in the section name,
    // "=" in the key or "[" / ";" at its start, or code page 932 bytes that
    // would make the whole file read as UTF-8. Nothing is written.
    Unencodable,
    IoError, // the file or its folder could not be read, written or replaced
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    std::string message;      // what went wrong, in plain words (empty on success)
    std::string badCharacter; // for Unencodable: the first character that cannot be stored
    int systemError = 0;      // for IoError: the errno behind it, when there is one
    explicit operator bool() const { return status == WriteStatus::Ok; }
};

// Writes `key=value` into `section` of the file at `path`: replaces an existing
// entry in place, appends a new entry to its section, appends a missing section,
// or creates the file. Every other line stays byte for byte; the value is
// written as given. The file is replaced atomically (a symbolic link keeps
// pointing at it): on any failure the old file is left exactly as it was.
WriteResult writeProfileString(const std::string& path, std::string_view section,
                               std::string_view key, std::string_view value);

// Several writes that land together. begin() makes a hidden copy beside the
// file; the writes go to stagingPath(); commit() puts the copy in the file's
// place with one rename. Until then, and whatever fails, the file itself is
// untouched. An uncommitted copy is removed when the batch ends.
class ProfileBatch {
public:
    explicit ProfileBatch(std::string path);
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    WriteResult begin();
    const std::string& stagingPath() const { return staging_; }
    WriteResult commit();

private:
    std::string path_;
    std::string target_;
    std::string staging_;
    unsigned mode_ = 0;
};

} // namespace mogu
