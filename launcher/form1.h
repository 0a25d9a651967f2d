#pragma once
// The launcher's one window: the mole field, the time and score displays and
// the four buttons. It dresses the board from a game file, shows what its
// round says and hands the round its clicks, keys and ticks.
#include "launcher/round.h"
#include "settings/keys.h"
#include "ui/board.h"
#include "ui/gamefile.h"
#include "ui/picture.h"
#include "ui/services.h"
#include "ui/widgets.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>

namespace launcher {

class Form1 : public ui::Window {
    Q_OBJECT
public:
    explicit Form1(ui::Services services, QWidget* parent = nullptr);

    // The board's controls go by these object names: pBox with mogu0
    // … mogu4, t and p (ui::Board), Command3 (開く), Command4 (START), cmdber
    // (ﾊﾞｰｼﾞｮﾝ情報) and cmdend (終了); its menu boardMenu with exportAction
    // and sizeMenu; the timers Timer1 (the mole, at the game's msp) and
    // Timer2 (the countdown, 1000 ms).

    // The round and the loaded game's values; the board shows what it says.
    Round round;
    // The game's pictures, never shown on the board themselves: m the mole, a the hole.
    const ui::Picture& m() const { return m_; }
    const ui::Picture& a() const { return a_; }
    QString sIniPath;
    // The loaded game's author and home page, as the about window shows them.
    const QString& sakusya() const { return sakusya_; }
    const QString& http() const { return http_; }
    void setSakusya(const QString& author) { sakusya_ = author; }
    void setHttp(const QString& homePage) { http_ = homePage; }
    // Where each game's best score is kept (the user's data folder); "" keeps none.
    QString bestScoreFolder;
    // Where the board's size is kept between runs (the user's data folder),
    // which gives the board the size kept there; "" keeps none.
    void setPreferencesFolder(const QString& folder);

    // The whole window drawn `scale` (1 to 3) times the layout, crisp; the
    // choice is kept.
    void setBoardScale(int scale);
    int boardScale() const { return board_.scale(); }

    // The open dialog's filter.
    static const QString kOpenFilter;
    // The wave file a hit plays, looked up when a game is loaded.
    static const QString kHitSound;

    // One entry of the settings file at sIniPath by a key of the table, or
    // its launcher default when it is missing. During a load every entry
    // comes from the one reading of the file that the load began with.
    QString sGet_ini(mogu::KnownKey sKey) const { return sGet_ini(*sKey); }
    QString sGet_ini(const mogu::KeySpec& sKey) const;

    // m becomes `picture`; the holes showing the former mole no longer do.
    void setMolePicture(const ui::Picture& picture);
    // a and each hole get a picture of their own from `picture`, sharing its
    // pixels, so no hole shares a's or m's identity.
    void setHolePicture(const ui::Picture& picture);

    void openGame();    // 開く
    void startRound();  // START
    void showAbout();   // ﾊﾞｰｼﾞｮﾝ情報
    void endProgram();  // 終了
    // The loaded game as one web page, named in a save dialog.
    void exportWebPage();

    // Dresses the board from the settings file at `path`; relative picture
    // names resolve in the working folder. False when the file is no game file,
    // in which case the program has been told to end.
    bool loadGameFile(const QString& path);
    // Opens a game named outside the open dialog (a file manager, the command
    // line) as though it had been chosen there: its folder becomes the working
    // folder first. A file that does not exist was never chosen: it gets a
    // message of its own and the board stays as it is.
    bool openGameFile(const QString& path);
    // Opens a game file exactly as one chosen in the open dialog: its folder
    // becomes the working folder, then it is loaded. Game files dropped on the
    // board open so, taken only while "開く" can be pressed.
    bool openChosenFile(const QString& path);

    void moleTick();            // the mole timer
    void countdownTick();       // the countdown
    void holeClicked(int hole); // mogu0 … mogu4

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys 1 to 5 hit holes 1 to 5 during a round; a miss locks them until
    // the next mole, and a key held down is one press (mogu::keyAction).
    void keyPressEvent(QKeyEvent* event) override;
    // A right click or the menu key on the board: the board's menu, its
    // export offered once a game is loaded and while no round runs.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildControls();
    // The whole window `scale` times the layout, kept nowhere.
    void showAtScale(int scale);
    // The buttons beside the field, as the layout lists them.
    std::array<QPushButton**, 4> buttonSlots() { return {&openButton_, &startButton_, &aboutButton_, &endButton_}; }
    void load();
    void showHole(int hole, Round::Shows shows);
    void playHitSound();
    void endRound();

    ui::Services services_;
    ui::Board board_;
    QPushButton* openButton_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* aboutButton_ = nullptr;
    QPushButton* endButton_ = nullptr;
    // The board's context menu: the loaded game shared as a web page, and the board's size.
    QMenu* boardMenu_ = nullptr;
    QAction* exportAction_ = nullptr;
    QActionGroup* sizeActions_ = nullptr;
    QTimer moleTimer_{this};
    QTimer countdownTimer_{this};
    QString preferencesFolder_;
    ui::Picture m_;
    ui::Picture a_;
    QString sakusya_ = QStringLiteral("?");
    QString http_ = QStringLiteral("なし");
    std::optional<ui::GameFile> game_; // the file being loaded
};

} // namespace launcher
