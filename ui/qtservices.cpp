#include "ui/qtservices.h"

#include "ui/gamefile.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <chrono>

namespace ui {

namespace {
// Qt sizes a message box for its text and measures the caption with little
// room for the frame's buttons, so a window manager cuts a long one (a game's
// title); this box is as wide as its caption needs, within the screen.
class MessageBox final : public QMessageBox {
public:
    MessageBox(Icon icon, const QString& caption, QWidget* parent)
        : QMessageBox(icon, QString(), QString(), Ok, parent), caption_(caption) {
        // As on Windows: a caption and a close box, nothing to minimize or maximize.
        setWindowFlags(ui::windowFlags(Border::FixedDialog, false, true));
        setCaption(this, caption);
    }

protected:
    // Qt sizes the box as it shows and on every layout request; it is widened after.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // Qt centred the box on its owner at its narrower width.
        if (widen() && parentWidget())
            centreOn(this, parentWidget()->window());
    }
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            widen();
        return handled;
    }

private:
    // Whether the width changed.
    bool widen() {
        const int room = screen()->availableGeometry().width() - 2 * kAssumedBorderWidth;
        const int wanted = std::min(std::max(width(), captionBarWidth(caption_)), std::max(room, 0));
        if (wanted == width())
            return false;
        const bool reflows = layout() && layout()->hasHeightForWidth();
        setFixedSize(wanted, reflows ? layout()->totalHeightForWidth(wanted) : height());
        return true;
    }

    QString caption_;
};

// Qt's file list writes sizes and dates in the desktop's locale; these are
// written in the programs' own, like the dialog's other texts.
class DefaultLocaleFiles final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};
} // namespace

void QtMessageService::show(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
    MessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information, title, parent);
    // Texts name files and quote game files: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    refuseMinimize(&box);
    runModal(box);
}

bool QtMessageService::ask(QWidget* parent, const QString& text, const QString& title) {
    MessageBox box(QMessageBox::Question, title, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Nothing is replaced by a stray Enter.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    refuseMinimize(&box);
    runModal(box);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void setUpOpenDialog(QFileDialog& dialog, const QStringList& nameFilters, const OpenDialogStart& start,
                     const QStringList& places) {
    // Qt's own dialog, so it looks and behaves the same on every desktop; any
    // typed name is returned, existing or not, as the programs expect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setProxyModel(new DefaultLocaleFiles(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setNameFilters(nameFilters);
    // A filter the dialog does not offer leaves the first one shown.
    if (!nameFilters.isEmpty())
        dialog.selectNameFilter(nameFilters.first());
    if (!start.nameFilter.isEmpty())
        dialog.selectNameFilter(start.nameFilter);
    // The dialog is handed names as Qt writes them, and opens in the nearest
    // folder it can enter: one whose path is UTF-8. The choice is mapped back
    // to the real entry by showOpenDialog().
    const QString last = start.lastFileName.isEmpty() ? QString() : absolutePath(start.lastFileName);
    QString folder = !last.isEmpty()           ? folderOf(last)
                     : start.folder.isEmpty() ? workingFolder()
                                              : absolutePath(start.folder);
    const QString lastFolder = folder;
    while (qtPath(folder) != folder && folder != folderOf(folder))
        folder = folderOf(folder);
    dialog.setDirectory(qtPath(folder));
    if (!last.isEmpty() && folder == lastFolder)
        dialog.selectFile(qtPath(fileNameOf(last)));
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const QString& place : places) {
        const QUrl url = QUrl::fromLocalFile(qtPath(place));
        if (isFolder(place) && !sidebar.contains(url))
            sidebar << url;
    }
    dialog.setSidebarUrls(sidebar);
    // Wide enough for the name, size, type and date columns side by side,
    // where the screen has room for that.
    fitOnScreen(&dialog, kOpenDialogSize, dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr);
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

namespace {
// The name filter the choice was made under, as it was handed to the dialog:
// with the patterns hidden, the dialog names it by its description alone.
QString chosenFilter(const QFileDialog& dialog, const QStringList& nameFilters) {
    const QString shown = dialog.selectedNameFilter();
    for (const QString& filter : nameFilters) {
        if (filter == shown || filter.left(filter.lastIndexOf(QStringLiteral(" ("))).simplified() == shown)
            return filter;
    }
    return shown;
}
} // namespace

std::optional<ChosenFile> QtFileChooser::chooseFile(QWidget* parent, const QStringList& nameFilters,
                                                    const OpenDialogStart& start) {
    QFileDialog dialog(parent);
    setUpOpenDialog(dialog, nameFilters, start, places);
    if (runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return ChosenFile{files.first(), chosenFilter(dialog, nameFilters)};
}

std::optional<QString> QtFileChooser::chooseSaveFile(QWidget* parent, const QString& title,
                                                     const QStringList& nameFilters, const QString& suggested) {
    QFileDialog dialog(parent);
    setUpOpenDialog(dialog, nameFilters, {.lastFileName = suggested}, places);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setWindowTitle(title);
    // "*.html" gives "html".
    if (!nameFilters.isEmpty())
        dialog.setDefaultSuffix(nameFilters.first().section(QStringLiteral("*."), 1).section(u')', 0, 0));
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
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
