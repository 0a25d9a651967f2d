#pragma once
// The hit sound: a wave file read once per loaded game and played on the sound
// module's stream, which is closed again once the sound is over or the round
// ends, so the launcher sleeps between rounds.
#include "settings/regularfile.h"
#include "ui/platform.h"
#include "ui/services.h"
#include "ui/wave.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

class SoundOutput;

// How long after its start a sound's stream stays open beyond the sound's
// own length: the device's latency plays the last frames after that.
inline constexpr int kSoundReleaseMarginMs = 250;
// The largest wave file read; a bigger one is passed over like a broken one.
inline constexpr qint64 kMaxSoundFileBytes = 16 * 1024 * 1024;
// A hit plays at most the start of a longer sound.
inline constexpr int kMaxSoundMs = 3000;
// The wave file a hit plays, beside the game or else beside the launcher.
inline constexpr char kHitSoundFile[] = "!!.wav";

// The sound a game's hit plays, found as a load finds it: `fileName` through
// `files` in the working folder, then, for a relative name, in `kitFolder`
// (the launcher's own); the first that is a regular file within
// kMaxSoundFileBytes and a playable wave, at most kMaxSoundMs of it. Nothing
// when neither is.
std::optional<Wave> findSound(const QString& fileName, OutsideFiles& files, const QString& kitFolder);

// The same lookup, with what it found on the way.
struct SoundFile {
    std::optional<Wave> wave;
    QString path;     // the file the wave is from, "" when there is none
    bool kit = false; // that file is the kit's own sound
    // The game's own file, looked up first, when it was there and passed
    // over: how it was read (Read: it holds no playable wave).
    std::optional<mogu::RegularFile::State> ownPassedOver;
};
SoundFile findSoundFile(const QString& fileName, OutsideFiles& files, const QString& kitFolder);

class QtSoundService final : public SoundService {
public:
    struct Hooks {
        // The launcher's own folder: its "!!.wav" is played when the working
        // folder has none.
        QString kitFolder;
        // The sound module's output, or nullptr when the module is missing.
        std::function<std::unique_ptr<SoundOutput>()> openOutput;
        std::function<void()> beep;
        // How a play of a name not loaded before opens its file.
        mogu::OpenCall openFile = {};
    };

    // The sound module and the launcher's own "!!.wav" in `kitFolder` (the
    // program's folder), and the desktop's beep.
    explicit QtSoundService(const QString& kitFolder = programFolder());
    explicit QtSoundService(Hooks hooks);
    ~QtSoundService() override;

    // Loads the sound module (once).
    void prepare() override;
    // A relative name is looked up in the working folder, then in the kit
    // folder; a name that is no regular file, unreadable, larger than
    // kMaxSoundFileBytes or no playable wave is passed over. At most
    // kMaxSoundMs of the sound is kept.
    void load(const QString& fileName, OutsideFiles& files) override;
    // Beeps when nothing plays.
    bool playAsync(const QString& fileName) override;
    void stop() override;

    // Runs while a stream is open; its timeout closes the stream.
    const QTimer& releaseTimer() const { return release_; }

private:
    void release();

    struct Loaded {
        QString name;
        std::optional<Wave> wave; // nothing: the beep
    };

    Hooks hooks_;
    bool prepared_ = false;
    std::unique_ptr<SoundOutput> output_;
    std::optional<Loaded> loaded_;
    QTimer release_;
};

} // namespace ui
