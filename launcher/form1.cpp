/*
 * Builds the board window and steers it. Clicks, keys and timer ticks go to the round, which
 * decides what they mean and answers through signals that repaint the holes and displays. A load
 * reads the game file once, turns away a file without the marker, then sets pictures, colours,
 * places and the mole timer and enables START. A round disables both 開く and START until its score
 * message has closed, so the state of these two buttons also decides whether drops and the page
 * export may act.
 */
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
#include "ui/sound.h"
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

QLabel* makeDisplay(QWidget* parent, const QString& name, const QString& text, int x, int width, const QColor& ink) {
    QLabel* label = ui::makeLabel(parent, name, text, x, 112, width, 31);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setFont(ui::designFont(20.25, true));
    ui::setBackColour(label, ui::colourFromValue(mogu::defaultColour(mogu::BoardPart::DisplayBack)));
    ui::setTextColour(label, ink);
    return label;
}

// A code that does not convert gives nothing instead of a fallback colour, so the loader can keep
// the colour already on the board.
std::optional<QColor> colourFromCode(const QString& code) {
    const std::optional<std::uint32_t> value = ui::colourFromCode(code);
    if (!value)
        return std::nullopt;
    return ui::colourFromValue(*value);
}

// Holds the game file's one reading for the reads of one load.
class Snapshot {
public:
    // Fills the slot for as long as this object lives. The destructor empties it on every way out
    // of the load, the early return included, so a later read cannot use an outdated reading.
    Snapshot(std::optional<ui::GameFile>& slot, const QString& path) : slot_(slot) { slot_ = ui::GameFile::open(path); }
    ~Snapshot() { slot_.reset(); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

private:
    std::optional<ui::GameFile>& slot_;
};
} // namespace

// Labels and patterns alternate, separated by "|": two pairs here, the .mogu files first.
const QString Form1::kOpenFilter = QStringLiteral("moguファイル(*.mogu)|*.mogu|旧ポコリンファイル(*.ini)|*.ini|");
const QString Form1::kHitSound = QString::fromUtf8(ui::kHitSoundFile);

Form1::Form1(ui::Services services, QWidget* parent) : ui::Window(parent), services_(services) {
    setObjectName(QStringLiteral("Form1"));
    // The controls must exist before load(), which makes Command3 the default button.
    buildControls();
    load();
}

