#include "ui/commandline.h"

#include "settings/version.h"
#include "ui/gamefile.h"

#include <QCommandLineParser>
#include <cstdio>

namespace ui {

namespace {

QString helpText(const QString& command, const ProgramInfo& program) {
    const bool takesGameFile = !program.gameFileHelp.isEmpty();
    QString text = QStringLiteral("使い方: %1 [オプション]").arg(command);
    if (takesGameFile)
        text += QStringLiteral(" [--] [ゲームファイル]");
    text += QStringLiteral("\n%1\n\nオプション:\n"
                           "  -h, --help     この説明を表示して終わります。\n"
                           "  -v, --version  バージョンを表示して終わります。\n")
                .arg(program.summary)
            + program.optionsHelp;
    if (!takesGameFile)
        return text;
    text += QStringLiteral("  --             これより後ろはすべてファイル名として扱います"
                           "（「-」で始まる名前のとき）。\n\n"
                           "引数:\n");
    QStringList lines = program.gameFileHelp;
    lines << QStringLiteral("相対パスは、今いるフォルダから探します。");
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += (i == 0 ? QStringLiteral("  ゲームファイル  ") : QString(18, u' ')) + lines[i] + u'\n';
    return text;
}

CommandLine refuse(const QString& command, const QString& reason) {
    return {1, QStringLiteral("%1: %2\n詳しくは「%1 --help」で確かめてください。\n").arg(command, reason), {}};
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments, const ProgramInfo& program) {
    const QString command = arguments.isEmpty() ? program.name : displayPath(fileNameOf(arguments.first()));
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments)) {
        QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return refuse(command, QStringLiteral("オプションに値は付けられません。"));
        for (QString& name : unknown)
            name.prepend(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"));
        return refuse(command, QStringLiteral("不明なオプションです: %1").arg(unknown.join(QStringLiteral(", "))));
    }
    if (parser.isSet(help))
        return {0, helpText(command, program), {}};
    if (parser.isSet(version))
        return {0, QStringLiteral("%1 (%2) バージョン %3\n").arg(program.name, command, QStringLiteral(MOGU_VERSION)), {}};

    const QStringList names = parser.positionalArguments();
    if (names.isEmpty())
        return {};
    if (program.gameFileHelp.isEmpty()) {
        QStringList shown;
        for (const QString& name : names)
            shown << displayPath(name);
        return refuse(command, QStringLiteral("ファイル名などの引数は受け付けません: %1").arg(shown.join(u' ')));
    }
    if (names.size() > 1)
        return refuse(command, QStringLiteral("ゲームファイルは一つだけ指定できます。"));
    if (names.first().isEmpty())
        return refuse(command, QStringLiteral("ゲームファイルの名前が空です。"));
    return {std::nullopt, {}, absolutePath(names.first())};
}

int printAndEnd(const CommandLine& commandLine) {
    const int status = commandLine.exitStatus.value_or(0);
    std::fputs(commandLine.output.toUtf8().constData(), status == 0 ? stdout : stderr);
    return status;
}

QStringList commandArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fromCorePath(argv[i]);
    return arguments;
}

std::optional<int> printHelpOrVersion(int argc, char* argv[], const ProgramInfo& program) {
    const CommandLine commandLine = readCommandLine(commandArguments(argc, argv), program);
    if (commandLine.exitStatus != 0)
        return std::nullopt;
    return printAndEnd(commandLine);
}

} // namespace ui
