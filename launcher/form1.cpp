#include "launcher/form1.h"

#include "assets/builtin.h"
#include "launcher/bestscore.h"
#include "launcher/form2.h"
#include "launcher/module1.h"
#include "settings/colours.h"
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "settings/textnum.h"
#include "ui/outsidefiles.h"
#include "ui/platform.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace launcher {

namespace {
QLabel* makeDisplay(QWidget* parent, const char* name, const QString& text, int x, int width, const QColor& ink) {
    QLabel* label = ui::makeLabel(parent, QString::fromLatin1(name), text, x, 112, width, 31);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setFont(ui::designFont(20.25, true));
    ui::setBackColour(label, ui::colourFromValue(mogu::kBlack));
    ui::setTextColour(label, ink);
    return label;
}

std::string utf8(const QString& text) { return text.toStdString(); }

std::optional<QColor> colourFromCode(const QString& code) {
    const std::optional<std::uint32_t> value = mogu::colourFromCode(utf8(code));
    if (!value)
        return std::nullopt;
    return ui::colourFromValue(*value);
}

std::optional<double> coordinate(const QString& text) { return mogu::holeCoordinate(utf8(text)); }

// Holds a file's snapshot for the reads of one load.
class Snapshot {
public:
    Snapshot(std::optional<mogu::Profile>& slot, const QString& path) : slot_(slot) {
        slot_ = mogu::readProfile(QFile::encodeName(path).toStdString());
    }
    ~Snapshot() { slot_.reset(); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    std::optional<mogu::Profile>& slot_;
};

// The round length as read, or the longest round for a number beyond it.
QString boundedRoundLength(const QString& text) {
    const std::optional<double> seconds = mogu::strictNumber(utf8(text));
    if (seconds && *seconds > Form1::kLongestRound)
        return QString::fromStdString(mogu::numberToText(Form1::kLongestRound));
    return text;
}

// The largest score whose 15-digit text reads back as a number: the score
// stops there (or at its negative) instead of turning into inf or into text
// that reads as 0, so a hit never moves it against the points.
constexpr double kLargestScore = 1.79769313486231e308;

double addPoints(double score, double points) { return std::clamp(score + points, -kLargestScore, kLargestScore); }
} // namespace

const QString Form1::kOpenFilter = QStringLiteral("moguファイル(*.mogu)|*.mogu|旧ポコリンファイル(*.ini)|*.ini|");
const QString Form1::kHitSound = QStringLiteral("!!.wav");

Form1::Form1(ui::Services services, QWidget* parent) : ui::Window(parent), services_(services) {
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    load();
}

void Form1::buildControls() {
    ui::setupWindow(this, {QStringLiteral("ピョコラ"), 276, 198, 269, 148});
    setWindowIcon(QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Mole))));
    ui::setBackColour(this, ui::colourFromValue(mogu::kDarkGreen));

    pBox = new QWidget(this);
    pBox->setObjectName(QStringLiteral("pBox"));
    pBox->setGeometry(0, 0, 185, 113);
    pBox->setFocusPolicy(Qt::TabFocus);
    ui::setBackColour(pBox, ui::colourFromValue(mogu::kGreen));
    for (int i = 0; i < 5; ++i) {
        auto* hole = new ui::ImageBox(pBox);
        hole->setObjectName(QStringLiteral("mogu%1").arg(i));
        hole->setGeometry(mogu::kHolePlaces[i].x, mogu::kHolePlaces[i].y, 34, 34);
        mogu[i] = hole;
    }

    t = makeDisplay(this, "t", QStringLiteral("60"), 0, 91, ui::colourFromValue(mogu::kWhite));
    // p overlaps t's right edge by three pixels; t's digits end before it.
    t->setContentsMargins(0, 0, 91 - 88, 0);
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
    Timer1.setInterval(mogu::kMoleIntervalDefault);
    Timer2.setInterval(1000);
    // Precise timers keep a 60-second round at 60 seconds.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer2.setTimerType(Qt::PreciseTimer);

    connect(Command3, &QPushButton::clicked, this, &Form1::openGame);
    connect(Command4, &QPushButton::clicked, this, &Form1::startRound);
    connect(cmdber, &QPushButton::clicked, this, &Form1::showAbout);
    connect(cmdend, &QPushButton::clicked, this, &Form1::endProgram);
    connect(&Timer1, &QTimer::timeout, this, &Form1::moleTick);
    connect(&Timer2, &QTimer::timeout, this, &Form1::countdownTick);
    for (int i = 0; i < 5; ++i)
        connect(mogu[i], &ui::ImageBox::clicked, this, [this, i] { holeClicked(i); });
}

