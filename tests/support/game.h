#pragma once
// The bytes of game files written for a test, as the maker writes them:
// code page 932 text, "[data]" and its entries, CRLF line ends.
#include "settings/codepage.h"
#include "support/files.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>

namespace support {

// `text` in code page 932; it must hold only characters that code page has.
inline QByteArray cp932(const QString& text) {
    return QByteArray::fromStdString(*mogu::utf8ToCp932(text.toStdString()));
}

// "[data]" and each key=value in the order given.
inline QByteArray gameFile(std::initializer_list<std::pair<QByteArray, QByteArray>> entries) {
    QByteArray bytes = "[data]\r\n";
    for (const auto& [key, value] : entries)
        bytes += key + '=' + value + "\r\n";
    return bytes;
}

// A game made on Windows as it arrives from an archive, every name in code
// page 932 bytes: the folder ソフト (whose 0x5C trail byte reads as a
// backslash byte by byte), the game もぐら.mogu, titled ソフトのもぐら, and
// its pictures もぐら.bmp (the red mole, named "もぐら.BMP" in the game) and
// 穴/ana.bmp (the brown hole, named "穴\ANA.BMP"), made in `parent`.
struct WindowsGame {
    QByteArray folder;
    QByteArray game;
};
inline const QByteArray kSofuto = "\x83\x5C\x83\x74\x83\x67"; // ソフト
inline const QByteArray kMogura = "\x82\xE0\x82\xAE\x82\xE7"; // もぐら
inline const QByteArray kAna = "\x8C\x8A";                         // 穴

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
