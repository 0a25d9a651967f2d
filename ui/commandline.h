#pragma once
// The two programs' command lines: help, version, "--" and the one optional
// game file. Every text printed is Japanese.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ui {

struct ProgramInfo {
    QString name;        // as the windows name it: "ピョコラ"
    QString summary;     // one sentence on what the program does
    // The help's lines on the one game file the program takes after its
    // options, the first saying what it is for; none: it takes no file.
    QStringList gameFileHelp;
    // The help's lines on the program's own further options, if any.
    QString optionsHelp = {};
};

struct CommandLine {
    // Set when the program only prints `output` and ends with this status:
    // help and version on standard output (0), a wrong command line on
    // standard error (1).
    std::optional<int> exitStatus;
    QString output;
    // The game file named, made absolute against the working folder at the
    // time of reading; "" when none was named.
    QString gameFile;
};

// main's arguments sorted before the application is made, so that the whole
// command line is read without a display: Qt's own options ("-platform
// offscreen", "-style=fusion", "-display :1", each also with two dashes, and
// the value of those that take one) go to the application object, all the
// rest is the program's. After "--" every argument is the program's, for Qt too.
struct Arguments {
    // The program first, then its own arguments, each a path's bytes as they
    // came (ui::pathFromBytes): QCoreApplication::arguments() reads a name
    // that is not UTF-8 lossily.
    QStringList program;
    // argv[0] and Qt's options, as the application object takes them.
    std::vector<char*> qt;
};
Arguments sortArguments(int argc, char* argv[]);

// `arguments` as sortArguments() gives them. Read it before anything moves the
// working folder.
CommandLine readCommandLine(const QStringList& arguments, const ProgramInfo& program);

// Prints the output of a command line that ends the program; returns its status.
int printAndEnd(const CommandLine& commandLine);

} // namespace ui
