#pragma once
// The bytes of game files written for a test, as the maker writes them:
// code page 932 text, "[data]" and its entries, CRLF line ends; and a game
// file too large to be one.
#include "settings/codepage.h"
#include "settings/profilefile.h"

#include <QByteArray>
#include <QFile>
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

// One byte more than a settings file may hold.
inline constexpr qint64 kTooLargeBytes = qint64(mogu::kMaxProfileBytes) + 1;

// A file that claims `size` bytes: `bytes`, then a hole that takes no room
// on disk. False unless both were done (a file system may hold no file of
// that size).
inline bool writeTooLarge(const QString& path, const QByteArray& bytes = gameFile({{"mogu", "1"}}),
                          qint64 size = kTooLargeBytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.resize(size);
}

} // namespace support
