#include "launcher/form1.h"

#include "assets/builtin.h"
#include "launcher/bestscore.h"
#include "launcher/form2.h"
#include "launcher/module1.h"
#include "rules/board.h"
#include "rules/keypress.h"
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

// The buttons beside the field, at their places in the layout, in the order
// of Form1::buttonSlots().
struct BoardButton {
    const char* name;
    const char* caption;
    QRect place;
};
constexpr std::array<BoardButton, 4> kButtons{{
    {"Command3", "開く", {184, 24, 81, 25}},
    {"Command4", "START", {184, 56, 81, 25}},
    {"cmdber", "ﾊﾞｰｼﾞｮﾝ情報", {184, 88, 81, 25}},
    {"cmdend", "終了", {184, 120, 81, 25}},
}};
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

    QWidget* field = board_.field();
    field->setFocusPolicy(Qt::TabFocus);
    board_.time()->setText(ui::fromUtf8(round.remaining()));
    board_.score()->setText(ui::fromUtf8(round.score()));

    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const BoardButton& laid = kButtons[i];
        *buttonSlots()[i] = ui::makeButton(this, QString::fromLatin1(laid.name), ui::fromUtf8(laid.caption),
                                           laid.place.x(), laid.place.y(), laid.place.width(), laid.place.height());
    }
    startButton_->setEnabled(false);

    setTabOrder(endButton_, aboutButton_);
    setTabOrder(aboutButton_, openButton_);
    setTabOrder(openButton_, startButton_);
    setTabOrder(startButton_, field);
    endButton_->setFocus();

    moleTimer_.setObjectName(QStringLiteral("Timer1"));
    countdownTimer_.setObjectName(QStringLiteral("Timer2"));
    moleTimer_.setInterval(mogu::kMoleIntervalDefault);
    countdownTimer_.setInterval(1000);
    // Precise timers keep a 60-second round at 60 seconds.
    moleTimer_.setTimerType(Qt::PreciseTimer);
    countdownTimer_.setTimerType(Qt::PreciseTimer);

    connect(openButton_, &QPushButton::clicked, this, &Form1::openGame);
    connect(startButton_, &QPushButton::clicked, this, &Form1::startRound);
    connect(aboutButton_, &QPushButton::clicked, this, &Form1::showAbout);
    connect(endButton_, &QPushButton::clicked, this, &Form1::endProgram);
    connect(&moleTimer_, &QTimer::timeout, this, &Form1::moleTick);
    connect(&countdownTimer_, &QTimer::timeout, this, &Form1::countdownTick);
    for (int i = 0; i < ui::Board::kHoles; ++i)
        connect(board_.hole(i), &ui::ImageBox::clicked, this, [this, i] { holeClicked(i); });
    connect(&round, &Round::remainingChanged, board_.time(), &QLabel::setText);
    connect(&round, &Round::scoreChanged, board_.score(), &QLabel::setText);
    connect(&round, &Round::holeChanged, this, &Form1::showHole);

    boardMenu_ = new QMenu(this);
    boardMenu_->setObjectName(QStringLiteral("boardMenu"));
    exportAction_ = boardMenu_->addAction(QStringLiteral("Webページとして書き出す…"));
    exportAction_->setObjectName(QStringLiteral("exportAction"));
    exportAction_->setEnabled(false);
    connect(exportAction_, &QAction::triggered, this, &Form1::exportWebPage);
    QMenu* sizeMenu = boardMenu_->addMenu(QStringLiteral("大きさ"));
    sizeMenu->setObjectName(QStringLiteral("sizeMenu"));
    sizeActions_ = new QActionGroup(this);
    for (int scale = 1; scale <= 3; ++scale) {
        QAction* size = sizeMenu->addAction(QStringLiteral("%1×").arg(scale));
        size->setObjectName(QStringLiteral("sizeAction%1").arg(scale));
        size->setData(scale);
        size->setCheckable(true);
        size->setChecked(scale == 1);
        sizeActions_->addAction(size);
        connect(size, &QAction::triggered, this, [this, scale] { setBoardScale(scale); });
    }

    // A drop goes where "開く" goes, and is refused when it is disabled (during a round).
    const auto* drops = new ui::GameFileDrops(this, [this] { return openButton_->isEnabled(); });
    connect(drops, &ui::GameFileDrops::dropped, this, &Form1::openChosenFile);
}

void Form1::load() {
    ui::setWorkingFolder(ui::programFolder());
    services_.random.seedFromClock();
    setDefaultButton(openButton_);
}

QString Form1::sGet_ini(const mogu::KeySpec& sKey) const {
    if (game_)
        return game_->read(sKey);
    ui::OutsideFiles files;
    return web::openGame(sIniPath, files).read(sKey);
}

