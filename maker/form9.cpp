/*
 * Supplies the maker's own texts, icon and positions to the shared ui::AboutWindow, and adds no
 * behaviour to it.
 */
#include "maker/form9.h"

#include "maker/pages.h"

namespace maker {

// Everything goes to the base as one value. Designated initialisers must follow the order in which
// the fields are declared, so an entry moved out of turn does not compile.
Form9::Form9(QWidget* parent)
    : ui::AboutWindow({.objectName = QStringLiteral("Form9"),
                       .icon = makerIcon(),
                       .clientHeight = 115,
                       .title = QStringLiteral("ポコリン"),
                       .titlePlace = {64, 16},
                       .titlePoints = 15.75,
                       .versionPlace = {216, 40},
                       .lineLeft = 6,
                       .lineWidth = 265,
                       .webPage = QStringLiteral("http://example.invalid/pokorin/"),
                       .webPagePlace = {8, 72},
                       .mailPlace = {8, 88},
                       .okGeometry = {176, 88, 92, 23},
                       .okIsCancel = true},
                      parent) {}

} // namespace maker
