#include "ui/widgets.h"

#include "rules/board.h"
#include "settings/colours.h"
#include "ui/platform.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

namespace {
// Caption and border together, where the window system has not said yet.
constexpr int kAssumedDecorationHeight = 25;
// Three boxes of 20 pixels with their gaps on the title bar (some window
// managers draw minimize and maximize boxes whatever a window asks for), as
// much again on the icon's side for a caption centred between them, and the
// frame's borders.
constexpr int kCaptionButtonsRoom = 2 * 3 * 20 + 2 * kAssumedBorderWidth;
} // namespace

QColor colourFromValue(std::uint32_t value) {
    const mogu::Rgb rgb = mogu::toRgb(value);
    return QColor(rgb.r, rgb.g, rgb.b);
}

namespace {
// The installed font that stands in for the layouts' family. Asked for by the
// layouts' own name, which no font here has, Qt first searches all fonts for a
// fallback (a few milliseconds at start); asked for by the stand-in's name, it
// does not.
const QString& standInFamily() {
    static const QString family = [] {
        for (const QString& candidate : QFont::substitutes(kDesignFontFamily)) {
            if (QFontDatabase::hasFamily(candidate))
                return candidate;
        }
        return kDesignFontFamily;
    }();
    return family;
}
} // namespace

QFont designFont(double points, bool bold) {
    QFont font(standInFamily());
    font.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

Qt::WindowFlags windowFlags(Border border, bool minimizeBox, bool inTaskbar) {
    Qt::WindowFlags flags = border == Border::FixedDialog ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (!inTaskbar)
        flags |= Qt::Tool;
    return flags;
}

void setupWindow(QWidget* window, const WindowFrame& frame) {
    window->setWindowFlags(windowFlags(frame.border, frame.minimizeBox, frame.inTaskbar));
    setCaption(window, frame.caption);
    window->setFixedSize(frame.width, frame.height);
    placeClientArea(window, frame.x, frame.y);
}

namespace {
const QString kPlaceholder = QStringLiteral("[*]");
const QString kEscapedPlaceholder = QStringLiteral("[*][*]");

class MinimizeGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange && window->isMinimized()) {
            // After the window system has finished its own state change.
            QTimer::singleShot(0, window, [window] {
                if (QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr)
                    owner->showNormal();
                window->showNormal();
                window->raise();
                window->activateWindow();
            });
        }
        return false;
    }
};
} // namespace

// Qt shows each pair of "[*]" as one "[*]".
void setCaption(QWidget* window, const QString& caption) {
    window->setWindowTitle(QString(caption).replace(kPlaceholder, kEscapedPlaceholder));
}

QString caption(const QWidget* window) { return window->windowTitle().replace(kEscapedPlaceholder, kPlaceholder); }

int runModal(QDialog& dialog) {
    QWidget* parent = dialog.parentWidget();
    const QPointer<QWidget> owner = parent ? parent->window() : nullptr;
    const QPointer<QWidget> focus = owner ? owner->focusWidget() : nullptr;
    const bool ownerEnabled = owner && owner->isEnabled();
    if (ownerEnabled) {
        owner->setEnabled(false);
        dialog.setEnabled(true); // a window of its own, so not disabled with its owner
    }
    dialog.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    // Window managers leave the focus where it was for a window they take for
    // a utility one (an about window outside the taskbar); asked by its
    // program, they hand it over, and Enter and the mnemonics work at once.
    dialog.raise();
    dialog.activateWindow();
    // Ending the program leaves this loop too.
    loop.exec(QEventLoop::DialogExec);
    if (ownerEnabled && owner)
        owner->setEnabled(true);
    if (focus)
        focus->setFocus();
    return dialog.result();
}

void refuseMinimize(QWidget* window) { window->installEventFilter(new MinimizeGuard(window)); }

void placeClientArea(QWidget* window, int x, int y) {
    window->setGeometry(x, y, window->width(), window->height());
}

void centreOn(QWidget* window, QWidget* owner) {
    QRect placed(QPoint(0, 0), window->size());
    placed.moveCenter(owner->geometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        const QPoint last = available.bottomRight() - placed.bottomRight() + placed.topLeft();
        placed.moveTo(std::clamp(placed.left(), available.left(), std::max(available.left(), last.x())),
                      std::clamp(placed.top(), available.top(), std::max(available.top(), last.y())));
    }
    placeClientArea(window, placed.x(), placed.y());
}

void fitOnScreen(QWidget* window, QSize wanted, QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize room(available.width() - 2 * kAssumedBorderWidth, available.height() - kAssumedDecorationHeight);
    window->resize(wanted.boundedTo(room));
    if (owner && window->width() == wanted.width() && window->height() == wanted.height()) {
        centreOn(window, owner);
        return;
    }
    QRect outer(QPoint(0, 0), window->size() + QSize(0, kAssumedDecorationHeight));
    outer.moveCenter(available.center());
    placeClientArea(window, outer.x(), outer.y() + kAssumedDecorationHeight);
}

