#include "maker/form14.h"

#include "assets/builtin.h"
#include "maker/pages.h"
#include "settings/keys.h"

namespace maker {

namespace {
constexpr std::uint32_t kFieldGreen = 49152;

// Where the launcher puts a hole for this text: its coordinate, else where it stands (`design`).
double coordinate(const QString& text, int design) {
    return mogu::holeCoordinate(text.toStdString()).value_or(design);
}
} // namespace

Form14::Form14(const std::array<QString, 10>& coordinates, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form14"));
    ui::setupWindow(this, {QStringLiteral("ポコリン"), 363, 146, 185, 113, ui::Border::FixedSingle, false});
    setWindowIcon(makerIcon());

    pBox = new QWidget(this);
    pBox->setObjectName(QStringLiteral("pBox"));
    pBox->setGeometry(0, 0, 185, 113);
    ui::setBackColour(pBox, ui::colourFromValue(kFieldGreen));

    m = new ui::ImageBox(this);
    m->setObjectName(QStringLiteral("m"));
    m->setGeometry(208, 56, 32, 32);
    m->setPicture(ui::Picture(mogu::assets::image(mogu::assets::Builtin::Mole)));

    for (std::size_t i = 0; i < mogu.size(); ++i) {
        auto* mole = new ui::ImageBox(pBox);
        mole->setObjectName(QStringLiteral("mogu%1").arg(i));
        const mogu::HolePlace design = mogu::kHolePlaces[i];
        mole->setGeometry(design.x, design.y, 34, 34);
        mole->setPicture(m->picture());
        // Left and top are placed one by one, as the launcher does when it loads the file.
        mole->moveTo(coordinate(coordinates[2 * i], design.x), coordinate(coordinates[2 * i + 1], design.y));
        mogu[i] = mole;
    }
}

} // namespace maker
