#pragma once
// How a game's entries dress the board, for both front ends: the colours a
// board has before a game sets them, and where a hole's entries put it.
#include "settings/colours.h"
#include "settings/keys.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace mogu {

enum class BoardPart {
    Window,      // wcolor
    Field,       // mcolor: the mole field behind the holes
    DisplayBack, // backcolor: behind the time and score
    DisplayInk,  // fontcolor: the time and score themselves
};

constexpr std::uint32_t defaultColour(BoardPart part) {
    switch (part) {
    case BoardPart::Window:
        return kDarkGreen;
    case BoardPart::Field:
        return kGreen;
    case BoardPart::DisplayBack:
        return kBlack;
    case BoardPart::DisplayInk:
        return kWhite;
    }
    return kBlack;
}

// The colour a game's code gives the part, or the part's own colour for a
// code that is none of the 14.
std::uint32_t boardColour(BoardPart part, std::string_view code);

// A hole's left or top in whole pixels of the field, fractions rounded; nothing
// when the entry is no coordinate (holeCoordinate) and the hole stays put.
std::optional<int> holePixel(std::string_view text);

} // namespace mogu
