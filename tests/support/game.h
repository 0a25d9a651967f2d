#pragma once
// The bytes of game files written for a test, as the maker writes them:
// code page 932 text, "[data]" and its entries, CRLF line ends.
#include "settings/codepage.h"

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

} // namespace support
