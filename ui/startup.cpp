#include "ui/startup.h"

#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>

namespace ui {

int runProgram(int argc, char* argv[], const ProgramInfo& program, const FirstWindow& firstWindow) {
    if (const std::optional<int> status = printHelpOrVersion(argc, argv, program))
        return *status;

    applyScalingPolicy();
    QApplication app(argc, argv);
    prepareApplication(app);

    // Read before the first window moves the working folder: a relative name
    // counts from the folder the shell was in.
    const CommandLine commandLine = readCommandLine(QCoreApplication::arguments(), program);
    if (commandLine.exitStatus)
        return printAndEnd(commandLine);

    QtServices services;
    const std::unique_ptr<QObject> window = firstWindow(services, commandLine);
    return app.exec();
}

} // namespace ui
