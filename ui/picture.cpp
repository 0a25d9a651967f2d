#include "ui/picture.h"

#include "ui/platform.h"

#include <QFile>
#include <QImageReader>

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
    // The opened file alone is looked at and read.
    const OpenedFile opened = openRegularFile(resolveFileName(fileName), openFile);
    if (!opened)
        return std::nullopt;
    QFile file;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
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
