#include "ui/platform.h"

#include "settings/messages.h"
#include "settings/userfolders.h"
#include "ui/services.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>


namespace ui {

void applyScalingPolicy() {
    // Pixel layouts and 32x32 pictures stay crisp only at whole scale factors.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void installFontSubstitutes() {
    // Monapo has the advance widths of the font the windows are laid out in
    // (narrow halfwidth glyphs, proportional kana) on IPA's glyphs: at 12
    // pixels every caption fits the box the layouts give it. The others are
    // wider and only stand in when it is missing.
    const QStringList japanese = {
        QStringLiteral("Monapo"),           QStringLiteral("IPAPGothic"),  QStringLiteral("IPA Pゴシック"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),  QStringLiteral("TakaoPGothic"),
        QStringLiteral("IPAGothic"),        QStringLiteral("Noto Sans JP"), QStringLiteral("Droid Sans Fallback"),
    };
    QFont::insertSubstitutions(kDesignFontFamily, japanese);
    QFont::insertSubstitutions(kDesignFixedFontFamily,
                               {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
}

namespace {
// Qt's Japanese translation, where Qt 6 asks for the file types (the open
// dialog's "Folder") under a context the translation does not have yet: it
// has them under the file dialog's.
class QtJapanese final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            context = "QFileDialog";
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};
} // namespace

void prepareApplication(QApplication& app) {
    installFontSubstitutes();
    app.setFont(designFont(9));

    // The toolkit's own texts (the standard dialogs' buttons, the open
    // dialog's dates, sizes and file types) read in Japanese like the rest,
    // whatever the desktop's locale. The design's numbers never go through a
    // QLocale: settings/textnum.h writes them.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto* translator = new QtJapanese(&app);
    if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

QString programFolder() {
    QString folder = folderOf(programFile());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString programFile() {
    // Qt reads the same link, but writes a name that is not UTF-8 lossily.
    const QString file = linkTarget(QStringLiteral("/proc/self/exe"));
    return file.isEmpty() ? QCoreApplication::applicationFilePath() : file;
}

namespace {
// `name` inside a folder of the user's (settings/userfolders.h), or "" when there is no such folder.
QString userFolder(const std::string& folder, const QString& name) {
    return folder.empty() ? QString() : joinPath(pathFromBytes(folder), name);
}
} // namespace

QString userDocumentsFolder() {
    const std::string folder = mogu::documentsFolder(mogu::UserEnvironment::current());
    return folder.empty() ? QString() : pathFromBytes(folder);
}

QString userGamesFolder() {
    const QString documents = userDocumentsFolder();
    return documents.isEmpty() ? QString() : joinPath(documents, QStringLiteral(MOGU_KIT_NAME));
}

QString userGamesStartFolder() {
    const QString games = userGamesFolder();
    if (!games.isEmpty() && isFolder(games))
        return games;
    const QString documents = userDocumentsFolder();
    return isFolder(documents) ? documents : QString();
}

QString userDataFolder() {
    return userFolder(mogu::dataHomeFolder(mogu::UserEnvironment::current()), QCoreApplication::applicationName());
}

QStringList toQtNameFilters(const QString& filterText) {
    QStringList parts = filterText.split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        filters << parts.last(); // a description without patterns: shown, matching all
    return filters;
}

namespace {

// The path a choice in Qt's dialog stands for; nothing, after a message, when
// its name cannot tell which entry was chosen.
std::optional<QString> chosenPath(Services& services, QWidget* parent, const QString& chosen) {
    const std::optional<QString> path = fromQtPath(absolutePath(chosen));
    if (!path) {
        services.messages.show(parent, fromUtf8(mogu::messages::kChoiceUnclear).arg(chosen),
                               parent ? caption(parent->window()) : QString(), MessageIcon::Error);
    }
    return path;
}

} // namespace

std::optional<ChosenFile> showOpenDialog(Services& services, QWidget* parent, const QString& filterText,
                                         const OpenDialogStart& start) {
    std::optional<ChosenFile> chosen = services.files.chooseFile(parent, toQtNameFilters(filterText), start);
    if (!chosen || chosen->path.isEmpty())
        return std::nullopt;
    const std::optional<QString> path = chosenPath(services, parent, chosen->path);
    if (!path)
        return std::nullopt;
    setWorkingFolder(folderOf(*path));
    chosen->path = *path;
    return chosen;
}

std::optional<QString> showSaveDialog(Services& services, QWidget* parent, const QString& title,
                                      const QStringList& nameFilters, const QString& suggested) {
    const std::optional<QString> chosen = services.files.chooseSaveFile(parent, title, nameFilters, suggested);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosenPath(services, parent, *chosen);
}

} // namespace ui
