/*
 * Reads colour codes and hole coordinates from a game's texts, refusing unusable ones.
 */
#include "rules/board.h"

#include "settings/textnum.h"

#include <cmath>

namespace mogu {

std::uint32_t boardColour(BoardPart part, std::string_view code) {
    return colourFromCode(code).value_or(defaultColour(part));
}

std::optional<int> holePixel(std::string_view text) {
    constexpr double kLimit = 32767;
    const std::optional<double> value = strictNumber(text);
    // Checking the range before rounding keeps the cast within int; 32767.4 is refused, not
    // rounded down.
    if (!value || !std::isfinite(*value) || std::abs(*value) > kLimit)
        return std::nullopt;
    return int(std::lround(*value));
}

} // namespace mogu
