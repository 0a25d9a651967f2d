/*
 * Turns argv into either a text to print with an exit status or the game file to open.
 * sortArguments runs first and parts Qt's options from the rest; readCommandLine parses that rest
 * into a CommandLine; when its exitStatus is set, printAndEnd writes the output and hands back the
 * status. The functions share no changing state, so the returned values carry everything.
 */
#include "ui/commandline.h"

#include "settings/messages.h"
#include "settings/version.h"
#include "ui/gamefile.h"

#include <QCommandLineParser>
#include <cstdio>
#include <string_view>

namespace ui {

namespace {

namespace messages = mogu::messages;

QString helpText(const QString& command, const ProgramInfo& program) {
    const bool takesGameFile = !program.gameFileHelp.isEmpty();
    QString text = fromUtf8(messages::kHelpUsage).arg(command);
    if (takesGameFile)
        text += fromUtf8(messages::kHelpUsageGameFile);
    // optionsHelp is appended after arg() has run, so a percent sign in it is left as it stands.
    text += fromUtf8(messages::kHelpOptions).arg(program.summary) + program.optionsHelp;
    if (!takesGameFile)
        return text;
    text += fromUtf8(messages::kHelpEndOfOptions);
    QStringList lines = program.gameFileHelp;
    lines << fromUtf8(messages::kHelpRelativeNames);
    // The lines after the first stand under it, past the label's width on a terminal.
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += (i == 0 ? fromUtf8(messages::kHelpGameFileLabel) : QString(18, u' ')) + lines[i] + u'\n';
    return text;
}

CommandLine refuse(const QString& command, const QString& reason) {
    // Both values go into one arg() call, which fills the markers in a single pass: a "%1" or "%2"
    // inside a file name is not replaced in turn.
    return {1, fromUtf8(messages::kRefused).arg(command, reason), {}};
}

// The options Qt 6 takes out of argc and argv (QCoreApplication,
// QGuiApplication, QApplication and its X11 platform), each also written with
// two dashes: those whose value is the argument after them, those that stand
// alone, and those that may carry their value after "=".
constexpr std::string_view kQtOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-geometry", "-title", "-icon", "-display", "-name", "-visual", "-session", "-style",
    "-stylesheet", "-qmljsdebugger",
};
constexpr std::string_view kQtOptionsAlone[] = {"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb",
                                                "-qdevel", "-qdebug"};
constexpr std::string_view kQtOptionsWithEquals[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

enum class QtOption { None, Alone, WithValue };

// Drops one of two leading dashes, then compares: "--platform" gives WithValue, while
// "-style=fusion" gives Alone because its value is in the same argument. "--" shrinks to "-",
// matches nothing and gives None, which lets sortArguments see it.
QtOption qtOption(std::string_view argument) {
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    for (const std::string_view name : kQtOptionsWithValue) {
        if (argument == name)
            return QtOption::WithValue;
    }
    for (const std::string_view name : kQtOptionsAlone) {
        if (argument == name)
            return QtOption::Alone;
    }
    for (const std::string_view prefix : kQtOptionsWithEquals) {
        if (argument.starts_with(prefix))
            return QtOption::Alone;
    }
    return QtOption::None;
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments, const ProgramInfo& program) {
    const QString command = arguments.isEmpty() ? program.name : displayPath(fileNameOf(arguments.first()));
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // parse() reports a failure instead of printing and exiting as process() would, so the wording
    // and the status stay with this function.
    if (!parser.parse(arguments)) {
        QStringList unknown = parser.unknownOptionNames();
        // An option that takes no value but is given one, as in "--help=1", fails without any
        // unknown name.
        if (unknown.isEmpty())
            return refuse(command, fromUtf8(messages::kOptionWithValue));
        // The parser lists names without their dashes: "x" is shown as "-x" and "colour" as
        // "--colour".
        for (QString& name : unknown)
            name.prepend(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"));
        return refuse(command, fromUtf8(messages::kUnknownOption).arg(unknown.join(QStringLiteral(", "))));
    }
    // Help comes before version when both are given, and either one before any complaint about
    // file names.
    if (parser.isSet(help))
        return {0, helpText(command, program), {}};
    if (parser.isSet(version))
        return {0, fromUtf8(messages::kVersion).arg(program.name, command, QStringLiteral(MOGU_VERSION)), {}};

    const QStringList names = parser.positionalArguments();
    if (names.isEmpty())
        return {};
    if (program.gameFileHelp.isEmpty()) {
        QStringList shown;
        for (const QString& name : names)
            shown << displayPath(name);
        return refuse(command, fromUtf8(messages::kNoArguments).arg(shown.join(u' ')));
    }
    if (names.size() > 1)
        return refuse(command, fromUtf8(messages::kOneGameFile));
    // A quoted empty argument still counts as a name, so the isEmpty() test on the list does not
    // catch it.
    if (names.first().isEmpty())
        return refuse(command, fromUtf8(messages::kEmptyName));
    return {std::nullopt, {}, absolutePath(names.first())};
}

int printAndEnd(const CommandLine& commandLine) {
    const int status = commandLine.exitStatus.value_or(0);
    std::fputs(commandLine.output.toUtf8().constData(), status == 0 ? stdout : stderr);
    return status;
}

// For "p -platform offscreen a.mogu", qt gets p, -platform and offscreen, and program gets p and
// a.mogu. The entries in qt are argv's own pointers, so argv must outlive them.
Arguments sortArguments(int argc, char* argv[]) {
    Arguments sorted;
    if (argc < 1)
        return sorted;
    sorted.program << pathFromBytes(argv[0]);
    sorted.qt.push_back(argv[0]);
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const QtOption option = options ? qtOption(argument) : QtOption::None;
        if (option == QtOption::None) {
            // "--" itself is passed on to program too, since the parser needs it to read what
            // follows as names rather than options.
            options = options && argument != "--";
            sorted.program << pathFromBytes(argument);
            continue;
        }
        sorted.qt.push_back(argv[i]);
        // The value is taken along with its option, or it would be read as a game file. An option
        // that ends the line goes alone.
        if (option == QtOption::WithValue && i + 1 < argc)
            sorted.qt.push_back(argv[++i]);
    }
    return sorted;
}

} // namespace ui
