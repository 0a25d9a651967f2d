#include "ui/qtservices.h"

#include "ui/platform.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QTreeView>
#include <QUrl>
#include <chrono>

namespace ui {

void QtMessageService::show(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information, QString(),
                    QString(), QMessageBox::Ok, parent);
    // Texts name files and quote game files: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    setCaption(&box, title);
    refuseMinimize(&box);
    runModal(box);
}

void setUpOpenDialog(QFileDialog& dialog, const QStringList& nameFilters, const QString& lastFileName,
                     const QStringList& places) {
    // Qt's own dialog, so it looks and behaves the same on every desktop; any
    // typed name is returned, existing or not, as the programs expect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog.selectNameFilter(nameFilters.first());
    if (lastFileName.isEmpty()) {
        dialog.setDirectory(QDir::currentPath());
    } else {
        const QFileInfo last(lastFileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const QString& place : places) {
        const QUrl url = QUrl::fromLocalFile(place);
        if (QFileInfo(place).isDir() && !sidebar.contains(url))
            sidebar << url;
    }
    dialog.setSidebarUrls(sidebar);
    // Wide enough for the name, size, type and date columns side by side.
    dialog.resize(kOpenDialogSize);
    if (QWidget* owner = dialog.parentWidget())
        centreOn(&dialog, owner->window());
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Qt sizes the date column for an American date; some locales write longer ones.
        const QString longest =
            QLocale().toString(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat);
        const int needed = view->fontMetrics().horizontalAdvance(longest) + 16;
        if (view->header()->sectionSize(3) < needed)
            view->header()->resizeSection(3, needed);
    }
    refuseMinimize(&dialog);
}

std::optional<QString> QtFileChooser::chooseFile(QWidget* parent, const QStringList& nameFilters,
                                                 const QString& lastFileName) {
    QFileDialog dialog(parent);
    setUpOpenDialog(dialog, nameFilters, lastFileName, places);
    if (runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

void ClockRandomSource::seedFromClock() {
    engine_.seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double ClockRandomSource::next() {
    // 53 random bits over 2^53: always below 1.
    return double(engine_() >> 11) * 0x1.0p-53;
}

void QtProgramEnd::endProgram() {
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

} // namespace ui
