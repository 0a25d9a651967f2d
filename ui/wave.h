#pragma once
// A wave file's sound as the audio device takes it: the format of its frames
// and the frames themselves.
#include <QByteArray>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace ui {

// The rates every audio output plays: below 50 Hz one of its 20 ms periods
// holds less than one frame, and Qt's output divides by that.
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 192000;

enum class SampleFormat { UInt8, Int16, Int32, Float };

struct Wave {
    int channels = 0;
    int sampleRate = 0;
    SampleFormat format = SampleFormat::Int16;
    QByteArray frames;

    int bytesPerSample() const { return format == SampleFormat::UInt8 ? 1 : format == SampleFormat::Int16 ? 2 : 4; }
    int bytesPerFrame() const { return channels * bytesPerSample(); }
    // How long the frames play, rounded up to whole milliseconds.
    qint64 durationMs() const {
        const qint64 frameCount = frames.size() / bytesPerFrame();
        return (frameCount * 1000 + sampleRate - 1) / sampleRate;
    }
};

// The sound of a RIFF/WAVE file holding 8, 16 or 32-bit integer or 32-bit
// float samples (plain or extensible format chunk) at 1 to 8 channels and a
// rate from kMinSampleRate to kMaxSampleRate. Nothing for any other file, an
// unknown format or rate, or a sound without one whole frame. A longer sound
// keeps the whole frames of its first `maxMs`.
std::optional<Wave> parseWave(const QByteArray& bytes, qint64 maxMs = std::numeric_limits<qint64>::max());

} // namespace ui
