#include "maker/samplec.h"

#include "maker/pages.h"
#include "settings/colours.h"
#include "ui/gamefile.h"
#include "ui/widgets.h"

namespace maker {

namespace {
constexpr int kRows = 7;
constexpr int kSwatchX[2] = {8, 96};
constexpr int kCodeX[2] = {32, 120};
} // namespace

SampleC::SampleC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sampleC"));
    ui::setupWindow(this, {QStringLiteral("色サンプル"), 363, 146, 185, 132, ui::Border::FixedSingle, false});
    setWindowIcon(makerIcon());

    // The codes run down the left column, then down the right one.
    for (int i = 0; i < int(mogu::kColourCodes.size()); ++i) {
        const mogu::ColourCode& colour = mogu::kColourCodes[i];
        const int column = i / kRows;
        const int y = 8 + 16 * (i % kRows);
        // The first pair has names of its own; the other thirteen form the arrays Shape1 and Text1.
        const bool first = i == 0;

        auto* swatch = new QWidget(this);
        swatch->setObjectName(first ? QStringLiteral("b1") : QStringLiteral("Shape1_%1").arg(i - 1));
        swatch->setGeometry(kSwatchX[column], y, 17, 17);
        ui::setBackColour(swatch, ui::colourFromValue(colour.value));

        ui::makeTextBox(this, first ? QStringLiteral("c1") : QStringLiteral("Text1_%1").arg(i - 1),
                        ui::fromUtf8(colour.code), kCodeX[column], y, 57, 18);
    }
}

} // namespace maker
