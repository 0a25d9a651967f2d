// What a key does on the board: 1 to 5 press a hole, Enter and Space close
// the score message, and a key held down does nothing more than its first
// press did, so a held Enter on the message starts no round.
#include "rules/keypress.h"

#include <QTest>

using Kind = mogu::KeyAction::Kind;

// Runs single key events, each a key name with three flags, through one function and checks the
// kind of action and the hole it returns. The table slot lists the events and the other slot
// replays them row by row, with nothing carried over, so a held key is known by its repeat flag
// alone.
class TestKeyPress : public QObject {
    Q_OBJECT

private slots:
    void keys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("messageOpen");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("hole");
        // Keeps the column order in one place; hole stays -1 unless a row names one, as the Hole
        // rows do.
        const auto row = [](const char* name, const char* key, bool repeat, bool modified, bool open, Kind kind,
                            int hole = -1) {
            QTest::newRow(name) << QString::fromUtf8(key) << repeat << modified << open << int(kind) << hole;
        };
        // Keys count from 1 and holes from 0, so key 1 presses hole 0.
        row("1", "1", false, false, false, Kind::Hole, 0);
        row("5", "5", false, false, false, Kind::Hole, 4);
        row("1 held", "1", true, false, false, Kind::Swallowed);
        row("1 with Ctrl", "1", false, true, false, Kind::NotTheGames);
        row("1 on the message", "1", false, false, true, Kind::NotTheGames);
        row("0", "0", false, false, false, Kind::NotTheGames);
        row("6", "6", false, false, false, Kind::NotTheGames);
        // The whole key text has to match; a test of the first character alone would press hole 0.
        row("11", "11", false, false, false, Kind::NotTheGames);
        row("full-width 1", "１", false, false, false, Kind::NotTheGames);
        row("Enter on the message", "Enter", false, false, true, Kind::CloseMessage);
        row("Space on the message", " ", false, false, true, Kind::CloseMessage);
        row("Enter held on the message", "Enter", true, false, true, Kind::Swallowed);
        // For Enter the repeat flag outweighs messageOpen: held, it is swallowed with or without
        // the message, while the fresh press in the next row is not.
        row("Enter held on START", "Enter", true, false, false, Kind::Swallowed);
        row("Enter on START", "Enter", false, false, false, Kind::NotTheGames);
        row("Escape on the message", "Escape", false, false, true, Kind::NotTheGames);
        row("empty", "", false, false, false, Kind::NotTheGames);
    }
    void keys() {
        QFETCH(QString, key);
        QFETCH(bool, repeat);
        QFETCH(bool, modified);
        QFETCH(bool, messageOpen);
        const std::string text = key.toStdString();
        const mogu::KeyAction action =
            mogu::keyAction({.key = text, .repeat = repeat, .modified = modified, .messageOpen = messageOpen});
        QTEST(int(action.kind), "kind");
        // Compared for every row, so an action that presses no hole must still carry -1.
        QTEST(action.hole, "hole");
    }
};

QTEST_GUILESS_MAIN(TestKeyPress)
#include "tst_keypress.moc"
