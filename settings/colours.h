#pragma once
// Colour codes: "&H" + eight upper-case hex digits + "&", read as 0x00BBGGRR.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mogu {

struct ColourCode {
    std::string_view code;
    std::uint32_t value; // 0x00BBGGRR
    std::string_view name;
};

// The 14 codes the launcher accepts, in the order of the maker's sample card's
// left column then right column.
inline constexpr std::array<ColourCode, 14> kColourCodes = {{
    {.code = "&H00000000&", .value = 0x000000, .name = "black"},
    {.code = "&H000000FF&", .value = 0x0000FF, .name = "red"},
    {.code = "&H000080FF&", .value = 0x0080FF, .name = "orange"},
    {.code = "&H0000FFFF&", .value = 0x00FFFF, .name = "yellow"},
    {.code = "&H0000FF00&", .value = 0x00FF00, .name = "green"},
    {.code = "&H00FF0000&", .value = 0xFF0000, .name = "blue"},
    {.code = "&H00FF00FF&", .value = 0xFF00FF, .name = "magenta"},
    {.code = "&H00FFFFFF&", .value = 0xFFFFFF, .name = "white"},
    {.code = "&H00000080&", .value = 0x000080, .name = "dark red"},
    {.code = "&H00004080&", .value = 0x004080, .name = "brown"},
    {.code = "&H0000C0C0&", .value = 0x00C0C0, .name = "olive"},
    {.code = "&H00008000&", .value = 0x008000, .name = "dark green"},
    {.code = "&H00C00000&", .value = 0xC00000, .name = "dark blue"},
    {.code = "&H00C000C0&", .value = 0xC000C0, .name = "purple"},
}};

// Each code is "&H", eight upper-case hex digits that spell its value, and
// "&"; no code or name is on the card twice.
static_assert(
    [] {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        for (std::size_t i = 0; i < kColourCodes.size(); ++i) {
            const ColourCode& colour = kColourCodes[i];
            const std::string_view code = colour.code;
            if (code.size() != 11 || !code.starts_with("&H") || !code.ends_with('&'))
                return false;
            for (std::size_t digit = 0; digit < 8; ++digit) {
                if (code[2 + digit] != kDigits[(colour.value >> (4 * (7 - digit))) & 0xF])
                    return false;
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (kColourCodes[j].code == code || kColourCodes[j].name == colour.name)
                    return false;
            }
        }
        return true;
    }(),
    "a colour code that does not spell its value, or a code or name twice on the card");

// The value of the card's colour called `name`; a name not on the card does not compile.
consteval std::uint32_t colourNamed(std::string_view name) {
    for (const ColourCode& colour : kColourCodes) {
        if (colour.name == name)
            return colour.value;
    }
    throw "no such colour on the sample card";
}

inline constexpr std::uint32_t kBlack = colourNamed("black");
inline constexpr std::uint32_t kRed = colourNamed("red");
inline constexpr std::uint32_t kOrange = colourNamed("orange");
inline constexpr std::uint32_t kYellow = colourNamed("yellow");
inline constexpr std::uint32_t kGreen = colourNamed("green");
inline constexpr std::uint32_t kBlue = colourNamed("blue");
inline constexpr std::uint32_t kMagenta = colourNamed("magenta");
inline constexpr std::uint32_t kWhite = colourNamed("white");
inline constexpr std::uint32_t kDarkRed = colourNamed("dark red");
inline constexpr std::uint32_t kBrown = colourNamed("brown");
inline constexpr std::uint32_t kOlive = colourNamed("olive");
inline constexpr std::uint32_t kDarkGreen = colourNamed("dark green");
inline constexpr std::uint32_t kDarkBlue = colourNamed("dark blue");
inline constexpr std::uint32_t kPurple = colourNamed("purple");

// The colour value of a code, matched whole and case-sensitively against the 14.
std::optional<std::uint32_t> colourFromCode(std::string_view code);

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb toRgb(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

} // namespace mogu
