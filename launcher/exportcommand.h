#pragma once
// The launcher's command that shares a game as a web page, run before any
// window or display is asked for, so it works from a shell, over ssh and in CI:
//   pyokora --export-web GAME [PAGE]
//   pyokora --export-web=GAME [PAGE]
#include <QString>
#include <optional>

namespace launcher {

inline constexpr char kExportOption[] = "--export-web";

// The help's line on the option.
QString exportOptionHelp();

// When the command line starts with the option: writes GAME's page to PAGE
// (by default beside GAME, under its name with ".html"), prints the page's
// path, then on standard error a line for each picture or sound the page
// lacks and for each file it took from outside the game's folder, and gives
// 0; a GAME that is no game, or a page that cannot or may not be written, is
// told on standard error with its reason, writes nothing and gives 1.
// Nothing for any other command line.
std::optional<int> runExportCommand(int argc, char* argv[]);

} // namespace launcher