void Form1::setMolePicture(const ui::Picture& picture) {
    m_ = picture;
    // The round is told only whether the new picture is empty, because an empty picture never
    // counts as a mole.
    round.moleReplaced(m_.isEmpty());
}

void Form1::setHolePicture(const ui::Picture& picture) {
    a_ = picture.duplicate();
    for (int i = 0; i < ui::Board::kHoles; ++i)
        board_.hole(i)->setPicture(picture.duplicate());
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

    moleTimer_.setInterval(mogu::moleInterval(entries));

    startButton_->setEnabled(true);
    services_.sound.prepare();
    services_.sound.load(kHitSound, files);
    return true;
}

bool Form1::openGameFile(const QString& path) {
    // Checked before loading, because a missing file would have no marker in loadGameFile() and so
    // would end the program.
    if (!ui::fileStatus(path)) {
        services_.messages.show(
            this, ui::fromUtf8(messages::kGameNotFound).arg(ui::displayPath(ui::absolutePath(path))),
            QStringLiteral("ピョコラ"), ui::MessageIcon::Error);
        return false;
    }
    return openChosenFile(path);
}

bool Form1::openChosenFile(const QString& path) {
    // Made absolute before the working folder changes. Resolved afterwards, "games/a.mogu" would
    // count from games and become games/games/a.mogu.
    const QString file = ui::absolutePath(path);
    ui::setWorkingFolder(ui::folderOf(file));
    return loadGameFile(file);
}

void Form1::setPreferencesFolder(const QString& folder) {
    preferencesFolder_ = folder;
    if (const std::optional<int> kept = ui::Preferences(folder).number(kScalePreference))
        showAtScale(*kept);
}

void Form1::setBoardScale(int scale) {
    showAtScale(scale);
    ui::Preferences(preferencesFolder_).setNumber(kScalePreference, board_.scale());
}

void Form1::showAtScale(int scale) {
    board_.setScale(scale);
    scale = board_.scale();
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        QPushButton* button = *buttonSlots()[i];
        button->setGeometry(QRect(kButtons[i].place.topLeft() * scale, kButtons[i].place.size() * scale));
        // At the layout's size the buttons keep the programs' own font.
        button->setFont(scale == 1 ? QFont() : ui::designFont(kButtonPoints * scale));
    }
    setFixedSize(kClientArea * scale);
    for (QAction* size : sizeActions_->actions())
        size->setChecked(size->data().toInt() == scale);
}

void Form1::startRound() {
    services_.sound.prepare();
    moleTimer_.start();
    countdownTimer_.start();
    round.start();
    openButton_->setEnabled(false);
    startButton_->setEnabled(false);
}

// The random number picks the hole: 0.73 gives int(0.73 * 5) = int(3.65) = 3, the fourth hole.
void Form1::moleTick() { round.moleTick(services_.random.next()); }

void Form1::showHole(int hole, Round::Shows shows) {
    // Any other picture stays: one loaded for the hole alone, or a former mole.
    if (shows == Round::Shows::Hole)
        board_.hole(hole)->setPicture(a_);
    else if (shows == Round::Shows::Mole)
        board_.hole(hole)->setPicture(m_);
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
    moleTimer_.stop();
    countdownTimer_.stop();
    services_.sound.stop();
    const QString score = ui::fromUtf8(round.score());
    QString message = ui::fromUtf8(messages::scoreMessage(round.score()));
    if (const QString best = keepBestScore(bestScoreFolder, sIniPath, score); !best.isEmpty())
        message += QLatin1Char('\n') + best;
    services_.messages.show(this, message, ui::caption(this), ui::MessageIcon::Information);
    round.resetBoard();
    startButton_->setEnabled(true);
    openButton_->setEnabled(true);
}

void Form1::showAbout() {
    Form2 about(sakusya_, http_, this);
    ui::runModal(about);
}

void Form1::endProgram() {
    moleTimer_.stop();
    countdownTimer_.stop();
    round.abandon();
    services_.end.endProgram();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const std::string typed = enter ? std::string("Enter") : ui::toUtf8(event->text());
    const mogu::KeyAction action = mogu::keyAction({
        .key = typed,
        .repeat = event->isAutoRepeat(),
        .modified = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0,
    });
    switch (action.kind) {
    case mogu::KeyAction::Kind::Hole:
        if (round.press(action.hole))
            playHitSound();
        return;
    case mogu::KeyAction::Kind::Swallowed:
        return;
    default:
        ui::Window::keyPressEvent(event);
    }
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
    // START stands for both: enabled once a game is loaded and while no round runs.
    exportAction_->setEnabled(startButton_->isEnabled());
    boardMenu_->popup(event->globalPos());
    event->accept();
}

void Form1::exportWebPage() {
    if (!startButton_->isEnabled())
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
    // Accepting lets the window close; the rest is the same path as 終了, so a running round is
    // abandoned.
    event->accept();
    endProgram();
}

} // namespace launcher
