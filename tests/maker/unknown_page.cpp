// Compiled by ctest, never built: a page the wizard lacks, named in code as a
// button's target or by a design name as the settings table gives it, must
// stop the compiler.
#include "maker/pagetable.h"

#if defined(UNKNOWN_TARGET)
constexpr maker::ButtonSpec kTypo{
    .name = "Command3", .caption = "次へ", .action = maker::Action::GoTo, .target = maker::PageId::From2};
#elif defined(UNKNOWN_PAGE)
constexpr maker::PageId kTypo = maker::pageNamed("From2");
#endif
