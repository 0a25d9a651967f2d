#pragma once
// The one start-up of both programs: the command line read before anything
// is made, then Qt with its own options, the kit's fonts and translation, the
// real services and the program's first window.
#include "ui/commandline.h"

#include <QObject>
#include <functional>
#include <memory>

namespace ui {

struct QtServices;

// Builds and shows the program's first window (or whatever owns it) from the
// real services and the command line read; it lives until the event loop ends.
using FirstWindow = std::function<std::unique_ptr<QObject>(QtServices& services, const CommandLine& commandLine)>;

// The whole of main(): returns the program's exit status.
int runProgram(int argc, char* argv[], const ProgramInfo& program, const FirstWindow& firstWindow);

} // namespace ui
