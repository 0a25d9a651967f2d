#include "settings/colours.h"

#include <algorithm>

namespace mogu {

const std::array<ColourCode, 14> kColourCodes = {{
    {"&H00000000&", 0x000000, "black"},
    {"&H000000FF&", 0x0000FF, "red"},
    {"&H000080FF&", 0x0080FF, "orange"},
    {"&H0000FFFF&", 0x00FFFF, "yellow"},
    {"&H0000FF00&", 0x00FF00, "green"},
    {"&H00FF0000&", 0xFF0000, "blue"},
    {"&H00FF00FF&", 0xFF00FF, "magenta"},
    {"&H00FFFFFF&", 0xFFFFFF, "white"},
    {"&H00000080&", 0x000080, "dark red"},
    {"&H00004080&", 0x004080, "brown"},
    {"&H0000C0C0&", 0x00C0C0, "olive"},
    {"&H00008000&", 0x008000, "dark green"},
    {"&H00C00000&", 0xC00000, "dark blue"},
    {"&H00C000C0&", 0xC000C0, "purple"},
}};

std::optional<std::uint32_t> colourFromCode(std::string_view code) {
    const auto found = std::find_if(kColourCodes.begin(), kColourCodes.end(),
                                    [&](const ColourCode& entry) { return entry.code == code; });
    if (found == kColourCodes.end())
        return std::nullopt;
    return found->value;
}

} // namespace mogu
