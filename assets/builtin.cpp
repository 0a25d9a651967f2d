#include "assets/builtin.h"

#include <QString>

namespace mogu::assets {

namespace {

QString resourcePath(Builtin which)
{
    switch (which) {
    case Builtin::Mole:
        return QStringLiteral(":/assets/mole.xpm");
    case Builtin::Hole:
        return QStringLiteral(":/assets/hole.xpm");
    case Builtin::MakerIcon:
        return QStringLiteral(":/assets/makericon.xpm");
    case Builtin::Emblem:
        return QStringLiteral(":/assets/emblem.xpm");
    }
    return {};
}

} // namespace

QImage image(Builtin which)
{
    return QImage(resourcePath(which), "XPM").convertToFormat(QImage::Format_ARGB32);
}

} // namespace mogu::assets
