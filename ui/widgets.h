#pragma once
// Fixed 96-dpi pixel layouts: windows, labels and image boxes as the layouts
// describe them.
#include "ui/picture.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

namespace ui {

// A colour value 0x00BBGGRR as a QColor.
QColor colourFromValue(std::uint32_t value);

// The design font (its installed stand-in, once installFontSubstitutes has run)
// at a point size measured at 96 dpi (set as pixels, so the layout does not
// depend on the screen's dpi).
QFont designFont(double points, bool bold = false);

enum class Border { FixedSingle, FixedDialog };

struct WindowFrame {
    QString caption;
    int x, y, width, height; // client area
    Border border = Border::FixedSingle;
    bool minimizeBox = true;
    bool inTaskbar = true;
};

// A caption, a close box, a minimize box where asked for and never a maximize
// box; a window of the dialog border is a dialog to the window manager.
Qt::WindowFlags windowFlags(Border border, bool minimizeBox, bool inTaskbar);

// Fixed-size top-level window with its client area at the given screen place.
void setupWindow(QWidget* window, const WindowFrame& frame);

// A window's caption exactly as given: Qt reads "[*]" in a window title as a
// placeholder, so setCaption() escapes it and caption() gives the text back.
void setCaption(QWidget* window, const QString& caption);
QString caption(const QWidget* window);

// Runs `dialog` until it is closed, as a modal window: the window it belongs to
// takes no input meanwhile, yet still hears its close box. Qt drops close
// requests to a window that a modal window blocks, so the owner is disabled
// instead. Returns the dialog's result.
int runModal(QDialog& dialog);

// Keeps a modal window on screen together with its owner: a minimize, which
// some window managers offer whatever buttons the window asks for and which
// hides the owner with it, is undone at once.
void refuseMinimize(QWidget* window);

// Moves a shown or unshown window's client area to x,y.
void placeClientArea(QWidget* window, int x, int y);

// Places a window's client area centred on the owner's, within the owner's
// screen. Qt's own centring guesses the frame of a window not yet shown, and
// window managers that take the position as the client's then set it too high.
void centreOn(QWidget* window, QWidget* owner);

// The frame's borders either side of a window's client area, where the
// window system has not said yet.
inline constexpr int kAssumedBorderWidth = 4;

// Sizes a window to `wanted`, smaller where its screen's available area is
// smaller (with room for the frame), and centres it on its owner, or on the
// screen once it had to shrink.
void fitOnScreen(QWidget* window, QSize wanted, QWidget* owner);

// The client width a window needs for its caption to show whole on its title
// bar: the text in the title-bar font, and room for the icon and the close box
// beside it.
int captionBarWidth(const QString& caption);

// Sets the outer height (caption and border included) of a fixed-size window.
void setOuterHeight(QWidget* window, int outerHeight);

void setBackColour(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);

// A label at a fixed place, showing its text as written (never as markup);
// width/height 0 sizes it to its text.
QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text, int x, int y,
                  int width = 0, int height = 0);
// An etched separator: a grey line with a white two-pixel line just below it.
QWidget* makeEtchedLine(QWidget* parent, const QString& objectName, int x, int y, int width);

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text, int x, int y,
                        int width, int height);

// A one-line text box that, like a Windows edit box, shows the start of a text
// longer than itself until the user moves the cursor, also of a text the
// program sets while the box has no focus; Tab into it selects the whole text
// and still shows its start.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    TextBox(const QString& text, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

TextBox* makeTextBox(QWidget* parent, const QString& objectName, const QString& text, int x, int y, int width,
                     int height);

// A top-level window whose Enter clicks the focused button, else the default
// button, and whose Esc clicks the cancel button, as in a dialog.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);

    void setDefaultButton(QPushButton* button);
    QPushButton* defaultButton() const { return default_; }
    void setCancelButton(QPushButton* button) { cancel_ = button; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* default_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Draws a picture at `topLeft` as a hole of the board shows it: at its own
// size when it fits its 32x32 place, else scaled down whole, smoothly, keeping
// its proportions (mogu::shownPictureSize); all of it `scale` times larger,
// a picture that fits its place crisply, pixel by pixel.
void drawShownPicture(QPainter& painter, QPoint topLeft, const QImage& image, int scale = 1);

// An image box: shows a picture from its top-left as a hole shows it, inside
// a single border where asked, `scale` times the layout's size, and reports
// clicks.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);
    void setSingleBorder(bool border);
    void setScale(int scale);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Picture picture_;
    bool border_ = false;
    int scale_ = 1;
};

} // namespace ui
