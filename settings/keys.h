#pragma once
// The 23 entries of a game settings file, in the order the maker writes them,
// each declared once with everything both programs need to know about it,
// and the rules by which the launcher reads them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mogu {

inline constexpr std::string_view kSection = "data";

// The programs' version, as their welcome and about windows show it.
inline constexpr std::string_view kVersionText = "Ver" MOGU_VERSION;

enum class ReadAs {
    Text,           // used as it stands (picture names, texts, the round length shown on the board)
    ColourCode,     // colourFromCode (settings/colours.h)
    HoleCoordinate, // holeCoordinate
    GameMarker,     // isGameMarker
    LenientNumber,  // lenientNumber (settings/textnum.h)
    MoleInterval,   // moleInterval (settings/textnum.h)
};

struct KeySpec {
    std::string_view key;
    std::string_view makerDefault;
    std::string_view launcherDefault; // the value the launcher assumes when the key is missing
    ReadAs readAs;
    std::string_view page;  // the maker page that holds the field ("" for mogu, a constant)
    std::string_view field; // the field's object name on that page
    std::string_view label; // how the maker names the field to the author
};

extern const std::array<KeySpec, 23> kKeys;

// The table row of `key` (exact name), or nullptr.
const KeySpec* findKey(std::string_view key);

// The table row of the field `field` on the maker page `page`, or nullptr.
const KeySpec* findField(std::string_view page, std::string_view field);

// Where the five holes sit on the 185x113 mole field in the launcher's and the
// preview's design; the defaults of x1/y1 … x5/y5 say the same.
struct HolePlace {
    int x, y;
};
inline constexpr std::array<HolePlace, 5> kHolePlaces{{{16, 16}, {72, 16}, {128, 16}, {40, 64}, {96, 64}}};

// Whether the value of `mogu` marks a game file: a number other than 0 by the strict rule.
bool isGameMarker(std::string_view text);

// A hole's left or top by the strict rule; nothing when the text is no number
// or lies beyond what a window coordinate can hold, and then the hole stays
// where it was.
std::optional<double> holeCoordinate(std::string_view text);

// The maker's output file for a program at `programFile`: its folder, then the
// program's file name without extension in lower case, then ".mogu".
std::string makerOutputPath(std::string_view programFile);

} // namespace mogu
