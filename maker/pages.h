#pragma once
// The wizard pages' windows, each built by one piece of code from its row of
// the page table (maker/pagetable.h).
#include "maker/pagetable.h"
#include "ui/widgets.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <vector>

namespace maker {

// The window icon of every maker window.
QIcon makerIcon();

// One wizard page: a window holding its labels, fields and buttons under the
// design's object names (Form4; Label1…, fname, c1, Command1…, Image1).
class Page : public ui::Window {
    Q_OBJECT
public:
    explicit Page(const PageSpec& layout, QWidget* parent = nullptr);

    // The page's fields and buttons by their positions in its row.
    QLineEdit* field(std::size_t index) const { return fields_[index]; }
    QPushButton* button(std::size_t index) const { return buttons_[index]; }

    // Image1 on Form1 and on the picture pages; the picture pages also hold
    // their default picture in Image2 and the open dialog's FileName, kept
    // between opens ("" until a file is chosen).
    ui::ImageBox* Image1 = nullptr;
    ui::ImageBox* Image2 = nullptr;
    QString CDaiFileName;

    // The picture pages: the preview and the default it returns to become
    // `picture`, or the page's built-in picture without one, and no file has
    // been chosen in the open dialog.
    void setStartPicture(const std::optional<ui::Picture>& picture);

signals:
    // The close box was used.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<QLineEdit*> fields_;
    std::vector<QPushButton*> buttons_;
    ui::Picture builtin_;
};

} // namespace maker
