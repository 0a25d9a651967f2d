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
extern const std::array<ColourCode, 14> kColourCodes;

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
