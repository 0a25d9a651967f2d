#pragma once
// Little-endian numbers inside byte strings, as BMP, ICO, GIF and wave files
// hold them: written at a place, added at the end, and read back. Qt Core
// only, so the benchmarks and fuzzers' seeds can use it too.
#include <QByteArray>
#include <QtEndian>

namespace support {

inline void put16(QByteArray& bytes, qsizetype at, quint16 v) { qToLittleEndian(v, bytes.data() + at); }
inline void put32(QByteArray& bytes, qsizetype at, quint32 v) { qToLittleEndian(v, bytes.data() + at); }

inline void append16(QByteArray& bytes, quint16 v) {
    bytes.resize(bytes.size() + 2);
    put16(bytes, bytes.size() - 2, v);
}
inline void append32(QByteArray& bytes, quint32 v) {
    bytes.resize(bytes.size() + 4);
    put32(bytes, bytes.size() - 4, v);
}

inline quint16 le16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
inline quint32 le32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

} // namespace support
