#pragma once
// What a game's entries make of the board and the round, decided here once
// for the launcher's load, the maker's preview and the web page (its export
// and its core): whether the file is a game, the board's colours and holes'
// places, the round's length and points per hit, and the mole interval.
#include "rules/board.h"
#include "rules/round.h"
#include "settings/keys.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mogu {

// One game's 23 entries, UTF-8, in the table's order, each as the launcher
// reads it from a game file (its launcher default where it is missing): a
// game file, the maker's fields and a page's data all give them so.
struct GameEntries {
    std::array<std::string, kKeys.size()> texts;

    std::string_view operator[](const KeySpec& key) const { return texts[keyIndex(key)]; }
    std::string& operator[](const KeySpec& key) { return texts[keyIndex(key)]; }
    std::string_view operator[](KnownKey key) const { return (*this)[*key]; }
    std::string& operator[](KnownKey key) { return (*this)[*key]; }
};

// Whether the value of `mogu` marks a game file: a number other than 0 by
// the strict rule.
bool isGameMarker(std::string_view text);
inline bool isGame(const GameEntries& entries) { return isGameMarker(entries["mogu"]); }

// What the board shows of a game: the four parts' colours (0x00BBGGRR, by
// BoardPart) and the holes' places in the field.
struct BoardLook {
    std::array<std::uint32_t, 4> colours;
    std::array<HolePlace, 5> places;

    std::uint32_t colour(BoardPart part) const { return colours[std::size_t(part)]; }
    friend bool operator==(const BoardLook&, const BoardLook&) = default;
};

// The board before any game: its own colours, the holes at the layout's places.
inline constexpr BoardLook kBoardBeforeAnyGame{
    .colours = {defaultColour(BoardPart::Window), defaultColour(BoardPart::Field),
                defaultColour(BoardPart::DisplayBack), defaultColour(BoardPart::DisplayInk)},
    .places = kHolePlaces,
};

// The board a game's entries make of a board that showed `before`: each part
// whose code is one of the 14 takes its colour, each hole's left and top move
// to where its entry is a coordinate (holePixel); anything else keeps what
// `before` showed, as the launcher keeps the former game's. The board of a
// first load, and of the page, is dressedBoard(kBoardBeforeAnyGame, ...).
BoardLook dressedBoard(const BoardLook& before, const GameEntries& entries);

// The mole timer's interval in milliseconds for the text of msp: a strict
// number from 100 to 5000, rounded to whole milliseconds. Anything else (no
// number, too fast to play, too slow to notice, or the empty text of a missing
// key) gives the usual 500 ms.
inline constexpr int kMoleIntervalDefault = 500;
inline constexpr int kMoleIntervalMin = 100;
inline constexpr int kMoleIntervalMax = 5000;
int moleInterval(std::string_view msp);
inline int moleInterval(const GameEntries& entries) { return moleInterval(entries["msp"]); }

// The round's length and points per hit from the game's time and point.
void setUpRound(Round& round, std::string_view time, std::string_view point);
inline void setUpRound(Round& round, const GameEntries& entries) {
    setUpRound(round, entries["time"], entries["point"]);
}

} // namespace mogu
