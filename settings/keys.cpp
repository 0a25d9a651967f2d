/*
 * Finds rows of the settings table, reads entry texts as numbers through strictNumber, and builds
 * the maker's output path by plain string work, without touching the file system.
 */
#include "settings/keys.h"

#include "settings/textnum.h"

#include <algorithm>
#include <cmath>

namespace mogu {

const KeySpec* findKey(std::string_view key) {
    const auto found =
        std::find_if(kKeys.begin(), kKeys.end(), [&](const KeySpec& entry) { return entry.key == key; });
    return found == kKeys.end() ? nullptr : &*found;
}

bool isGameMarker(std::string_view text) {
    const std::optional<double> marker = strictNumber(text);
    return marker && *marker != 0;
}

std::optional<double> holeCoordinate(std::string_view text) {
    constexpr double kLimit = 32767;
    const std::optional<double> value = strictNumber(text);
    // The finite test catches NaN, which the comparison with kLimit would let through; 32767 and
    // -32767 themselves are accepted.
    if (!value || !std::isfinite(*value) || std::abs(*value) > kLimit)
        return std::nullopt;
    return value;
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
    const std::size_t dot = fileName.rfind('.');
    // Only the last extension goes, and a leading dot is kept: "Game.v2.EXE" ends as
    // "game.v2.mogu", ".game" as ".game.mogu".
    if (dot != std::string_view::npos && dot > 0)
        fileName = fileName.substr(0, dot);
    // Only ASCII capitals change, so the bytes of a Japanese name in UTF-8 stay intact.
    for (const char c : fileName)
        path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return path + ".mogu";
}

} // namespace mogu
