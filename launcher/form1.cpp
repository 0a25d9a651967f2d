#include "launcher/form1.h"

#include "assets/builtin.h"
#include "launcher/bestscore.h"
#include "launcher/form2.h"
#include "launcher/module1.h"
#include "rules/board.h"
#include "settings/colours.h"
#include "settings/keys.h"
#include "settings/messages.h"
#include "settings/textnum.h"
#include "ui/filedrop.h"
#include "ui/gamemedia.h"
#include "ui/outsidefiles.h"
#include "ui/platform.h"
#include "ui/preferences.h"
#include "ui/sound.h"
#include "web/pagereader.h"
#include "web/webpage.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QIcon>
#include <QPixmap>
#include <optional>

namespace launcher {

namespace {

namespace messages = mogu::messages;

// The buttons beside the field, at their places in the layout.
struct ButtonSpec {
    QPushButton* Form1::*button;
    const char* name;
    const char* caption;
    QRect place;
};
const ButtonSpec kButtons[] = {
    {&Form1::Command3, "Command3", "開く", {184, 24, 81, 25}},
    {&Form1::Command4, "Command4", "START", {184, 56, 81, 25}},
    {&Form1::cmdber, "cmdber", "ﾊﾞｰｼﾞｮﾝ情報", {184, 88, 81, 25}},
    {&Form1::cmdend, "cmdend", "終了", {184, 120, 81, 25}},
};
constexpr QSize kClientArea(269, 148);
// The design font of the buttons, the programs' own.
constexpr double kButtonPoints = 9;
constexpr std::string_view kScalePreference = "scale";

// Holds the game file's one reading for the reads of one load.
class Snapshot {
public:
    Snapshot(std::optional<ui::GameFile>& slot, ui::GameFile game) : slot_(slot) { slot_ = std::move(game); }
    ~Snapshot() { slot_.reset(); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    std::optional<ui::GameFile>& slot_;
};
} // namespace

const QString Form1::kOpenFilter =
    QStringLiteral("moguファイル(*.mogu)|*.mogu|旧ポコリンファイル(*.ini)|*.ini|Webページ(*.html)|*.html;*.htm|");
const QString Form1::kHitSound = QString::fromUtf8(ui::kHitSoundFile);

Form1::Form1(ui::Services services, QWidget* parent)
    : ui::Window(parent), services_(services), board_(this, ui::Board::Parts::FieldAndDisplays) {
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    load();
}

void Form1::buildControls() {
    ui::setupWindow(this, {QStringLiteral("ピョコラ"), 276, 198, 269, 148});
    setWindowIcon(QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Mole))));

    pBox = board_.field();
    pBox->setFocusPolicy(Qt::TabFocus);
    for (int i = 0; i < ui::Board::kHoles; ++i)
        mogu[std::size_t(i)] = board_.hole(i);
    t = board_.time();
    p = board_.score();
    t->setText(ui::fromUtf8(round.remaining()));
    p->setText(ui::fromUtf8(round.score()));

    for (const ButtonSpec& spec : kButtons) {
        this->*spec.button = ui::makeButton(this, QString::fromLatin1(spec.name), ui::fromUtf8(spec.caption),
                                            spec.place.x(), spec.place.y(), spec.place.width(),
                                            spec.place.height());
    }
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
    connect(&round, &Round::remainingChanged, t, &QLabel::setText);
    connect(&round, &Round::scoreChanged, p, &QLabel::setText);
    connect(&round, &Round::holeChanged, this, &Form1::showHole);

    boardMenu = new QMenu(this);
    boardMenu->setObjectName(QStringLiteral("boardMenu"));
    exportAction = boardMenu->addAction(QStringLiteral("Webページとして書き出す…"));
    exportAction->setObjectName(QStringLiteral("exportAction"));
    exportAction->setEnabled(false);
    connect(exportAction, &QAction::triggered, this, &Form1::exportWebPage);
    sizeMenu = boardMenu->addMenu(QStringLiteral("大きさ"));
    sizeMenu->setObjectName(QStringLiteral("sizeMenu"));
    sizeActions = new QActionGroup(this);
    for (int scale = 1; scale <= 3; ++scale) {
        QAction* size = sizeMenu->addAction(QStringLiteral("%1×").arg(scale));
        size->setObjectName(QStringLiteral("sizeAction%1").arg(scale));
        size->setCheckable(true);
        size->setChecked(scale == 1);
        sizeActions->addAction(size);
        connect(size, &QAction::triggered, this, [this, scale] { setBoardScale(scale); });
    }

    // A drop goes where "開く" goes, and is refused when it is disabled (during a round).
    const auto* drops = new ui::GameFileDrops(this, [this] { return Command3->isEnabled(); });
    connect(drops, &ui::GameFileDrops::dropped, this, &Form1::openChosenFile);
}

