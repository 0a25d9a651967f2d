/*
 * Finds a wave file, keeps it under its name and plays it on a stream that is open only around the
 * sound. A load stores its result even when no wave was found; a play reuses it, opens the output
 * on first need and starts a timer that closes the stream. A stop, a failed start, the timeout and
 * destruction all end in the same release.
 */
#include "ui/sound.h"

#include "ui/outsidefiles.h"
#include "ui/platform.h"
#include "ui/soundoutput.h"

#include <QApplication>
#include <QPluginLoader>
#include <QStringList>
#include <limits>

namespace ui {

namespace {

std::unique_ptr<SoundOutput> loadSoundModule(const QString& folder) {
    // Qt loads by a name it writes as UTF-8: a kit in a folder whose name is not UTF-8 beeps.
    QPluginLoader loader(joinPath(folder, QStringLiteral(MOGU_SOUND_MODULE)));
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
    // Set before the attempt, so an output that could not be opened is not tried again on every
    // hit.
    prepared_ = true;
    output_ = hooks_.openOutput();
}

std::optional<Wave> findSound(const QString& fileName, OutsideFiles& files, const QString& kitFolder) {
    return findSoundFile(fileName, files, kitFolder).wave;
}

SoundFile findSoundFile(const QString& fileName, OutsideFiles& files, const QString& kitFolder) {
    // A game may bring its own sound into its folder; the kit's is the fallback.
    QStringList folders{workingFolder()};
    // An absolute name means the same file from either folder, so one lookup is enough.
    if (!fileName.startsWith(QLatin1Char('/')))
        folders << absolutePath(kitFolder);
    // When the working folder is the kit's, the file is looked up once and counts as the game's
    // own.
    folders.removeDuplicates();
    SoundFile found;
    for (const QString& folder : folders) {
        const OutsideFiles::Found file = files.find(fileName, std::size_t(kMaxSoundFileBytes), folder);
        std::optional<Wave> wave;
        if (file.file.state == mogu::RegularFile::State::Read) {
            // fromRawData() copies nothing, so the bytes in `file` must stay alive while they are
            // parsed.
            wave = parseWave(QByteArray::fromRawData(file.file.bytes.data(), qsizetype(file.file.bytes.size())),
                             kMaxSoundMs);
        }
        if (wave) {
            found.wave = std::move(wave);
            found.path = file.path;
            found.kit = folder != folders.front();
            return found;
        }
        if (folder == folders.front() && file.file.state != mogu::RegularFile::State::Missing)
            found.ownPassedOver = file.file.state;
    }
    return found;
}

void QtSoundService::load(const QString& fileName, OutsideFiles& files) {
    loaded_ = Loaded{fileName, findSound(fileName, files, hooks_.kitFolder)};
}

bool QtSoundService::playAsync(const QString& fileName) {
    // A name that gave no wave matches too, so repeated hits beep without searching again.
    if (!loaded_ || loaded_->name != fileName) {
        OutsideFiles files(hooks_.openFile);
        load(fileName, files);
    }
    prepare();
    if (!loaded_->wave || !output_ || !output_->start(*loaded_->wave)) {
        release();
        hooks_.beep();
        return false;
    }
    // A 1200 ms sound keeps its stream for 1450 ms; a new hit restarts the countdown, so an
    // earlier sound's timeout cannot cut it off.
    const qint64 openMs = loaded_->wave->durationMs() + kSoundReleaseMarginMs;
    release_.start(int(std::min<qint64>(openMs, std::numeric_limits<int>::max())));
    return true;
}

void QtSoundService::stop() { release(); }

void QtSoundService::release() {
    release_.stop();
    if (output_)
        output_->stop();
}

} // namespace ui
