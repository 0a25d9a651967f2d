#pragma once
// The wizard pages' windows, each built by one piece of code from its row of
// the page table (maker/pagetable.h).
#include "maker/pagetable.h"
#include "ui/widgets.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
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

    // The row of the page table the page is built from.
    const PageSpec& layout() const { return layout_; }

    // The page's fields and buttons by their positions in its row.
    QLineEdit* field(std::size_t index) const { return fields_[index]; }
    QPushButton* button(std::size_t index) const { return buttons_[index]; }

    // Image1 on Form1 and on the picture pages; the picture pages also hold
    // their built-in picture in Image2, a line on the size the preview's
    // picture shows at, and the open dialog's FileName and the filter it was
    // chosen under, kept between opens ("" until a file is chosen).
    ui::ImageBox* Image1 = nullptr;
    ui::ImageBox* Image2 = nullptr;
    QLabel* pictureSize = nullptr;
    QString CDaiFileName;
    QString CDaiFilter;

    // The picture pages: the preview shows `picture`, and the line above
    // fname says how a picture that is not 32x32 shows in a hole.
    void showPicture(const ui::Picture& picture);

    // The colour pages: the colour field last focused, else the first (c1);
    // nullptr on other pages.
    QLineEdit* lastColourField() const { return lastColourField_; }

signals:
    // The close box was used.
    void closedByUser();
    // A colour field took the focus.
    void colourFieldFocused(QLineEdit* field);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const PageSpec& layout_;
    std::vector<QLineEdit*> fields_;
    std::vector<QPushButton*> buttons_;
    QLineEdit* lastColourField_ = nullptr;
};

} // namespace maker
