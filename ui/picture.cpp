#include "ui/picture.h"

#include "ui/platform.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {
bool withinLimits(const QSize& size) {
    return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide
        && qint64(size.width()) * size.height() <= kMaxPicturePixels;
}
} // namespace

Picture::Picture(QImage image)
    : image_(image.isNull() ? nullptr : std::make_shared<const QImage>(std::move(image))) {}

const QImage& Picture::image() const {
    static const QImage empty;
    return image_ ? *image_ : empty;
}

std::optional<Picture> Picture::load(const QString& fileName, const OpenCall& openFile) {
    if (fileName.isEmpty())
        return Picture();
    const QByteArray path = QFile::encodeName(resolveFileName(fileName));

    // Without blocking: a FIFO opens at once instead of waiting for a writer,
    // and reads of a file like /proc/kmsg fail instead of waiting for data.
    // The opened file alone is then looked at and read, so a name swapped for
    // something else in between changes nothing.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = openFile ? openFile(path.constData(), kFlags) : ::open(path.constData(), kFlags);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return std::nullopt;
    if (const QSize size = reader.size(); size.isValid() && !withinLimits(size))
        return std::nullopt;

    // A GIF reports the size of its first frame, but decodes to the size of its
    // logical screen, which can be larger.
    QImage image = reader.read();
    if (image.isNull() || !withinLimits(image.size()))
        return std::nullopt;
    return Picture(std::move(image));
}

} // namespace ui
