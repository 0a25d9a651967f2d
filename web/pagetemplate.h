#pragma once
// The page's parts as the build embeds them: the page itself, with the
// places "{{…}}" that an export fills in, its style, the rules compiled to
// WebAssembly as one script, and the player's script.
#include <string_view>

namespace web {

extern const std::string_view kPageHtml;
extern const std::string_view kPageStyle;
extern const std::string_view kPageCore;
extern const std::string_view kPagePlayer;

} // namespace web
