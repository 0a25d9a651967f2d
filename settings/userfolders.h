#pragma once
// Where a user's own files go: the home folder, the data folder under it and
// the documents folder. A relative HOME or XDG value counts for nothing (the
// XDG rules say to ignore one, and the programs move their working folder to
// each game's, so it would name a folder beside the game); a home that HOME
// does not give comes from the password database. Paths are bytes; "" is no
// folder, where nothing is kept.
#include <optional>
#include <string>

namespace mogu {

// What the folders are read from: the environment (nothing for a variable
// that is not set) and the user's entry in the password database.
struct UserEnvironment {
    std::optional<std::string> home;       // HOME
    std::optional<std::string> dataHome;   // XDG_DATA_HOME
    std::optional<std::string> configHome; // XDG_CONFIG_HOME
    std::string passwordHome;              // the home folder of the real user's entry, "" without one

    // The running process's; the password database is read only when HOME is
    // no absolute path, the one case that asks for it.
    static UserEnvironment current();
};

// XDG_DATA_HOME when absolute, else HOME/.local/share; "" without either.
std::string dataHomeFolder(const UserEnvironment& environment);

// The documents folder as the desktop names it: XDG_DOCUMENTS_DIR in the
// user-dirs.dirs file of the configuration folder (XDG_CONFIG_HOME when
// absolute, else HOME/.config) when it is "$HOME/..." or absolute, else
// HOME/Documents; "" without either.
std::string documentsFolder(const UserEnvironment& environment);

} // namespace mogu
