#pragma once
// The 23 entries of a game settings file, in the order the maker writes them,
// each declared once with everything both programs need to know about it,
// and the rules by which the launcher reads them.
#include "settings/version.h"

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
    std::string_view page = {};  // the maker page that holds the field ("" for mogu, a constant)
    std::string_view field = {}; // the field's object name on that page
    std::string_view label = {}; // how the maker names the field to the author
};

// In write order; mogu is no field, the maker writes it as a constant.
inline constexpr std::array<KeySpec, 23> kKeys = {{
    {.key = "mname", .makerDefault = "mogu.ico", .launcherDefault = "", .readAs = ReadAs::Text,
     .page = "Form2", .field = "fname", .label = "もぐらの画像のファイル名"},
    {.key = "aname", .makerDefault = "kihon.ico", .launcherDefault = "", .readAs = ReadAs::Text,
     .page = "Form3", .field = "fname", .label = "穴の画像のファイル名"},
    {.key = "wcolor", .makerDefault = "&H00008000&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form4", .field = "c1", .label = "ウインドウの背景色"},
    {.key = "mcolor", .makerDefault = "&H0000FF00&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form4", .field = "c2", .label = "もぐら表示場所の背景色"},
    {.key = "fontcolor", .makerDefault = "&H00FFFFFF&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form5", .field = "c1", .label = "文字色"},
    {.key = "backcolor", .makerDefault = "&H00000000&", .launcherDefault = "", .readAs = ReadAs::ColourCode,
     .page = "Form5", .field = "c2", .label = "文字の背景色"},
    {.key = "point", .makerDefault = "5", .launcherDefault = "5", .readAs = ReadAs::LenientNumber,
     .page = "Form6", .field = "p", .label = "たたいた時の得点"},
    {.key = "time", .makerDefault = "60", .launcherDefault = "60", .readAs = ReadAs::Text,
     .page = "Form6", .field = "t", .label = "残り時間"},
    {.key = "title", .makerDefault = "もぐらたたき", .launcherDefault = "もぐらたたき", .readAs = ReadAs::Text,
     .page = "Form7", .field = "title", .label = "タイトル"},
    {.key = "hp", .makerDefault = "なし", .launcherDefault = "なし", .readAs = ReadAs::Text,
     .page = "Form7", .field = "hp", .label = "HP"},
    {.key = "sakusya", .makerDefault = "ZUKU", .launcherDefault = "ZUKU", .readAs = ReadAs::Text,
     .page = "Form7", .field = "sakusya", .label = "作者"},
    {.key = "mogu", .makerDefault = "1", .launcherDefault = "0", .readAs = ReadAs::GameMarker},
    {.key = "msp", .makerDefault = "500", .launcherDefault = "500", .readAs = ReadAs::MoleInterval,
     .page = "Form11", .field = "speed", .label = "もぐらの出入りする速さ"},
    {.key = "x1", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "x1", .label = "No1のX"},
    {.key = "y1", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "y1", .label = "No1のY"},
    {.key = "x2", .makerDefault = "72", .launcherDefault = "72", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "x2", .label = "No2のX"},
    {.key = "y2", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "y2", .label = "No2のY"},
    {.key = "x3", .makerDefault = "128", .launcherDefault = "128", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "x3", .label = "No3のX"},
    {.key = "y3", .makerDefault = "16", .launcherDefault = "16", .readAs = ReadAs::HoleCoordinate,
     .page = "Form12", .field = "y3", .label = "No3のY"},
    {.key = "x4", .makerDefault = "40", .launcherDefault = "40", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "x4", .label = "No4のX"},
    {.key = "y4", .makerDefault = "64", .launcherDefault = "64", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "y4", .label = "No4のY"},
    {.key = "x5", .makerDefault = "96", .launcherDefault = "96", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "x5", .label = "No5のX"},
    {.key = "y5", .makerDefault = "64", .launcherDefault = "64", .readAs = ReadAs::HoleCoordinate,
     .page = "Form13", .field = "y5", .label = "No5のY"},
}};

// The table row of `key` (exact name), or nullptr.
const KeySpec* findKey(std::string_view key);

// The table row of the field `field` on the maker page `page`, or nullptr.
const KeySpec* findField(std::string_view page, std::string_view field);

// A key named in code, found in the table when the program is compiled: a
// literal that names no key does not compile.
class KnownKey {
public:
    consteval KnownKey(const char* key) : index_(indexOf(key)) {}
    constexpr const KeySpec& operator*() const { return kKeys[index_]; }
    constexpr const KeySpec* operator->() const { return &kKeys[index_]; }

private:
    // A position rather than an address: GCC's sanitizer builds cannot tell
    // at compile time that a table row's address is not null.
    static consteval std::size_t indexOf(std::string_view key) {
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            if (kKeys[i].key == key)
                return i;
        }
        throw "no such key in the settings table";
    }

    std::size_t index_;
};

// Where the five holes sit on the 185x113 mole field in the launcher's and the
// preview's design; the defaults of x1/y1 … x5/y5 say the same.
struct HolePlace {
    int x, y;
};
inline constexpr std::array<HolePlace, 5> kHolePlaces{{{16, 16}, {72, 16}, {128, 16}, {40, 64}, {96, 64}}};

// The entries of each hole's left and top, hole 1 first.
struct HoleKeys {
    KnownKey x, y;
};
inline constexpr std::array<HoleKeys, 5> kHoleKeys{
    {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}, {"x4", "y4"}, {"x5", "y5"}}};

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
