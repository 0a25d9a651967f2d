#pragma once
// Settings files as the tests, fuzzers and benchmarks handle them, on top of
// the programs' own core (settings/): a file read whole, one entry read or
// written on its own, one edit of bytes, and the folded form in which two
// names are the same. Plain C++, so the fuzzers and benchmarks use it too.
#include "settings/profilefile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace support {

// The file at `path` as a load reads it; one that cannot be read, or is too
// large, reads as a missing one.
mogu::Profile readProfile(const std::string& path);

// One entry of the file at `path`: its value, or `fallback` (Profile::read).
std::string readProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t maxBytes = mogu::kReadBytes);

// One entry written on its own: a batch of one.
mogu::WriteResult writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                                     std::string_view value);

// One put into `bytes`: the new bytes, or the old ones after a refusal.
struct ProfileEdit {
    mogu::WriteResult result;
    std::string bytes;
};
ProfileEdit editProfileBytes(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view value);

// `utf8` with every character in mogu::upperCase, ill-formed bytes as
// U+FFFD: two names are the same when these are.
std::string foldedName(std::string_view utf8);

} // namespace support