void Form1::load() {
    ui::setWorkingFolder(ui::programFolder());
    services_.random.seedFromClock();
    setDefaultButton(Command3);
}

QString Form1::sGet_ini(const QString& sSection, const QString& sKey, const QString& sDefault) const {
    if (snapshot_)
        return QString::fromStdString(snapshot_->read(utf8(sSection), utf8(sKey), utf8(sDefault)));
    return QString::fromStdString(mogu::readProfileString(QFile::encodeName(sIniPath).toStdString(), utf8(sSection),
                                                          utf8(sKey), utf8(sDefault)));
}

QString Form1::readEntry(mogu::KnownKey key) const {
    return sGet_ini(QString::fromUtf8(mogu::kSection), QString::fromUtf8(key->key),
                    QString::fromUtf8(key->launcherDefault));
}

void Form1::openGame() {
    const std::optional<QString> chosen = ui::showOpenDialog(services_, this, kOpenFilter, sIniPath);
    if (chosen)
        loadGameFile(*chosen);
}

// Every step after the validity check stands alone: one that fails leaves what
// it would have set as it was, and the next step runs.
bool Form1::loadGameFile(const QString& path) {
    sIniPath = path;
    const Snapshot snapshot(snapshot_, path);

    if (!mogu::isGameMarker(utf8(readEntry("mogu")))) {
        services_.messages.show(this, QStringLiteral("ポコリンのiniファイルではありません。"), QStringLiteral("ピョコラ"),
                                ui::MessageIcon::Error);
        endProgram();
        return false;
    }

    // The pictures and the hit sound pass one door, so this load lists each
    // folder they are looked up in at most once.
    ui::OutsideFiles files;
    if (std::optional<ui::Picture> picture = ui::Picture::load(readEntry("mname"), files))
        m = *picture;

    // One decode; a and each hole get a picture of their own that shares the
    // pixels, so no hole shares a's or m's identity.
    if (std::optional<ui::Picture> picture = ui::Picture::load(readEntry("aname"), files)) {
        a = picture->duplicate();
        for (ui::ImageBox* hole : mogu)
            hole->setPicture(picture->duplicate());
    }

    if (std::optional<QColor> colour = colourFromCode(readEntry("wcolor")))
        ui::setBackColour(this, *colour);
    if (std::optional<QColor> colour = colourFromCode(readEntry("mcolor")))
        ui::setBackColour(pBox, *colour);
    for (QLabel* display : {t, p}) {
        if (std::optional<QColor> colour = colourFromCode(readEntry("backcolor")))
            ui::setBackColour(display, *colour);
    }
    for (QLabel* display : {t, p}) {
        if (std::optional<QColor> colour = colourFromCode(readEntry("fontcolor")))
            ui::setTextColour(display, *colour);
    }

    tnom = boundedRoundLength(readEntry("time"));
    t->setText(tnom);
    pnom = readEntry("point");
    ui::setCaption(this, readEntry("title"));
    http = readEntry("hp");
    sakusya = readEntry("sakusya");

    for (std::size_t i = 0; i < mogu.size(); ++i) {
        ui::ImageBox* hole = mogu[i];
        if (std::optional<double> left = coordinate(readEntry(mogu::kHoleKeys[i].x)))
            hole->moveTo(*left, hole->y());
        if (std::optional<double> top = coordinate(readEntry(mogu::kHoleKeys[i].y)))
            hole->moveTo(hole->x(), *top);
    }

    Timer1.setInterval(mogu::moleInterval(utf8(readEntry("msp"))));

    Command4->setEnabled(true);
    services_.sound.prepare();
    services_.sound.load(kHitSound, files);
    return true;
}

