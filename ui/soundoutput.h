#pragma once
// What the sound module gives the launcher: one audio stream at a time on the
// default audio device. The module is loaded only when a game is about to be
// played, so neither program pays for the audio libraries at start.
#include "ui/wave.h"

#include <QtPlugin>
#include <memory>

namespace ui {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Opens a stream and starts playing `wave`, in place of anything playing;
    // returns at once. False when there is no audio device or it refuses the
    // wave's format.
    virtual bool start(const Wave& wave) = 0;
    // Stops playing and closes the stream.
    virtual void stop() = 0;
};

class SoundModule {
public:
    virtual ~SoundModule() = default;
    virtual std::unique_ptr<SoundOutput> createOutput() = 0;
};

} // namespace ui

#define MoguSoundModule_iid "org.example.mogukit.SoundModule/1"
Q_DECLARE_INTERFACE(ui::SoundModule, MoguSoundModule_iid)
