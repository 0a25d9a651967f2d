#include "maker/samplec.h"

#include "maker/pages.h"
#include "settings/colours.h"
#include "ui/gamefile.h"
#include "ui/widgets.h"

#include <QMouseEvent>
#include <functional>

namespace maker {

namespace {
constexpr int kRows = 7;
constexpr int kSwatchX[2] = {8, 96};
constexpr int kCodeX[2] = {32, 120};

class Swatch final : public QWidget {
public:
    Swatch(QWidget* parent, std::function<void()> clicked) : QWidget(parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            clicked_();
        QWidget::mousePressEvent(event);
    }

private:
    std::function<void()> clicked_;
};
} // namespace

SampleC::SampleC(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sampleC"));
    ui::setupWindow(this, {QStringLiteral("色サンプル"), 363, 146, 185, 132, ui::Border::FixedSingle, false});
    setWindowIcon(makerIcon());
    // Eleven characters in a box of 57: a small, narrow face shows every code whole.
    QFont codeFont = ui::designFont(7.5);
    codeFont.setStretch(QFont::Condensed);

    // The codes run down the left column, then down the right one.
    for (int i = 0; i < int(mogu::kColourCodes.size()); ++i) {
        const mogu::ColourCode& colour = mogu::kColourCodes[i];
        const QString code = ui::fromUtf8(colour.code);
        const int column = i / kRows;
        const int y = 8 + 16 * (i % kRows);
        // The first pair has names of its own; the other thirteen form the arrays Shape1 and Text1.
        const bool first = i == 0;

        auto* swatch = new Swatch(this, [this, code] { emit colourChosen(code); });
        swatch->setObjectName(first ? QStringLiteral("b1") : QStringLiteral("Shape1_%1").arg(i - 1));
        swatch->setGeometry(kSwatchX[column], y, 17, 17);
        ui::setBackColour(swatch, ui::colourFromValue(colour.value));

        QLineEdit* box = ui::makeTextBox(this, first ? QStringLiteral("c1") : QStringLiteral("Text1_%1").arg(i - 1),
                                         code, kCodeX[column], y, 57, 18);
        box->setFont(codeFont);
    }
}

} // namespace maker
