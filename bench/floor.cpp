// The start-up floor: the launcher's or the maker's first window (floor
// launcher | floor maker) with the same widgets, places, fonts, colours,
// captions and icon, built with plain Qt and nothing behind it: no settings,
// no services, no translation, no game state.
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <tuple>

#include "assets/makericon.xpm"
#include "assets/mole.xpm"

namespace {

// The Japanese font "ＭＳ Ｐゴシック" lands on here.
QFont font(int pixels, bool bold = false) {
    // Being static, the family is looked up on the first call only. That call must come after main
    // has built the QApplication, because the font database needs it.
    static const QString family =
        QFontDatabase::hasFamily(QStringLiteral("Monapo")) ? QStringLiteral("Monapo") : QStringLiteral("IPAPGothic");
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Changes a copy of the widget's palette, so its other roles keep their colours. A child widget
// does not paint its own background by default; without the auto-fill flag the new colour would
// not show.
void fill(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A positive width gives a fixed box with wrapped text at the top left. With width 0 the label
// takes the size of its text in the current font, and height is ignored.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int width = 0, int height = 0) {
    auto* l = new QLabel(text, parent);
    if (width > 0) {
        l->setGeometry(x, y, width, height);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        l->move(x, y);
        l->adjustSize();
    }
    return l;
}

void button(QWidget* parent, const QString& text, int x, int y, int width, int height) {
    (new QPushButton(text, parent))->setGeometry(x, y, width, height);
}

void launcherWindow(QWidget& window) {
    window.setWindowTitle(QStringLiteral("ピョコラ"));
    window.setWindowIcon(QIcon(QPixmap::fromImage(QImage(mole_xpm))));
    window.setGeometry(276, 198, 269, 148);
    fill(&window, QColor(0, 128, 0));
    auto* field = new QWidget(&window);
    field->setGeometry(0, 0, 185, 113);
    fill(field, QColor(0, 255, 0));
    // Positions are relative to the field: three holes 56 pixels apart, then two shifted right by
    // 24. They get no fill, so the field's green shows through.
    for (const QPoint hole : {QPoint(16, 16), QPoint(72, 16), QPoint(128, 16), QPoint(40, 64), QPoint(96, 64)})
        (new QWidget(field))->setGeometry(hole.x(), hole.y(), 34, 34);
    // The first display spans x 0 to 91 and the second starts at 88, so the later one covers the
    // last 3 pixels of the first.
    for (const auto& [text, x, width] : {std::tuple{"60", 0, 91}, std::tuple{"0", 88, 97}}) {
        QLabel* display = label(&window, QString::fromLatin1(text), x, 112, width, 31);
        // Replaces the top-left alignment that label() sets for a fixed box.
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        display->setFont(font(27, true));
        fill(display, Qt::black);
        // Read back after fill(), so that setting the text colour keeps the black background.
        QPalette palette = display->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        display->setPalette(palette);
    }
    button(&window, QStringLiteral("開く"), 184, 24, 81, 25);
    button(&window, QStringLiteral("START"), 184, 56, 81, 25);
    button(&window, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 184, 88, 81, 25);
    button(&window, QStringLiteral("終了"), 184, 120, 81, 25);
}

void makerWindow(QWidget& window) {
    window.setWindowTitle(QStringLiteral("ポコリン"));
    window.setWindowIcon(QIcon(QPixmap::fromImage(QImage(makericon_xpm))));
    window.setGeometry(223, 216, 196, 101);
    label(&window, QStringLiteral("ポコリン"), 8, 8)->setFont(font(16, true));
    label(&window, QStringLiteral("Ver0.95"), 152, 24);
    label(&window, QStringLiteral("もぐらたたきを作成する場合は次へをクリックして下さい。"), 48, 40, 137, 49);
    QLabel* picture = label(&window, QString(), 8, 40, 36, 36);
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setPixmap(QPixmap::fromImage(QImage(mole_xpm)));
    button(&window, QStringLiteral("次へ"), 48, 80, 57, 17);
    button(&window, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 112, 80, 81, 17);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Set before either window is built, since labels without a width measure their text as they
    // are made.
    app.setFont(font(12));
    QWidget window;
    // value(1) is an empty string when no argument is given, so anything but "maker" shows the
    // launcher's window.
    if (QCoreApplication::arguments().value(1) == QLatin1String("maker"))
        makerWindow(window);
    else
        launcherWindow(window);
    window.show();
    return app.exec();
}
