#pragma once
// The two programs' command lines: help, version, "--" and the one optional
// game file. Every text printed is Japanese.
#include <QString>
#include <QStringList>
#include <optional>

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

// `arguments` as commandArguments() gives them: the program first, Qt's own
// options already taken out. Read it before anything moves the working folder.
CommandLine readCommandLine(const QStringList& arguments, const ProgramInfo& program);

// main's arguments, each a path's bytes as they came (ui::fromCorePath):
// QCoreApplication::arguments() reads a name that is not UTF-8 lossily. Once
// the application is made, argc and argv hold what is left after Qt's own
// options.
QStringList commandArguments(int argc, char* argv[]);

// Prints the output of a command line that ends the program; returns its status.
int printAndEnd(const CommandLine& commandLine);

// Help and version straight from main's arguments, before the application is
// made: they need no display. Gives the exit status when one of them was asked
// for and printed, nothing otherwise (Qt's own options are read later).
std::optional<int> printHelpOrVersion(int argc, char* argv[], const ProgramInfo& program);

} // namespace ui
