#include "ui/startup.h"

#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace ui {

int runProgram(int argc, char* argv[], const ProgramInfo& program, const FirstWindow& firstWindow) {
    if (const std::optional<int> status = printHelpOrVersion(argc, argv, program))
        return *status;

    int status = 0;
    {
        applyScalingPolicy();
        QApplication app(argc, argv);
        prepareApplication(app);

        // Read before the first window moves the working folder: a relative name
        // counts from the folder the shell was in. The application has taken
        // its own options out of argc and argv.
        const CommandLine commandLine = readCommandLine(commandArguments(argc, argv), program);
        if (commandLine.exitStatus)
            return printAndEnd(commandLine);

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
