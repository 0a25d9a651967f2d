// Compiled by ctest, never built: a key or a colour that the tables lack,
// named in code, must stop the compiler.
#include "settings/colours.h"
#include "settings/keys.h"

#if defined(UNKNOWN_KEY)
constexpr mogu::KnownKey kTypo = "mps";
#elif defined(UNKNOWN_COLOUR)
constexpr std::uint32_t kTypo = mogu::colourNamed("darkgreen");
#endif
