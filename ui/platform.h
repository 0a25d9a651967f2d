#pragma once
// Process and desktop facts both programs rely on.
#include "ui/gamefile.h"
#include "ui/services.h"

#include <QString>
#include <QStringList>
#include <optional>

class QApplication;
class QWidget;

namespace ui {

// The Windows family the layouts are designed with; mapped to installed
// Japanese fonts by prepareApplication().
inline const QString kDesignFontFamily = QStringLiteral("ＭＳ Ｐゴシック");
// Its fixed-width sister, every Japanese character a full em wide.
inline const QString kDesignFixedFontFamily = QStringLiteral("ＭＳ ゴシック");

// Font substitutes, the Japanese locale and Qt's Japanese translation,
// whole-factor high-DPI scaling and the design's default control font. Call
// before any window is built; the scaling policy is applied by
// applyScalingPolicy() which must run before the QApplication is constructed.
void applyScalingPolicy();
void prepareApplication(QApplication& app);

// Maps the design's font family to the Japanese fonts installed here.
void installFontSubstitutes();

// The running program's folder, always ending in "/", and its file path.
QString programFolder();
QString programFile();

// The kit's folder in the user's documents ("~/Documents/mogukit"), where the
// maker saves when its own folder cannot be written and which the launcher's
// open dialog offers. It need not exist; "" when the user has no home folder
// (settings/userfolders.h).
QString userGamesFolder();
// The user's documents folder itself; "" without a home folder.
QString userDocumentsFolder();
// Where a dialog for the user's games starts: the kit's folder in the
// documents when it is there, else the documents folder; "" without either.
QString userGamesStartFolder();

// The user's own data folder for this program ("~/.local/share/pyokora"), where
// the launcher keeps best scores. It need not exist; "" when the user has no
// home folder, and then no best score is kept.
QString userDataFolder();

// "description|pattern|description|pattern|" -> Qt name filters
// ("description (pattern pattern)"), patterns split at ";".
QStringList toQtNameFilters(const QString& filterText);

// Shows the open dialog through `services` and, on a choice, makes the chosen
// file's folder the working folder: the path chosen, and the filter it was
// chosen under. Nothing on cancel, and nothing, after a message, when the
// name the dialog gives stands for no entry or for several (ui::fromQtPath).
std::optional<ChosenFile> showOpenDialog(Services& services, QWidget* parent, const QString& filterText,
                                         const OpenDialogStart& start);

// Shows the save dialog through `services`, suggesting `suggested`: the path
// chosen, which need not exist; nothing on cancel. The working folder stays.
std::optional<QString> showSaveDialog(Services& services, QWidget* parent, const QString& title,
                                      const QStringList& nameFilters, const QString& suggested);

} // namespace ui
