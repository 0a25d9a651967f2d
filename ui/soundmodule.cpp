// The sound module (mogu_sound): the only code that links Qt Multimedia. It
// plays a wave's frames through a QAudioSink, one stream at a time.
#include "ui/soundoutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>

namespace {

QAudioFormat::SampleFormat qtFormat(ui::SampleFormat format) {
    switch (format) {
    case ui::SampleFormat::UInt8:
        return QAudioFormat::UInt8;
    case ui::SampleFormat::Int16:
        return QAudioFormat::Int16;
    case ui::SampleFormat::Int32:
        return QAudioFormat::Int32;
    case ui::SampleFormat::Float:
        return QAudioFormat::Float;
    }
    // Reached only by a value outside the enumerators above.
    return QAudioFormat::Unknown;
}

// Pairs a sink with the buffer it pulls frames from. Both exist only from a successful start() to
// the next stop(); a failed start leaves both null.
class SinkOutput final : public ui::SoundOutput {
public:
    ~SinkOutput() override { stop(); }

    bool start(const ui::Wave& wave) override {
        // Comes before the checks, so a refused wave also silences the one playing.
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setChannelCount(wave.channels);
        format.setSampleRate(wave.sampleRate);
        format.setSampleFormat(qtFormat(wave.format));
        if (!device.isFormatSupported(format))
            return false;

        buffer_ = std::make_unique<QBuffer>();
        // The buffer shares ownership of the frames, so the caller's Wave may go away while they
        // play.
        buffer_->setData(wave.frames);
        buffer_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(buffer_.get());
        if (sink_->error() != QAudio::NoError) {
            stop();
            return false;
        }
        return true;
    }

    void stop() override {
        // The sink reads the buffer through a plain pointer, so it is stopped and destroyed first.
        if (sink_)
            sink_->stop();
        sink_.reset();
        buffer_.reset();
    }

private:
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace

class SoundModulePlugin final : public QObject, public ui::SoundModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MoguSoundModule_iid)
    Q_INTERFACES(ui::SoundModule)
public:
    // The caller owns the output, whose code lives in this library: the library must stay loaded
    // as long as the output exists.
    std::unique_ptr<ui::SoundOutput> createOutput() override { return std::make_unique<SinkOutput>(); }
};

#include "soundmodule.moc"