bool Form1::openGameFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        services_.messages.show(this,
                                QStringLiteral("ゲームファイルが見つかりません。\n%1")
                                    .arg(QDir::toNativeSeparators(info.absoluteFilePath())),
                                QStringLiteral("ピョコラ"), ui::MessageIcon::Error);
        return false;
    }
    ui::setWorkingFolder(info.absolutePath());
    return loadGameFile(info.absoluteFilePath());
}

void Form1::startRound() {
    services_.sound.prepare();
    Timer1.start();
    Timer2.start();
    Command3->setEnabled(false);
    Command4->setEnabled(false);
}

void Form1::moleTick() {
    const int r = std::clamp(int(services_.random.next() * 5), 0, 4);
    for (ui::ImageBox* hole : mogu)
        hole->setPicture(a);
    mogu[r]->setPicture(m);
    keysLocked_ = false;
}

bool Form1::showsMole(int hole) const {
    if (hole < 0 || hole >= int(mogu.size()))
        return false;
    // An empty hole is never a hit, even while m is the empty picture too.
    const ui::Picture& shown = mogu[hole]->picture();
    return !shown.isEmpty() && shown == m;
}

void Form1::holeClicked(int hole) {
    if (!showsMole(hole))
        return;
    ui::ImageBox* box = mogu[hole];
    p->setText(QString::fromStdString(
        mogu::numberToText(addPoints(mogu::lenientNumber(utf8(p->text())), mogu::lenientNumber(utf8(pnom))))));
    Module1::sPlay_wav(services_.sound, kHitSound);
    box->setPicture(a);
}

// Counts down to 0 from any start; a time that is no number, or already at or
// below 0, ends the round at once.
void Form1::countdownTick() {
    const std::optional<double> remaining = mogu::strictNumber(utf8(t->text()));
    if (remaining && std::isfinite(*remaining) && *remaining > 0) {
        const double next = std::max(*remaining - 1, 0.0);
        t->setText(QString::fromStdString(mogu::numberToText(next)));
        if (next > 0)
            return;
    }
    endRound();
}

void Form1::endRound() {
    // Both timers stop first: Qt's message box keeps timers running, and a
    // countdown tick under it would end the round a second time.
    Timer1.stop();
    Timer2.stop();
    services_.sound.stop();
    QString message = QStringLiteral("得点は") + p->text() + QStringLiteral("点でした。");
    if (const QString best = keepBestScore(bestScoreFolder, sIniPath, p->text()); !best.isEmpty())
        message += QLatin1Char('\n') + best;
    services_.messages.show(this, message, ui::caption(this), ui::MessageIcon::Information);
    for (ui::ImageBox* hole : mogu)
        hole->setPicture(a);
    t->setText(tnom);
    p->setText(QStringLiteral("0"));
    Command4->setEnabled(true);
    Command3->setEnabled(true);
}

void Form1::showAbout() {
    Form2 about(sakusya, http, this);
    ui::runModal(about);
}

void Form1::endProgram() {
    Timer1.stop();
    Timer2.stop();
    services_.end.endProgram();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && key >= Qt::Key_1 && key <= Qt::Key_5) {
        // Outside a round the keys do nothing, as a click on an empty board
        // scores nothing; a held key counts as one press.
        if (!Timer2.isActive() || event->isAutoRepeat() || keysLocked_)
            return;
        const int hole = key - Qt::Key_1;
        // A wrong key locks all five until the next mole, so pressing them in
        // turn scores no more than aiming.
        if (showsMole(hole))
            holeClicked(hole);
        else
            keysLocked_ = true;
        return;
    }
    ui::Window::keyPressEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

} // namespace launcher