void Form1::buildControls() {
    ui::setupWindow(this, {QStringLiteral("ピョコラ"), 276, 198, 269, 148});
    setWindowIcon(QIcon(QPixmap::fromImage(mogu::assets::image(mogu::assets::Builtin::Mole))));
    ui::setBackColour(this, ui::colourFromValue(mogu::defaultColour(mogu::BoardPart::Window)));

    pBox = new QWidget(this);
    pBox->setObjectName(QStringLiteral("pBox"));
    pBox->setGeometry(0, 0, 185, 113);
    pBox->setFocusPolicy(Qt::TabFocus);
    ui::setBackColour(pBox, ui::colourFromValue(mogu::defaultColour(mogu::BoardPart::Field)));
    for (int i = 0; i < 5; ++i) {
        auto* hole = new ui::ImageBox(pBox);
        hole->setObjectName(QStringLiteral("mogu%1").arg(i));
        hole->setGeometry(mogu::kHolePlaces[i].x, mogu::kHolePlaces[i].y, 34, 34);
        mogu[i] = hole;
    }

    // The round is a member, so it already exists here and gives the starting text; later changes
    // arrive through the signals connected below.
    t = makeDisplay(this, QStringLiteral("t"), round.remaining(), 0, 91,
                    ui::colourFromValue(mogu::defaultColour(mogu::BoardPart::DisplayInk)));
    // p overlaps t's right edge by three pixels; t's digits end before it.
    t->setContentsMargins(0, 0, 91 - 88, 0);
    // The score is drawn in the desktop's title-bar text colour.
    p = makeDisplay(this, QStringLiteral("p"), round.score(), 88, 97, palette().color(QPalette::HighlightedText));

    Command3 = ui::makeButton(this, QStringLiteral("Command3"), QStringLiteral("開く"), 184, 24, 81, 25);
    Command4 = ui::makeButton(this, QStringLiteral("Command4"), QStringLiteral("START"), 184, 56, 81, 25);
    cmdber = ui::makeButton(this, QStringLiteral("cmdber"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 184, 88, 81, 25);
    cmdend = ui::makeButton(this, QStringLiteral("cmdend"), QStringLiteral("終了"), 184, 120, 81, 25);
    // No game is loaded yet. loadGameFile() enables START once a file has passed its check.
    Command4->setEnabled(false);

    // Qt would otherwise follow the order of creation, which begins at pBox; this chain begins at
    // cmdend and ends at pBox.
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
    // The index is captured by value, so each hole keeps reporting its own number, 0 to 4.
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

    // A drop goes where "開く" goes, and is refused when it is disabled (during a round).
    const auto* drops = new ui::GameFileDrops(this, [this] { return Command3->isEnabled(); });
    connect(drops, &ui::GameFileDrops::dropped, this, &Form1::openChosenFile);
}

void Form1::load() {
    // Relative names count from the program's folder until a game is opened.
    ui::setWorkingFolder(ui::programFolder());
    services_.random.seedFromClock();
    setDefaultButton(Command3);
}

QString Form1::sGet_ini(mogu::KnownKey sKey) const {
    // The slot is filled only during a load. At other times the file is opened again for this one
    // entry.
    if (game_)
        return game_->read(sKey);
    return ui::GameFile::open(sIniPath).read(sKey);
}

void Form1::setMolePicture(const ui::Picture& picture) {
    m_ = picture;
    // The round is told only whether the new picture is empty, because an empty picture never
    // counts as a mole.
    round.moleReplaced(m_.isEmpty());
}

void Form1::setHolePicture(const ui::Picture& picture) {
    a_ = picture.duplicate();
    for (ui::ImageBox* hole : mogu)
        hole->setPicture(picture.duplicate());
    // Told last, when every hole already has its new picture.
    round.holesReplaced();
}

void Form1::openGame() {
    const std::optional<QString> chosen = ui::showOpenDialog(services_, this, kOpenFilter, sIniPath);
    if (chosen)
        loadGameFile(*chosen);
}

// Every step after the validity check stands alone: one that fails leaves what
// it would have set as it was, and the next step runs.
bool Form1::loadGameFile(const QString& path) {
    // Later reads, the best score's key and the page export all go by this path.
    sIniPath = path;
    const Snapshot snapshot(game_, path);

    // The mogu marker, read with the default "0", must be a number other than 0;
    // a file that could not be read has no marker.
    if (!game_->isGame()) {
        // The message is shown before the program is told to end. The return is still needed: it
        // keeps the steps below from dressing the board if control comes back here.
        services_.messages.show(this, ui::fromUtf8(messages::kNotAGame), QStringLiteral("ピョコラ"),
                                ui::MessageIcon::Error);
        endProgram();
        return false;
    }

    // The pictures and the hit sound pass one door, so this load lists each
    // folder they are looked up in at most once.
    ui::OutsideFiles files;
    const ui::GamePictures pictures = ui::loadGamePictures(*game_, files);
    // Mole and hole are separate: a picture that was not obtained leaves the one from the previous
    // load in use.
    if (pictures.mole)
        setMolePicture(*pictures.mole);
    // One decode for a and the five holes.
    if (pictures.hole)
        setHolePicture(*pictures.hole);

    if (std::optional<QColor> colour = colourFromCode(sGet_ini("wcolor")))
        ui::setBackColour(this, *colour);
    if (std::optional<QColor> colour = colourFromCode(sGet_ini("mcolor")))
        ui::setBackColour(pBox, *colour);
    for (QLabel* display : {t, p}) {
        if (std::optional<QColor> colour = colourFromCode(sGet_ini("backcolor")))
            ui::setBackColour(display, *colour);
    }
    for (QLabel* display : {t, p}) {
        if (std::optional<QColor> colour = colourFromCode(sGet_ini("fontcolor")))
            ui::setTextColour(display, *colour);
    }

    // The round takes its values as the texts read, while colours, places and the timer's interval
    // are converted on this side.
    round.setRoundLength(sGet_ini("time"));
    round.setPnom(sGet_ini("point"));
    ui::setCaption(this, sGet_ini("title"));
    round.setHttp(sGet_ini("hp"));
    round.setSakusya(sGet_ini("sakusya"));

    for (std::size_t i = 0; i < mogu.size(); ++i) {
        ui::ImageBox* hole = mogu[i];
        // Each axis stands alone. With no usable left and a top that converts to 40, the hole
        // keeps its x and moves to y 40 within pBox.
        if (const std::optional<int> left = ui::holePixel(sGet_ini(mogu::kHoleKeys[i].x)))
            hole->move(*left, hole->y());
        if (const std::optional<int> top = ui::holePixel(sGet_ini(mogu::kHoleKeys[i].y)))
            hole->move(hole->x(), *top);
    }

    Timer1.setInterval(ui::moleInterval(sGet_ini("msp")));

    // From here a round can start and the export is offered, since both go by this button.
    Command4->setEnabled(true);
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

void Form1::startRound() {
    services_.sound.prepare();
    // Ticks are delivered by the event loop, so round.start() has run before the first one. The
    // countdown's first tick comes a full 1000 ms after the start.
    Timer1.start();
    Timer2.start();
    round.start();
    Command3->setEnabled(false);
    Command4->setEnabled(false);
}

// The random number picks the hole: 0.73 gives int(0.73 * 5) = int(3.65) = 3, the fourth hole.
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
    // The score is read here and again for the best score, both before resetBoard() puts it back
    // to 0.
    QString message = ui::fromUtf8(messages::scoreMessage(ui::toUtf8(round.score())));
    // An empty answer, as when bestScoreFolder is empty, leaves the message at one line.
    if (const QString best = keepBestScore(bestScoreFolder, sIniPath, round.score()); !best.isEmpty())
        message += QLatin1Char('\n') + best;
    services_.messages.show(this, message, ui::caption(this), ui::MessageIcon::Information);
    // Reset only after the message, so the final score stays on the display while it is being
    // read.
    round.resetBoard();
    // The buttons come back last, so no round can start and no drop is taken while the message is
    // up.
    Command4->setEnabled(true);
    Command3->setEnabled(true);
}

void Form1::showAbout() {
    // The window lives on the stack and is gone when this returns, before its parent could delete
    // it, so runModal() has to finish first.
    Form2 about(round.sakusya(), round.http(), this);
    ui::runModal(about);
}

// Reached from 終了, from a rejected file and from closing the window, so it may run with no round
// going; stopping an idle timer does no harm.
void Form1::endProgram() {
    Timer1.stop();
    Timer2.stop();
    round.abandon();
    services_.end.endProgram();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad flag is masked out so that keypad digits count too. With Shift, Ctrl or Alt held,
    // the key goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Qt's digit codes are consecutive, so Key_4 - Key_1 gives 3, the fourth hole. These keys end
    // here even when no round runs.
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
    // The menu opens without blocking, so the state is asked again here instead of relying on what
    // it was when the menu appeared.
    if (!Command4->isEnabled())
        return;
    const QString caption = ui::caption(this);
    const std::optional<QString> page =
        ui::showSaveDialog(services_, this, QStringLiteral("Webページとして書き出す"),
                           {QStringLiteral("Webページ (*.html)")}, web::defaultPagePath(sIniPath));
    if (!page)
        return;
    // Three outcomes follow: the page was written; the game was accepted but the page failed,
    // where the message stands alone; or the file is no game, where its path is named with the
    // reason.
    const web::ExportResult result = web::exportPage(sIniPath, *page, ui::programFolder());
    if (result.written) {
        services_.messages.show(this, ui::fromUtf8(messages::kPageExported).arg(ui::displayPath(*page)), caption,
                                ui::MessageIcon::Information);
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
