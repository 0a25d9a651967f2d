#include "assets/builtin.h"

// The XPM files are C arrays: QImage reads them directly, without the image
// reader and its format plugins.
#include "assets/emblem.xpm"
#include "assets/hole.xpm"
#include "assets/makericon.xpm"
#include "assets/mole.xpm"

namespace mogu::assets {

namespace {

QImage decode(const char* const xpm[]) { return QImage(xpm).convertToFormat(QImage::Format_ARGB32); }

} // namespace

QImage image(Builtin which)
{
    // Each picture is decoded on its first use, once per program; every caller
    // shares its pixels.
    switch (which) {
    case Builtin::Mole: {
        static const QImage mole = decode(mole_xpm);
        return mole;
    }
    case Builtin::Hole: {
        static const QImage hole = decode(hole_xpm);
        return hole;
    }
    case Builtin::MakerIcon: {
        static const QImage makerIcon = decode(makericon_xpm);
        return makerIcon;
    }
    case Builtin::Emblem: {
        static const QImage emblem = decode(emblem_xpm);
        return emblem;
    }
    }
    return {};
}

} // namespace mogu::assets