void Form1::load() {
    ui::setWorkingFolder(ui::programFolder());
    services_.random.seedFromClock();
    setDefaultButton(Command3);
}

QString Form1::sGet_ini(const mogu::KeySpec& sKey) const {
    if (game_)
        return game_->read(sKey);
    return ui::GameFile::open(sIniPath).read(sKey);
}

void Form1::setMolePicture(const ui::Picture& picture) {
    m_ = picture;
    round.moleReplaced(m_.isEmpty());
}

void Form1::setHolePicture(const ui::Picture& picture) {
    a_ = picture.duplicate();
    for (ui::ImageBox* hole : mogu)
        hole->setPicture(picture.duplicate());
    round.holesReplaced();
}

void Form1::openGame() {
    // It opens where the last game was opened, else among the user's games.
    const std::optional<ui::ChosenFile> chosen = ui::showOpenDialog(
        services_, this, kOpenFilter, {.lastFileName = sIniPath, .folder = ui::userGamesStartFolder()});
    if (chosen)
        loadGameFile(chosen->path);
}

// Every step after the validity check stands alone: one that fails leaves what
// it would have set as it was, and the next step runs.
bool Form1::loadGameFile(const QString& path) {
    sIniPath = path;
    // The pictures and the hit sound pass one door, so this load lists each
    // folder they are looked up in at most once; a page gives them itself.
    ui::OutsideFiles files;
    const Snapshot snapshot(game_, web::openGame(path, files));

    // The mogu marker, read with the default "0", must be a number other than 0;
    // a file that could not be read has no marker.
    if (!game_->isGame()) {
        services_.messages.show(this, ui::fromUtf8(messages::kNotAGame), QStringLiteral("ピョコラ"),
                                ui::MessageIcon::Error);
        endProgram();
        return false;
    }

    const ui::GamePictures pictures = ui::loadGamePictures(*game_, files);
    if (pictures.mole)
        setMolePicture(*pictures.mole);
    // One decode for a and the five holes.
    if (pictures.hole)
        setHolePicture(*pictures.hole);

    // The colours and the holes' places; what a bad entry would set keeps the former game's.
    const mogu::GameEntries entries = game_->entries();
    board_.dress(entries);

    mogu::setUpRound(round, entries);
    ui::setCaption(this, sGet_ini("title"));
    http_ = sGet_ini("hp");
    sakusya_ = sGet_ini("sakusya");

    Timer1.setInterval(mogu::moleInterval(entries));

    Command4->setEnabled(true);
    services_.sound.prepare();
    services_.sound.load(kHitSound, files);
    return true;
}

bool Form1::openGameFile(const QString& path) {
    if (!ui::fileStatus(path)) {
        services_.messages.show(
            this, ui::fromUtf8(messages::kGameNotFound).arg(ui::displayPath(ui::absolutePath(path))),
            QStringLiteral("ピョコラ"), ui::MessageIcon::Error);
        return false;
    }
    return openChosenFile(path);
}

bool Form1::openChosenFile(const QString& path) {
    const QString file = ui::absolutePath(path);
    ui::setWorkingFolder(ui::folderOf(file));
    return loadGameFile(file);
}

void Form1::setPreferencesFolder(const QString& folder) {
    preferencesFolder_ = folder;
    if (const std::optional<int> kept = ui::Preferences(folder).number(kScalePreference))
        setBoardScale(*kept);
}

