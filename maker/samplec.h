#pragma once
// sampleC: the author's reference card of the 14 colour codes the launcher
// accepts, each beside a swatch of its colour, in boxes to copy from.
#include <QWidget>

namespace maker {

class SampleC : public QWidget {
    Q_OBJECT
public:
    explicit SampleC(QWidget* parent = nullptr);
};

} // namespace maker
