#pragma once
// What a key does on the board: keys 1 to 5 hit holes 1 to 5, Enter and
// Space close the score message. Only a fresh press counts: a key held down
// (the keyboard repeating it) is one press, so a held key hits once, and a
// held Enter or Space neither closes the message nor, once it is closed,
// presses START.
#include <string_view>

namespace mogu {

struct KeyPress {
    std::string_view key; // the character the key types, or its name: "1", " ", "Enter"
    bool repeat = false;  // the keyboard repeating a key held down
    bool modified = false; // with Ctrl, Alt or a system key: the key is the system's
    bool messageOpen = false; // the score message is shown
};

struct KeyAction {
    enum class Kind {
        NotTheGames, // the key does what it does elsewhere
        Swallowed,   // the game's key, doing nothing now
        Hole,        // a press of `hole` (Round::press)
        CloseMessage,
    } kind = Kind::NotTheGames;
    int hole = -1;
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

KeyAction keyAction(const KeyPress& press);

} // namespace mogu
