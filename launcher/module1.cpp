/*
 * Passes the name to the sound service and returns its answer.
 */
#include "launcher/module1.h"

#include "ui/services.h"

namespace launcher::Module1 {

bool sPlay_wav(ui::SoundService& sound, const QString& sName) { return sound.playAsync(sName); }

} // namespace launcher::Module1
