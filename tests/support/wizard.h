#pragma once
// The maker's "ファイルを作成": its last page shown and its button pressed,
// as an author does at the end of the wizard.
#include "maker/wizard.h"
#include "support/controls.h"

#include <QTest>

namespace support {

inline void createFile(maker::Wizard& wizard) {
    maker::Page* last = wizard.page(maker::PageId::Form8);
    last->show();
    QTest::mouseClick(controls::button(last, QStringLiteral("Command1")), Qt::LeftButton);
}

} // namespace support
