/*
 * Reads, writes and edits single profile entries for tests through the settings code's own Profile
 * and ProfileBatch, on a file or on bytes in memory, and folds names to upper case as UTF-8.
 */
#include "support/profiletools.h"

#include "settings/codepage.h"
#include "settings/regularfile.h"

namespace support {

mogu::Profile readProfile(const std::string& path) {
    mogu::RegularFile file = mogu::readRegularFile(path, mogu::kMaxProfileBytes);
    // Any state but Read gives a default-made Profile, so callers are not told that the read
    // failed.
    return file.state == mogu::RegularFile::State::Read ? mogu::Profile(std::move(file.bytes)) : mogu::Profile();
}

std::string readProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t maxBytes) {
    return readProfile(path).read(section, key, fallback, maxBytes);
}

mogu::WriteResult writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                                     std::string_view value) {
    mogu::ProfileBatch batch(path);
    mogu::WriteResult result = batch.begin();
    // Each step runs only if the one before succeeded; the first failure is what the caller gets,
    // and commit is then never reached.
    if (result)
        result = batch.put(section, key, value);
    if (result)
        result = batch.commit();
    return result;
}

ProfileEdit editProfileBytes(std::string_view bytes, std::string_view section, std::string_view key,
                             std::string_view value) {
    mogu::Profile profile{std::string(bytes)};
    mogu::WriteResult result = profile.put(section, key, value);
    // A refused put hands back the input bytes; this tests `result`, so it must come before the
    // move below.
    std::string after = result ? profile.bytes() : std::string(bytes);
    return {std::move(result), std::move(after)};
}

std::string foldedName(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        const mogu::Character character = mogu::utf8CharacterAt(utf8);
        const char32_t c = mogu::upperCase(character.code);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For example, U+3042 becomes E3 81 82.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        // Steps by the length read, not the length written, as folding can change it.
        utf8.remove_prefix(character.length);
    }
    return out;
}

} // namespace support
