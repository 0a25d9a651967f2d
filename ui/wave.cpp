/*
 * Walks the chunks of a RIFF/WAVE byte array in one forward pass and returns at the first data
 * chunk. readFormat() fills the Wave from the format chunk, which has to come earlier because its
 * frame size is needed to cut the data into whole frames. Other chunks are stepped over.
 */
#include "ui/wave.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kMaxChannels = 8;
constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;

// Little-endian on any host. The quint8 casts keep bytes above 127 from being sign-extended: 44 AC
// gives 0xAC44, which is 44100.
quint16 get16(const char* p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }
quint32 get32(const char* p) { return quint32(get16(p)) | quint32(get16(p + 2)) << 16; }

std::optional<SampleFormat> sampleFormat(quint16 tag, quint16 bits) {
    if (tag == kPcm && bits == 8)
        return SampleFormat::UInt8;
    if (tag == kPcm && bits == 16)
        return SampleFormat::Int16;
    if (tag == kPcm && bits == 32)
        return SampleFormat::Int32;
    if (tag == kFloat && bits == 32)
        return SampleFormat::Float;
    return std::nullopt;
}

// The format chunk: tag, channels, rate, byte rate, block align, bits, and for
// the extensible tag a sub-format whose first two bytes are the real tag.
bool readFormat(const char* chunk, qint64 size, Wave& wave) {
    if (size < 16)
        return false;
    quint16 tag = get16(chunk);
    if (tag == kExtensible) {
        if (size < 40)
            return false;
        tag = get16(chunk + 24);
    }
    const quint16 channels = get16(chunk + 2);
    const quint32 rate = get32(chunk + 4);
    const quint16 blockAlign = get16(chunk + 12);
    const std::optional<SampleFormat> format = sampleFormat(tag, get16(chunk + 14));
    if (!format || channels < 1 || channels > kMaxChannels || rate < quint32(kMinSampleRate)
        || rate > quint32(kMaxSampleRate))
        return false;
    wave.channels = channels;
    wave.sampleRate = int(rate);
    wave.format = *format;
    // Frames must be packed without padding: two Int16 channels need a block align of 4. On false,
    // wave may already be filled in, and the caller drops it.
    return blockAlign == wave.bytesPerFrame();
}

} // namespace

std::optional<Wave> parseWave(const QByteArray& bytes, qint64 maxMs) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wave wave;
    bool haveFormat = false;
    qint64 at = 12;
    while (at + 8 <= bytes.size()) {
        const char* header = bytes.constData() + at;
        const qint64 declared = get32(header + 4);
        const qint64 available = bytes.size() - (at + 8);
        const qint64 size = std::min(declared, available); // a cut-off last chunk counts as far as it goes
        if (header[0] == 'f' && header[1] == 'm' && header[2] == 't' && header[3] == ' ') {
            if (!readFormat(header + 8, size, wave))
                return std::nullopt;
            haveFormat = true;
        } else if (header[0] == 'd' && header[1] == 'a' && header[2] == 't' && header[3] == 'a') {
            if (!haveFormat)
                return std::nullopt;
            const qint64 frameBytes = wave.bytesPerFrame();
            // Bytes of a partial last frame are dropped: 10 bytes at 4 a frame give 2 frames.
            qint64 frames = size / frameBytes;
            if (frames == 0)
                return std::nullopt;
            // Multiplying maxMs only after this test keeps its huge default from overflowing. With
            // maxMs 3000, 220500 frames at 44100 Hz last 5000 ms and are cut to 132300.
            if (maxMs < frames * 1000 / wave.sampleRate)
                frames = std::max<qint64>(maxMs * wave.sampleRate / 1000, 1);
            wave.frames = bytes.mid(at + 8, frames * frameBytes);
            return wave;
        }
        // Steps by the declared size, not the clipped one, so a cut-off chunk ends the loop; 5
        // declared bytes advance 14.
        at += 8 + declared + (declared & 1); // chunks are padded to an even size
    }
    return std::nullopt;
}

} // namespace ui
