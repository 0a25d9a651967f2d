#include "ui/sound.h"

#include "ui/gamefile.h"
#include "ui/platform.h"
#include "ui/soundoutput.h"
#include "ui/wave.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>
#include <limits>
#include <optional>

namespace ui {

namespace {

std::unique_ptr<SoundOutput> loadSoundModule(const QString& folder) {
    QPluginLoader loader(QDir(folder).filePath(QStringLiteral(MOGU_SOUND_MODULE)));
    auto* module = qobject_cast<SoundModule*>(loader.instance());
    return module ? module->createOutput() : nullptr;
}

} // namespace

QtSoundService::QtSoundService(const QString& kitFolder)
    : QtSoundService(Hooks{.kitFolder = kitFolder,
                           .openOutput = [kitFolder] { return loadSoundModule(kitFolder); },
                           .beep = [] { QApplication::beep(); }}) {}

QtSoundService::QtSoundService(Hooks hooks) : hooks_(std::move(hooks)) {
    release_.setSingleShot(true);
    QObject::connect(&release_, &QTimer::timeout, &release_, [this] { release(); });
}

QtSoundService::~QtSoundService() { release(); }

void QtSoundService::prepare() {
    if (prepared_)
        return;
    prepared_ = true;
    output_ = hooks_.openOutput();
}

bool QtSoundService::playAsync(const QString& fileName) {
    // A game may bring its own sound into its folder; the kit's is the fallback.
    QStringList candidates{QFileInfo(resolveFileName(fileName)).absoluteFilePath()};
    if (QFileInfo(fileName).isRelative())
        candidates << QFileInfo(resolveFileName(QDir(hooks_.kitFolder).filePath(fileName))).absoluteFilePath();
    candidates.removeDuplicates();
    std::optional<Wave> wave;
    for (const QString& path : candidates) {
        const mogu::RegularFile file = readFile(path, std::size_t(kMaxSoundFileBytes));
        if (file.state == mogu::RegularFile::State::Read) {
            wave = parseWave(QByteArray::fromRawData(file.bytes.data(), qsizetype(file.bytes.size())));
            if (wave)
                break;
        }
    }

    prepare();
    if (!wave || !output_ || !output_->start(*wave)) {
        release();
        hooks_.beep();
        return false;
    }
    const qint64 openMs = wave->durationMs() + kSoundReleaseMarginMs;
    release_.start(int(std::min<qint64>(openMs, std::numeric_limits<int>::max())));
    return true;
}

void QtSoundService::release() {
    release_.stop();
    if (output_)
        output_->stop();
}

} // namespace ui
