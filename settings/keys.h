#pragma once
// The 23 entries of a game settings file, in the order the maker writes them.
#include <array>
#include <string>
#include <string_view>

namespace mogu {

inline constexpr std::string_view kSection = "data";

struct KeySpec {
    std::string_view key;
    std::string_view makerDefault;
    std::string_view launcherDefault; // the value the launcher assumes when the key is missing
    bool readByLauncher;              // true for all 23, msp (the mole speed) included
    std::string_view page;            // the maker page that holds the field ("" for mogu)
    std::string_view field;           // the field's object name on that page
    std::string_view label;           // how the maker names the field to the author
};

extern const std::array<KeySpec, 23> kKeys;

// Where the five holes sit on the 185x113 mole field in the launcher's and the
// preview's design; the defaults of x1/y1 … x5/y5 say the same.
struct HolePlace {
    int x, y;
};
inline constexpr std::array<HolePlace, 5> kHolePlaces{{{16, 16}, {72, 16}, {128, 16}, {40, 64}, {96, 64}}};

// The table row of `key` (exact name), or nullptr.
const KeySpec* findKey(std::string_view key);

// The maker's output file for a program at `programFile`: its folder, then the
// program's file name without extension in lower case, then ".mogu".
std::string makerOutputPath(std::string_view programFile);

} // namespace mogu
