#pragma once
// The large and the random inputs the fault tests (and the load benchmark)
// feed in, the same on every run.
#include <QByteArray>

#include <random>

namespace faults {

inline constexpr qsizetype kMB = 1024 * 1024;

// `piece` over and over, to at least `size` bytes.
inline QByteArray repeated(const QByteArray& piece, qsizetype size) {
    QByteArray bytes;
    bytes.reserve(size + piece.size());
    while (bytes.size() < size)
        bytes += piece;
    return bytes;
}

// `size` bytes from a generator with a fixed seed, the same on every run.
inline QByteArray randomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

} // namespace faults
