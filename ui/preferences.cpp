/*
 * Looks up and stores whole numbers in a text file that is parsed afresh on each call, so nothing
 * is cached in between. A store reads the existing pairs, changes one and replaces the file with
 * the full set, which is how the others survive.
 */
#include "ui/preferences.h"

#include "ui/gamefile.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace ui {

namespace {

using Lines = std::map<std::string, std::string, std::less<>>;

Lines readLines(const QString& path) {
    Lines lines;
    const mogu::RegularFile file = readFile(path, Preferences::kMaxBytes);
    // A file that was not read gives an empty map, in which number() finds nothing.
    if (file.state != mogu::RegularFile::State::Read)
        return lines;
    std::string_view rest = file.bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The first '=' splits, so "a=b=c" keeps "b=c" under "a"; a repeated name keeps its last
        // text.
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos && equals > 0)
            lines.insert_or_assign(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return lines;
}

} // namespace

QString Preferences::filePath() const { return folder_.isEmpty() ? QString() : joinPath(folder_, fromUtf8(kFileName)); }

std::optional<int> Preferences::number(std::string_view name) const {
    if (folder_.isEmpty())
        return std::nullopt;
    const Lines lines = readLines(filePath());
    const auto found = lines.find(name);
    if (found == lines.end())
        return std::nullopt;
    int value = 0;
    const std::string& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one int: "12" passes, while "12px", "" and "99999999999" give
    // nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool Preferences::setNumber(std::string_view name, int value) const {
    if (folder_.isEmpty())
        return false;
    std::error_code made;
    // The call also returns false for a folder already there, so only the error code tells a
    // failure.
    std::filesystem::create_directories(pathBytes(folder_), made);
    if (made)
        return false;
    Lines lines = readLines(filePath());
    lines.insert_or_assign(std::string(name), std::to_string(value));
    std::string contents;
    for (const auto& [key, text] : lines)
        contents += key + '=' + text + '\n';
    return bool(GameFileBatch(filePath()).replace(contents));
}

} // namespace ui
