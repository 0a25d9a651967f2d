#pragma once
// The page's parts as the build embeds them: the page itself, with the
// places "{{…}}" that an export fills in, its style, the rules compiled to
// WebAssembly with their loader as one script, and the player's script; and
// the page read as its places.
#include <string_view>
#include <vector>

namespace web {

extern const std::string_view kPageHtml;
extern const std::string_view kPageStyle;
extern const std::string_view kPageCore;
extern const std::string_view kPagePlayer;

// A page template as the texts between its places: texts[i] stands before
// the place names[i], and the last text after the last place.
struct PageTemplate {
    std::vector<std::string_view> texts;
    std::vector<std::string_view> names;
};
PageTemplate splitTemplate(std::string_view page);

} // namespace web
