#pragma once
// Wave files the tests and benchmarks make for themselves: RIFF chunks, a
// format chunk of any kind, and silent 16-bit PCM. Qt Core only.
#include "support/bytes.h"

#include <QByteArray>

namespace waves {

// A chunk: its id, its size, its body, and a pad byte after an odd body.
inline QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray out(id, 4);
    support::append32(out, quint32(body.size()));
    out += body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

// The "fmt " chunk; a block alignment of -1 is the one the channels and bits make.
inline QByteArray formatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1) {
    const quint16 align = blockAlign < 0 ? quint16(channels * bits / 8) : quint16(blockAlign);
    QByteArray body;
    support::append16(body, tag);
    support::append16(body, channels);
    support::append32(body, rate);
    support::append32(body, rate * align);
    support::append16(body, align);
    support::append16(body, bits);
    return chunk("fmt ", body);
}

// A wave file of these chunks.
inline QByteArray riff(const QByteArray& chunks) {
    QByteArray out("RIFF");
    support::append32(out, quint32(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

// A 16-bit wave of `frames` silent frames at `rate`, `channels` wide.
inline QByteArray wave16(quint32 rate, qint64 frames, quint16 channels = 1) {
    return riff(formatChunk(1, channels, rate, 16) + chunk("data", QByteArray(frames * channels * 2, '\0')));
}

} // namespace waves