int captionBarWidth(const QString& caption) {
    // Qt knows the window manager's caption font where the desktop says so
    // (KDE); elsewhere window managers draw Japanese captions in a full-width
    // Gothic of about 9 points, bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    if (font == QApplication::font()) {
        font = QFont(kDesignFixedFontFamily);
        font.setPixelSize(12);
    }
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kCaptionButtonsRoom;
}

void setOuterHeight(QWidget* window, int outerHeight) {
    int decoration = window->frameGeometry().height() - window->geometry().height();
    if (decoration <= 0)
        decoration = kAssumedDecorationHeight;
    window->setFixedHeight(std::max(0, outerHeight - decoration));
}

void setBackColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text, int x, int y, int width,
                  int height) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (width > 0 && height > 0) {
        label->setGeometry(x, y, width, height);
    } else {
        label->move(x, y);
        label->adjustSize();
    }
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text, int x, int y, int width,
                        int height) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(x, y, width, height);
    // Enter clicks a focused button in every window, not only in dialogs.
    button->setAutoDefault(true);
    return button;
}

TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    home(false);
    // Qt puts the cursor after a text it is given, the same text again
    // included, and scrolls to it; only the author moves it elsewhere.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!hasFocus())
            home(false);
    });
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Qt selects from the start to the end and so scrolls to the end; the same
    // selection made from the end back to the start keeps the start in view.
    const qsizetype length = text().size();
    if (length > 0 && selectionStart() == 0 && selectedText().size() == length)
        setSelection(int(length), -int(length));
}

TextBox* makeTextBox(QWidget* parent, const QString& objectName, const QString& text, int x, int y, int width,
                     int height) {
    auto* box = new TextBox(text, parent);
    box->setObjectName(objectName);
    box->setGeometry(x, y, width, height);
    return box;
}

namespace {
class EtchedLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width(), 1, QColor(128, 128, 128));
        painter.fillRect(0, 1, width(), 2, Qt::white);
    }
};
} // namespace

QWidget* makeEtchedLine(QWidget* parent, const QString& objectName, int x, int y, int width) {
    auto* line = new EtchedLine(parent);
    line->setObjectName(objectName);
    line->setGeometry(x, y, width, 3);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

Window::Window(QWidget* parent) : QWidget(parent) {}

void Window::setDefaultButton(QPushButton* button) {
    if (default_)
        default_->setDefault(false);
    default_ = button;
    if (default_)
        default_->setDefault(true);
}

void Window::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        if (default_ && default_->isEnabled() && default_->isVisible()) {
            default_->click();
            return;
        }
    } else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancel_ && cancel_->isEnabled()) {
            cancel_->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void drawShownPicture(QPainter& painter, QPoint topLeft, const QImage& image, int scale) {
    if (image.isNull())
        return;
    const mogu::PictureSize shown = mogu::shownPictureSize(image.width(), image.height());
    const QRect target(topLeft, QSize(shown.width, shown.height) * scale);
    const bool fits = shown.width == image.width() && shown.height == image.height();
    if (fits) {
        // Pixel pictures stay crisp at every scale.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, image);
        return;
    }
    // A larger drawing is shrunk once to the pixels it takes on the device,
    // averaging what falls into each, and drawn as it is.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    // The board draws the mole and the hole picture in turn: a few are kept.
    struct Shrunk {
        qint64 key = 0;
        QSize size;
        QImage image;
    };
    static std::array<Shrunk, 4> cache;
    static std::size_t next = 0;
    auto found = std::find_if(cache.begin(), cache.end(), [&](const Shrunk& entry) {
        return entry.key == image.cacheKey() && entry.size == pixels;
    });
    if (found == cache.end()) {
        found = cache.begin() + std::ptrdiff_t(next);
        next = (next + 1) % cache.size();
        *found = {image.cacheKey(), pixels, image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
        found->image.setDevicePixelRatio(ratio);
    }
    painter.drawImage(target.topLeft(), found->image);
}

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::setPicture(const Picture& picture) {
    picture_ = picture;
    update();
}

void ImageBox::setSingleBorder(bool border) {
    border_ = border;
    update();
}

void ImageBox::setScale(int scale) {
    scale_ = std::max(1, scale);
    update();
}

void ImageBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    if (border_) {
        painter.setPen(Qt::black);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    }
    if (picture_.isEmpty())
        return;
    painter.setClipRect(area);
    drawShownPicture(painter, area.topLeft(), picture_.image(), scale_);
}

void ImageBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

} // namespace ui
