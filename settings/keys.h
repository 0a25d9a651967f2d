#pragma once
// The 23 entries of a game settings file, in the order the maker writes them,
// each declared once with everything both programs need to know about it.
// Every entry is text, in the file and after it is read: the maker's fields
// and the web page's data hold the texts. What a game's entries make of the
// board and the round (the marker, the colours, the holes' places, the round's
// length and points, the mole interval) is decided once, in rules/game.h,
// for every program.
#include "settings/version.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mogu {

inline constexpr std::string_view kSection = "data";

// The programs' version, as their welcome and about windows show it.
inline constexpr std::string_view kVersionText = "Ver" MOGU_VERSION;

struct KeySpec {
    std::string_view key;
    std::string_view makerDefault;
    std::string_view launcherDefault; // the value the launcher assumes when the key is missing
    std::string_view page = {};  // the maker page that holds the field ("" for mogu, a constant)
    std::string_view field = {}; // the field's object name on that page
    std::string_view label = {}; // how the maker names the field to the author
};

// In write order; mogu is no field, the maker writes it as a constant.
inline constexpr std::array<KeySpec, 23> kKeys = {{
    {.key = "mname", .makerDefault = "mogu.ico", .launcherDefault = "",
     .page = "Form2", .field = "fname", .label = "もぐらの画像のファイル名"},
    {.key = "aname", .makerDefault = "kihon.ico", .launcherDefault = "",
     .page = "Form3", .field = "fname", .label = "穴の画像のファイル名"},
    {.key = "wcolor", .makerDefault = "&H00008000&", .launcherDefault = "",
     .page = "Form4", .field = "c1", .label = "ウインドウの背景色"},
    {.key = "mcolor", .makerDefault = "&H0000FF00&", .launcherDefault = "",
     .page = "Form4", .field = "c2", .label = "もぐら表示場所の背景色"},
    {.key = "fontcolor", .makerDefault = "&H00FFFFFF&", .launcherDefault = "",
     .page = "Form5", .field = "c1", .label = "文字色"},
    {.key = "backcolor", .makerDefault = "&H00000000&", .launcherDefault = "",
     .page = "Form5", .field = "c2", .label = "文字の背景色"},
    {.key = "point", .makerDefault = "5", .launcherDefault = "5",
     .page = "Form6", .field = "p", .label = "たたいた時の得点"},
    {.key = "time", .makerDefault = "60", .launcherDefault = "60",
     .page = "Form6", .field = "t", .label = "残り時間"},
    {.key = "title", .makerDefault = "もぐらたたき", .launcherDefault = "もぐらたたき",
     .page = "Form7", .field = "title", .label = "タイトル"},
    {.key = "hp", .makerDefault = "なし", .launcherDefault = "なし",
     .page = "Form7", .field = "hp", .label = "HP"},
    {.key = "sakusya", .makerDefault = "ZUKU", .launcherDefault = "ZUKU",
     .page = "Form7", .field = "sakusya", .label = "作者"},
    {.key = "mogu", .makerDefault = "1", .launcherDefault = "0"},
    {.key = "msp", .makerDefault = "500", .launcherDefault = "500",
     .page = "Form11", .field = "speed", .label = "もぐらの出入りする速さ"},
    {.key = "x1", .makerDefault = "16", .launcherDefault = "16",
     .page = "Form12", .field = "x1", .label = "No1のX"},
    {.key = "y1", .makerDefault = "16", .launcherDefault = "16",
     .page = "Form12", .field = "y1", .label = "No1のY"},
    {.key = "x2", .makerDefault = "72", .launcherDefault = "72",
     .page = "Form12", .field = "x2", .label = "No2のX"},
    {.key = "y2", .makerDefault = "16", .launcherDefault = "16",
     .page = "Form12", .field = "y2", .label = "No2のY"},
    {.key = "x3", .makerDefault = "128", .launcherDefault = "128",
     .page = "Form12", .field = "x3", .label = "No3のX"},
    {.key = "y3", .makerDefault = "16", .launcherDefault = "16",
     .page = "Form12", .field = "y3", .label = "No3のY"},
    {.key = "x4", .makerDefault = "40", .launcherDefault = "40",
     .page = "Form13", .field = "x4", .label = "No4のX"},
    {.key = "y4", .makerDefault = "64", .launcherDefault = "64",
     .page = "Form13", .field = "y4", .label = "No4のY"},
    {.key = "x5", .makerDefault = "96", .launcherDefault = "96",
     .page = "Form13", .field = "x5", .label = "No5のX"},
    {.key = "y5", .makerDefault = "64", .launcherDefault = "64",
     .page = "Form13", .field = "y5", .label = "No5のY"},
}};

// The table row of `key` (exact name), or nullptr.
const KeySpec* findKey(std::string_view key);

// Where a row of the table stands in it, 0 first.
constexpr std::size_t keyIndex(const KeySpec& key) { return std::size_t(&key - kKeys.data()); }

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
    friend bool operator==(const HolePlace&, const HolePlace&) = default;
};
inline constexpr std::array<HolePlace, 5> kHolePlaces{{{16, 16}, {72, 16}, {128, 16}, {40, 64}, {96, 64}}};

// The entries of each hole's left and top, hole 1 first.
struct HoleKeys {
    KnownKey x, y;
};
inline constexpr std::array<HoleKeys, 5> kHoleKeys{
    {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}, {"x4", "y4"}, {"x5", "y5"}}};

// Each entry is in the table once, and so is each field of a page; an entry
// has a label exactly when it has a field.
static_assert(
    [] {
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            const KeySpec& entry = kKeys[i];
            if (entry.page.empty() != entry.field.empty() || entry.page.empty() != entry.label.empty())
                return false;
            for (std::size_t j = 0; j < i; ++j) {
                if (kKeys[j].key == entry.key
                    || (!entry.page.empty() && kKeys[j].page == entry.page && kKeys[j].field == entry.field))
                    return false;
            }
        }
        return true;
    }(),
    "an entry or a field twice in the settings table, or a field without its label");

// Hole n is xn and yn, and both programs' defaults for them are its place.
static_assert(
    [] {
        const auto spells = [](std::string_view text, int value) {
            if (text.empty() || (text.size() > 1 && text.front() == '0'))
                return false;
            int read = 0;
            for (const char c : text) {
                if (c < '0' || c > '9')
                    return false;
                read = read * 10 + (c - '0');
            }
            return read == value;
        };
        for (std::size_t i = 0; i < kHoleKeys.size(); ++i) {
            const char n = static_cast<char>('1' + i);
            const auto names = [&](const KeySpec& entry, char axis, int place) {
                return entry.key.size() == 2 && entry.key[0] == axis && entry.key[1] == n
                       && spells(entry.makerDefault, place) && spells(entry.launcherDefault, place);
            };
            if (!names(*kHoleKeys[i].x, 'x', kHolePlaces[i].x) || !names(*kHoleKeys[i].y, 'y', kHolePlaces[i].y))
                return false;
        }
        return true;
    }(),
    "a hole's entries are not named after it, or their defaults are not its place");

// The maker's output file for a program at `programFile`: its folder, then the
// program's file name without extension in lower case, then ".mogu".
std::string makerOutputPath(std::string_view programFile);

} // namespace mogu
