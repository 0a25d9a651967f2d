#pragma once
// The launcher's one window: the mole field, the time and score displays and
// the four buttons, plus the game state of the loaded settings file.
#include "settings/keys.h"
#include "settings/profile.h"
#include "ui/picture.h"
#include "ui/services.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>

namespace launcher {

class Form1 : public ui::Window {
    Q_OBJECT
public:
    explicit Form1(ui::Services services, QWidget* parent = nullptr);

    // The design's controls, reachable for tests and the other handlers.
    QWidget* pBox = nullptr;
    std::array<ui::ImageBox*, 5> mogu{};
    QLabel* t = nullptr;
    QLabel* p = nullptr;
    QPushButton* Command3 = nullptr; // 開く
    QPushButton* Command4 = nullptr; // START
    QPushButton* cmdber = nullptr;   // ﾊﾞｰｼﾞｮﾝ情報
    QPushButton* cmdend = nullptr;   // 終了
    QTimer Timer1;                   // the mole timer, at the game's msp (500 ms unless set)
    QTimer Timer2;                   // the countdown, 1000 ms

    // Game state: texts and pictures, never shown on the board.
    ui::Picture m;
    ui::Picture a;
    QString tnom = QStringLiteral("60");
    QString pnom = QStringLiteral("5");
    QString sakusya = QStringLiteral("?");
    QString http = QStringLiteral("なし");
    QString sIniPath;
    // Where each game's best score is kept (the user's data folder); "" keeps none.
    QString bestScoreFolder;

    // The open dialog's filter.
    static const QString kOpenFilter;
    // The wave file a hit plays, looked up when a game is loaded.
    static const QString kHitSound;
    // The longest round in seconds, a day: a longer time in a game file counts
    // as this, so every round ends and its count fits the time display.
    static constexpr double kLongestRound = 86400;

    // One entry of the settings file at sIniPath, or sDefault when it is missing.
    // During a load every entry comes from the one reading of the file that
    // the load began with.
    QString sGet_ini(const QString& sSection, const QString& sKey, const QString& sDefault) const;

    void openGame();    // 開く
    void startRound();  // START
    void showAbout();   // ﾊﾞｰｼﾞｮﾝ情報
    void endProgram();  // 終了

    // Dresses the board from the settings file at `path`; relative picture
    // names resolve in the working folder. False when the file is no game file,
    // in which case the program has been told to end.
    bool loadGameFile(const QString& path);
    // Opens a game named outside the open dialog (a file manager, the command
    // line) as though it had been chosen there: its folder becomes the working
    // folder first. A file that does not exist was never chosen: it gets a
    // message of its own and the board stays as it is.
    bool openGameFile(const QString& path);

    void moleTick();            // Timer1
    void countdownTick();       // Timer2
    void holeClicked(int hole); // mogu0 … mogu4

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keys 1 to 5 hit holes 1 to 5 during a round; a miss locks them until the next mole.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void load();
    QString readEntry(mogu::KnownKey key) const;
    bool showsMole(int hole) const;
    void endRound();

    ui::Services services_;
    std::optional<mogu::Profile> snapshot_; // the file being loaded
    bool keysLocked_ = false;
};

} // namespace launcher
