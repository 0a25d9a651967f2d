#pragma once
// A game made on Windows as it arrives from an archive, every name in code
// page 932 bytes.
#include "support/files.h"
#include "support/game.h"

#include <QByteArray>

namespace support {

// Made in `parent`: the folder ソフト (whose 0x5C trail byte reads as a
// backslash byte by byte), the game もぐら.mogu, titled ソフトのもぐら, and its
// pictures もぐら.bmp (the red mole, named "もぐら.BMP" in the game) and
// 穴/ana.bmp (the brown hole, named "穴\ANA.BMP").
struct WindowsGame {
    QByteArray folder;
    QByteArray game;
};
inline const QByteArray kSofuto = "\x83\x5C\x83\x74\x83\x67"; // ソフト
inline const QByteArray kMogura = "\x82\xE0\x82\xAE\x82\xE7"; // もぐら
inline const QByteArray kAna = "\x8C\x8A";                     // 穴

inline WindowsGame windowsGame(const QByteArray& parent) {
    const WindowsGame made{parent + '/' + kSofuto, parent + '/' + kSofuto + '/' + kMogura + ".mogu"};
    const QByteArray pictures = MOGU_TEST_DATA "/launcher/";
    const bool ok = raw::makeFolder(made.folder) && raw::makeFolder(made.folder + '/' + kAna)
                    && raw::write(made.folder + '/' + kMogura + ".bmp", raw::read(pictures + "pics/mole.bmp"))
                    && raw::write(made.folder + '/' + kAna + "/ana.bmp", raw::read(pictures + "hole.bmp"))
                    && raw::write(made.game, gameFile({{"mogu", "1"},
                                                       {"mname", kMogura + ".BMP"},
                                                       {"aname", kAna + "\\ANA.BMP"},
                                                       {"title", kSofuto + "\x82\xCC" + kMogura}}));
    return ok ? made : WindowsGame{};
}

} // namespace support
