#pragma once
// How a game's entries dress the board, for both front ends: the colours a
// board has before a game sets them, where a hole's entries put it, and how
// large a picture is drawn in its hole.
#include "settings/colours.h"
#include "settings/keys.h"

#include <array>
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

// The entry that colours each part.
struct ColourEntry {
    KnownKey key;
    BoardPart part;
};
inline constexpr std::array<ColourEntry, 4> kColourEntries{{
    {"wcolor", BoardPart::Window},
    {"mcolor", BoardPart::Field},
    {"backcolor", BoardPart::DisplayBack},
    {"fontcolor", BoardPart::DisplayInk},
}};

// The colour a game's code gives the part, or the part's own colour for a
// code that is none of the 14.
std::uint32_t boardColour(BoardPart part, std::string_view code);

// A hole's left or top in whole pixels of the field, by the strict rule,
// fractions rounded; nothing when the entry is no number or lies beyond what
// a window coordinate can hold, and then the hole stays where it was.
std::optional<int> holePixel(std::string_view text);

// The board's geometry in its own pixels: the field and the size of a hole.
inline constexpr int kFieldWidth = 185, kFieldHeight = 113;
inline constexpr int kHoleSize = 34;
// A picture's place in a hole: a square at the hole's top left.
inline constexpr int kPicturePlace = 32;

struct PictureSize {
    int width, height;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// How large a picture of `width` by `height` pixels is drawn in its place: as
// it is when it fits, else scaled down whole to the place, keeping its
// proportions (rounded, each side at least one pixel). Drawn from the place's
// top left either way.
constexpr PictureSize shownPictureSize(int width, int height) {
    if (width <= kPicturePlace && height <= kPicturePlace)
        return {width, height};
    const long long longer = width > height ? width : height;
    const auto scaled = [longer](long long side) {
        const long long shown = (side * kPicturePlace + longer / 2) / longer;
        return int(shown < 1 ? 1 : shown);
    };
    return {scaled(width), scaled(height)};
}

} // namespace mogu
