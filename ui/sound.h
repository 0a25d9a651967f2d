#pragma once
// The hit sound: a wave file played on the sound module's stream, which is
// closed again once the sound is over, so the launcher sleeps between rounds.
#include "ui/platform.h"
#include "ui/services.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace ui {

class SoundOutput;

// How long after its start a sound's stream stays open beyond the sound's
// own length: the device's latency plays the last frames after that.
inline constexpr int kSoundReleaseMarginMs = 250;
// The largest wave file read; a bigger one gets the beep.
inline constexpr qint64 kMaxSoundFileBytes = 16 * 1024 * 1024;

class QtSoundService final : public SoundService {
public:
    struct Hooks {
        // The launcher's own folder: its "!!.wav" is played when the working
        // folder has none.
        QString kitFolder;
        // The sound module's output, or nullptr when the module is missing.
        std::function<std::unique_ptr<SoundOutput>()> openOutput;
        std::function<void()> beep;
    };

    // The sound module and the launcher's own "!!.wav" in `kitFolder` (the
    // program's folder), and the desktop's beep.
    explicit QtSoundService(const QString& kitFolder = programFolder());
    explicit QtSoundService(Hooks hooks);
    ~QtSoundService() override;

    // Loads the sound module (once).
    void prepare() override;
    // A relative name is looked up in the working folder, then in the kit
    // folder; a name that is no regular file, unreadable or no playable wave
    // is skipped. Beeps when nothing plays.
    bool playAsync(const QString& fileName) override;

    // Runs while a stream is open; its timeout closes the stream.
    const QTimer& releaseTimer() const { return release_; }

private:
    void release();

    Hooks hooks_;
    bool prepared_ = false;
    std::unique_ptr<SoundOutput> output_;
    QTimer release_;
};

} // namespace ui
