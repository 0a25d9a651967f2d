#pragma once
// The launcher's open dialog as "開く" shows it, over a shown board.
#include "launcher/form1.h"
#include "support/fakes.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QFileDialog>

namespace support {

struct ShownOpenDialog {
    ShownOpenDialog() {
        board.show();
        ui::setUpOpenDialog(dialog, ui::toQtNameFilters(launcher::Form1::kOpenFilter), {}, {});
        dialog.show();
    }

    fakes::Services fake;
    launcher::Form1 board{fake.services()};
    QFileDialog dialog{&board};
};

} // namespace support
