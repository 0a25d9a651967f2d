#pragma once
// sampleC: the author's reference card of the 14 colour codes the launcher
// accepts, each beside a swatch of its colour, in boxes to copy from; a click
// on a swatch hands its code on.
#include <QWidget>

namespace maker {

class SampleC : public QWidget {
    Q_OBJECT
public:
    explicit SampleC(QWidget* parent = nullptr);

signals:
    // A swatch was clicked.
    void colourChosen(const QString& code);
};

} // namespace maker
