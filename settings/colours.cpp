/*
 * Looks a colour code up in the table by exact text, so lower-case hex digits or added spaces
 * match nothing.
 */
#include "settings/colours.h"

#include <algorithm>

namespace mogu {

std::optional<std::uint32_t> colourFromCode(std::string_view code) {
    const auto found = std::find_if(kColourCodes.begin(), kColourCodes.end(),
                                    [&](const ColourCode& entry) { return entry.code == code; });
    if (found == kColourCodes.end())
        return std::nullopt;
    return found->value;
}

} // namespace mogu
