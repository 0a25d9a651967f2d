/*
 * Turns a game's colour and position texts into drawable values.
 */
#include "rules/board.h"

#include <cmath>

namespace mogu {

std::uint32_t boardColour(BoardPart part, std::string_view code) {
    return colourFromCode(code).value_or(defaultColour(part));
}

std::optional<int> holePixel(std::string_view text) {
    const std::optional<double> coordinate = holeCoordinate(text);
    if (!coordinate)
        return std::nullopt;
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    return int(std::lround(*coordinate));
}

} // namespace mogu
