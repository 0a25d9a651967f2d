#include "ui/startup.h"

#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace ui {

int runProgram(int argc, char* argv[], const ProgramInfo& program, const FirstWindow& firstWindow) {
    // The whole command line is read before anything is made: help, version
    // and a wrong command line need no display, and a relative name counts
    // from the folder the shell was in, before the first window moves it.
    Arguments arguments = sortArguments(argc, argv);
    const CommandLine commandLine = readCommandLine(arguments.program, program);
    if (commandLine.exitStatus)
        return printAndEnd(commandLine);

    // The application keeps its argc and argv for its whole life.
    int qtCount = int(arguments.qt.size());
    arguments.qt.push_back(nullptr);
    int status = 0;
    {
        applyScalingPolicy();
        QApplication app(qtCount, arguments.qt.data());
        prepareApplication(app);

        QtServices services;
        const std::unique_ptr<QObject> window = firstWindow(services, commandLine);
        status = app.exec();
    }
    // The windows, the services and Qt's application are gone, and every file
    // is written and closed. The audio engine of Qt Multimedia can crash in its
    // own exit-time clean-up after sounds have played, so the process leaves
    // without running it.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace ui
