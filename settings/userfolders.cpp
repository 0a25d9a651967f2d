#include "settings/userfolders.h"

#include "settings/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace mogu {
namespace {

// A desktop's user-dirs.dirs is a few lines; a larger file is none.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A value only when it names a folder by an absolute path.
std::optional<std::string> absolute(const std::optional<std::string>& value) {
    return value && value->starts_with('/') ? value : std::nullopt;
}

std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.ends_with('/'))
        folder.pop_back();
    return folder;
}

// `name` inside `folder`, with one "/" between them.
std::string under(const std::string& folder, std::string_view name) {
    std::string path = withoutTrailingSlashes(folder);
    if (!path.ends_with('/'))
        path += '/';
    return path += name;
}

// The value of the last XDG_DOCUMENTS_DIR line, without its quotes and with
// its backslash escapes undone.
std::optional<std::string> documentsEntry(std::string_view text) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.starts_with(kKey))
            continue;
        line.remove_prefix(kKey.size());
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        std::string value;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            value += line[i];
        }
        found = std::move(value);
    }
    return found;
}

// HOME when it is an absolute path, else the password database's home when
// that is one, else "".
std::string homeFolder(const UserEnvironment& environment) {
    if (const std::optional<std::string> home = absolute(environment.home))
        return withoutTrailingSlashes(*home);
    return environment.passwordHome.starts_with('/') ? withoutTrailingSlashes(environment.passwordHome)
                                                     : std::string();
}

} // namespace

UserEnvironment UserEnvironment::current() {
    UserEnvironment environment{.home = variable("HOME"),
                                .dataHome = variable("XDG_DATA_HOME"),
                                .configHome = variable("XDG_CONFIG_HOME"),
                                .passwordHome = {}};
    // The database is asked only when HOME does not answer: with a network
    // directory behind it, a look-up can take a while.
    if (absolute(environment.home))
        return environment;
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found && found->pw_dir)
        environment.passwordHome = found->pw_dir;
    return environment;
}

std::string dataHomeFolder(const UserEnvironment& environment) {
    if (const std::optional<std::string> data = absolute(environment.dataHome))
        return withoutTrailingSlashes(*data);
    const std::string home = homeFolder(environment);
    return home.empty() ? home : under(home, ".local/share");
}

std::string documentsFolder(const UserEnvironment& environment) {
    const std::string home = homeFolder(environment);
    const std::optional<std::string> configured = absolute(environment.configHome);
    const std::string config = configured ? *configured : home.empty() ? home : under(home, ".config");
    if (!config.empty()) {
        const RegularFile file = readRegularFile(under(config, "user-dirs.dirs"), kMaxUserDirsBytes);
        const std::optional<std::string> entry =
            file.state == RegularFile::State::Read ? documentsEntry(file.bytes) : std::nullopt;
        std::string folder;
        if (entry && (*entry == "$HOME" || entry->starts_with("$HOME/")) && !home.empty())
            folder = entry->size() > 6 ? under(home, entry->substr(6)) : home;
        else if (entry && entry->starts_with('/'))
            folder = *entry;
        if (!folder.empty())
            return withoutTrailingSlashes(folder);
    }
    return home.empty() ? home : under(home, "Documents");
}

} // namespace mogu
