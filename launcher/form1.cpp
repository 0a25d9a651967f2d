#include "launcher/form1.h"

#include "assets/builtin.h"
#include "ui/platform.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>

namespace launcher {

namespace {
constexpr std::uint32_t kDarkGreen = 32768;
constexpr std::uint32_t kGreen = 65280;
constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kWhite = 16777215;

struct HolePlace {
    int x, y;
};
constexpr std::array<HolePlace, 5> kHolePlaces{{{16, 16}, {72, 16}, {128, 16}, {40, 64}, {96, 64}}};

QLabel* makeDisplay(QWidget* parent, const char* name, const QString& text, int x, int width, const QColor& ink) {
    QLabel* label = ui::makeLabel(parent, QString::fromLatin1(name), text, x, 112, width, 31);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setFont(ui::designFont(20.25, true));
    ui::setBackColour(label, ui::colourFromValue(kBlack));
    ui::setTextColour(label, ink);
    return label;
}
} // namespace

const QString Form1::kOpenFilter = QStringLiteral("moguファイル(*.mogu)|*.mogu|旧ポコリンファイル(*.ini)|*.ini|");

Form1::Form1(ui::Services services, QWidget* parent) : ui::Window(parent), services_(services) {
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    load();
}

void Form1::buildControls() {
    ui::setupWindow(this, {QStringLiteral("ピョコラ"), 276, 198, 269, 148});
    setWindowIcon(QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Mole))));
    ui::setBackColour(this, ui::colourFromValue(kDarkGreen));

    pBox = new QWidget(this);
    pBox->setObjectName(QStringLiteral("pBox"));
    pBox->setGeometry(0, 0, 185, 113);
    pBox->setFocusPolicy(Qt::TabFocus);
    ui::setBackColour(pBox, ui::colourFromValue(kGreen));
    for (int i = 0; i < 5; ++i) {
        auto* hole = new ui::ImageBox(pBox);
        hole->setObjectName(QStringLiteral("mogu%1").arg(i));
        hole->setGeometry(kHolePlaces[i].x, kHolePlaces[i].y, 34, 34);
        mogu[i] = hole;
    }

    t = makeDisplay(this, "t", QStringLiteral("60"), 0, 91, ui::colourFromValue(kWhite));
    // The score is drawn in the desktop's title-bar text colour.
    p = makeDisplay(this, "p", QStringLiteral("0"), 88, 97, palette().color(QPalette::HighlightedText));

    Command3 = ui::makeButton(this, QStringLiteral("Command3"), QStringLiteral("開く"), 184, 24, 81, 25);
    Command4 = ui::makeButton(this, QStringLiteral("Command4"), QStringLiteral("START"), 184, 56, 81, 25);
    cmdber = ui::makeButton(this, QStringLiteral("cmdber"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 184, 88, 81, 25);
    cmdend = ui::makeButton(this, QStringLiteral("cmdend"), QStringLiteral("終了"), 184, 120, 81, 25);
    Command4->setEnabled(false);

    setTabOrder(cmdend, cmdber);
    setTabOrder(cmdber, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, pBox);
    cmdend->setFocus();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer1.setInterval(500);
    Timer2.setInterval(1000);
    // Precise timers keep a 60-second round at 60 seconds.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer2.setTimerType(Qt::PreciseTimer);

    connect(Command3, &QPushButton::clicked, this, &Form1::openGame);
    connect(Command4, &QPushButton::clicked, this, &Form1::startRound);
    connect(cmdber, &QPushButton::clicked, this, &Form1::showAbout);
    connect(cmdend, &QPushButton::clicked, this, &Form1::endProgram);
}

void Form1::load() {
    ui::setWorkingFolder(ui::programFolder());
    services_.random.seedFromClock();
    setDefaultButton(Command3);
}

void Form1::openGame() {}

void Form1::startRound() {}

void Form1::showAbout() {}

void Form1::endProgram() {
    Timer1.stop();
    Timer2.stop();
    services_.end.endProgram();
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

} // namespace launcher