void Form1::setBoardScale(int scale) {
    board_.setScale(scale);
    scale = board_.scale();
    for (const ButtonSpec& spec : kButtons) {
        QPushButton* button = this->*spec.button;
        button->setGeometry(QRect(spec.place.topLeft() * scale, spec.place.size() * scale));
        // At the layout's size the buttons keep the programs' own font.
        button->setFont(scale == 1 ? QFont() : ui::designFont(kButtonPoints * scale));
    }
    setFixedSize(kClientArea * scale);
    for (QAction* size : sizeActions->actions())
        size->setChecked(size->objectName().endsWith(QString::number(scale)));
    if (ui::Preferences(preferencesFolder_).number(kScalePreference) != scale)
        ui::Preferences(preferencesFolder_).setNumber(kScalePreference, scale);
}

void Form1::startRound() {
    services_.sound.prepare();
    Timer1.start();
    Timer2.start();
    round.start();
    Command3->setEnabled(false);
    Command4->setEnabled(false);
}

void Form1::moleTick() { round.moleTick(services_.random.next()); }

void Form1::showHole(int hole, Round::Shows shows) {
    // Any other picture stays: one loaded for the hole alone, or a former mole.
    if (shows == Round::Shows::Hole)
        mogu[std::size_t(hole)]->setPicture(a_);
    else if (shows == Round::Shows::Mole)
        mogu[std::size_t(hole)]->setPicture(m_);
}

void Form1::holeClicked(int hole) {
    if (round.hit(hole))
        playHitSound();
}

void Form1::playHitSound() { Module1::sPlay_wav(services_.sound, kHitSound); }

void Form1::countdownTick() {
    if (round.countdownTick())
        endRound();
}

void Form1::endRound() {
    // Both timers stop first: Qt's message box keeps timers running, and a
    // countdown tick under it would end the round a second time.
    Timer1.stop();
    Timer2.stop();
    services_.sound.stop();
    const QString score = ui::fromUtf8(round.score());
    QString message = ui::fromUtf8(messages::scoreMessage(round.score()));
    if (const QString best = keepBestScore(bestScoreFolder, sIniPath, score); !best.isEmpty())
        message += QLatin1Char('\n') + best;
    services_.messages.show(this, message, ui::caption(this), ui::MessageIcon::Information);
    round.resetBoard();
    Command4->setEnabled(true);
    Command3->setEnabled(true);
}

void Form1::showAbout() {
    Form2 about(sakusya_, http_, this);
    ui::runModal(about);
}

void Form1::endProgram() {
    Timer1.stop();
    Timer2.stop();
    round.abandon();
    services_.end.endProgram();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && key >= Qt::Key_1 && key <= Qt::Key_5) {
        // A held key counts as one press.
        if (!event->isAutoRepeat() && round.press(key - Qt::Key_1))
            playHitSound();
        return;
    }
    ui::Window::keyPressEvent(event);
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
    // START stands for both: enabled once a game is loaded and while no round runs.
    exportAction->setEnabled(Command4->isEnabled());
    boardMenu->popup(event->globalPos());
    event->accept();
}

void Form1::exportWebPage() {
    if (!Command4->isEnabled())
        return;
    const QString caption = ui::caption(this);
    const std::optional<QString> page =
        ui::showSaveDialog(services_, this, QStringLiteral("Webページとして書き出す"),
                           {QStringLiteral("Webページ (*.html)")}, web::defaultPagePath(sIniPath));
    if (!page)
        return;
    const web::ExportResult result = web::exportPage(sIniPath, *page, ui::programFolder());
    if (result.written) {
        services_.messages.show(this, web::exportedMessage(result, *page), caption, ui::MessageIcon::Information);
    } else if (result.isGame) {
        services_.messages.show(this, result.message, caption, ui::MessageIcon::Error);
    } else {
        services_.messages.show(this,
                                ui::fromUtf8(messages::kPageNotExported).arg(ui::displayPath(sIniPath), result.message),
                                caption, ui::MessageIcon::Error);
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

} // namespace launcher
