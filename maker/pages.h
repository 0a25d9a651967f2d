#pragma once
// The twelve wizard pages, described as data and built by one piece of code.
#include "assets/builtin.h"
#include "ui/widgets.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <vector>

namespace maker {

// What a page button does when clicked.
enum class Action {
    GoTo,        // show the target page, then hide this one
    OpenPicture, // the picture pages' open dialog
    ShowColours, // the colour sample window
    ShowPreview, // the position preview
    ShowAbout,   // the about window
    CreateFile,  // write the settings file
    End,         // end the maker
};

struct LabelSpec {
    const char* text;
    int x, y;
    int width = 0, height = 0; // 0: one line sized to its text
    double points = 0;         // 0: the page's own font
    bool bold = false;
};

// A field's default is its settings entry's maker default (settings/keys.h).
struct FieldSpec {
    const char* name;
    int x, y, width;
};

// Bottom-row slots of a 57-wide button.
inline constexpr int kLeft = 8, kMiddle = 72, kRight = 136, kBottom = 80;

struct ButtonSpec {
    const char* name;
    const char* caption;
    Action action;
    const char* target = nullptr; // the page a GoTo shows
    bool isDefault = false;
    int x = kMiddle, y = kBottom, width = 57;
};

enum class PagePicture {
    None,
    Shown,   // Image1 shows the built-in picture as it is
    Preview, // Image1 previews a chosen picture, stretched; hidden Image2 holds the default
};

struct PageSpec {
    const char* name;
    std::vector<LabelSpec> labels = {}; // the instruction text first
    std::vector<FieldSpec> fields = {};
    std::vector<ButtonSpec> buttons = {};
    std::vector<const char*> focusOrder = {}; // object names of fields and buttons, each once
    PagePicture picture = PagePicture::None;
    mogu::assets::Builtin builtin = mogu::assets::Builtin::Mole;
    bool minimizeBox = true;
};

// The pages in wizard order, Form1 first.
const std::vector<PageSpec>& pageSpecs();

// The window icon of every maker window.
QIcon makerIcon();

// One wizard page: a window holding its labels, fields and buttons under the
// design's object names (Label1…, fname, c1, Command1…, Image1).
class Page : public ui::Window {
    Q_OBJECT
public:
    explicit Page(const PageSpec& layout, QWidget* parent = nullptr);

    QLineEdit* field(const QString& name) const;
    QPushButton* button(const QString& name) const;

    // Image1 on Form1 and on the picture pages; the picture pages also hold
    // their default picture in Image2 and the open dialog's FileName, kept
    // between opens ("" until a file is chosen).
    ui::ImageBox* Image1 = nullptr;
    ui::ImageBox* Image2 = nullptr;
    QString CDaiFileName;

signals:
    // The close box was used.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace maker
