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
// the file are returned, cut before a character that would not fit whole.
std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback,
                              std::size_t maxBytes = 127);

enum class WriteStatus {
    Ok,
    Unencodable,  // the value holds a character the file's encoding cannot store
    IoError,      // the file or its folder could not be read, written or replaced
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    std::string message;      // what went wrong, in plain words (empty on success)
    std::string badCharacter; // for Unencodable: the first character that cannot be stored
    explicit operator bool() const { return status == WriteStatus::Ok; }
};

// Writes `key=value` into `section` of the file at `path`: replaces an existing
// entry in place, appends a new entry to its section, appends a missing section,
// or creates the file. Every other line stays byte for byte. The file is replaced
// atomically: on any failure the old file is left exactly as it was.
WriteResult writeProfileString(const std::string& path, std::string_view section,
                               std::string_view key, std::string_view value);

} // namespace mogu
