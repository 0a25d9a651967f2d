#pragma once
// The pictures built into the kit: 32×32, at most 16 colours, with a transparency mask.
#include <QImage>

namespace mogu::assets {

enum class Builtin {
    Mole,      // mole head rising out of a tuft of grass
    Hole,      // a hole seen at a slant, ringed by grass
    MakerIcon, // the mole on a white tile in a grey frame (opaque)
    Emblem,    // a red-and-white ball
};

// The picture as ARGB32; pixels outside the drawing have alpha 0.
QImage image(Builtin which);

} // namespace mogu::assets
