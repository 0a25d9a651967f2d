/*
 * Turns a game's entry texts into the board's look, the mole interval and the round's settings,
 * falling back per value where a text is unusable.
 */
#include "rules/game.h"

#include "settings/textnum.h"

#include <cmath>
#include <optional>

namespace mogu {

bool isGameMarker(std::string_view text) {
    const std::optional<double> marker = strictNumber(text);
    return marker && *marker != 0;
}

BoardLook dressedBoard(const BoardLook& before, const GameEntries& entries) {
    BoardLook look = before;
    for (const ColourEntry& entry : kColourEntries) {
        if (const std::optional<std::uint32_t> colour = colourFromCode(entries[entry.key]))
            look.colours[std::size_t(entry.part)] = *colour;
    }
    // Left and top are judged separately, so a bad x still lets a good y move the hole.
    for (std::size_t i = 0; i < kHoleKeys.size(); ++i) {
        if (const std::optional<int> left = holePixel(entries[kHoleKeys[i].x]))
            look.places[i].x = *left;
        if (const std::optional<int> top = holePixel(entries[kHoleKeys[i].y]))
            look.places[i].y = *top;
    }
    return look;
}

int moleInterval(std::string_view msp) {
    const std::optional<double> value = strictNumber(msp);
    // The negated range test also refuses NaN, and it precedes rounding: 99.6 gives 500, not 100.
    if (!value || !(*value >= kMoleIntervalMin && *value <= kMoleIntervalMax))
        return kMoleIntervalDefault;
    return int(std::lround(*value));
}

void setUpRound(Round& round, std::string_view time, std::string_view point) {
    // This also resets the remaining time and tells the round's listener.
    round.setRoundLength(time);
    round.setPointsPerHit(point);
}

} // namespace mogu
