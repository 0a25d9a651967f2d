#pragma once
// Module1: the launcher's one routine that stands on a desktop service.
#include <QString>

namespace ui {
class SoundService;
}

namespace launcher::Module1 {

// Starts playing the wave file `sName` and returns at once, without waiting for
// the sound to end; false when it could not be played.
bool sPlay_wav(ui::SoundService& sound, const QString& sName);

} // namespace launcher::Module1
