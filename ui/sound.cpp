#include "ui/sound.h"

#include "ui/platform.h"
#include "ui/soundoutput.h"
#include "ui/wave.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>
#include <cerrno>
#include <limits>
#include <optional>
#include <unistd.h>

namespace ui {

namespace {

// The bytes of a regular file of at most `limit` bytes. The file is opened
// without blocking and judged on what was opened, so a FIFO, a device or a
// name swapped in between is refused instead of hanging the program.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit) {
    const OpenedFile opened = openRegularFile(path);
    if (!opened)
        return std::nullopt;
    const int fd = opened.fd;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (opened.size > limit)
        return std::nullopt;
    // Read to the end, not to st_size: files under /proc report size 0.
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt; // EAGAIN included: nothing waits for data
        }
        if (bytes.size() + got > limit)
            return std::nullopt;
        bytes.append(chunk, qsizetype(got));
    }
}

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
        if (const std::optional<QByteArray> bytes = readRegularFile(path, kMaxSoundFileBytes)) {
            wave = parseWave(*bytes);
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
