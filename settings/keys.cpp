/*
 * Finds a settings entry by a linear, case-sensitive search, and builds the maker's output path by
 * string work alone, without touching the disk.
 */
#include "settings/keys.h"

#include <algorithm>

namespace mogu {

const KeySpec* findKey(std::string_view key) {
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const KeySpec& entry) { return entry.key == key; });
    // Points into kKeys itself, which keyIndex() relies on.
    return found == kKeys.end() ? nullptr : &*found;
}

std::string makerOutputPath(std::string_view programFile) {
    const std::size_t slash = programFile.rfind('/');
    std::string path;
    std::string_view fileName = programFile;
    if (slash != std::string_view::npos) {
        // A program in the root folder keeps its one "/".
        path = std::string(programFile.substr(0, slash == 0 ? 1 : slash));
        if (path.back() != '/')
            path += '/';
        fileName = programFile.substr(slash + 1);
    }
    // Only the last extension goes, and a leading dot starts none: "a.b.exe" gives "a.b", ".maker"
    // stays whole.
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        fileName = fileName.substr(0, dot);
    // Only ASCII capitals change, so the bytes of other UTF-8 characters pass intact.
    for (const char c : fileName)
        path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return path + ".mogu";
}

} // namespace mogu
