#include "ui/picture.h"

#include "ui/gamefile.h"
#include "ui/platform.h"

#include <QBuffer>
#include <QImageReader>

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
    const mogu::RegularFile file =
        readFile(resolveFileName(fileName), kMaxPictureFileBytes, openFile);
    if (file.state != mogu::RegularFile::State::Read)
        return std::nullopt;
    QByteArray bytes = QByteArray::fromRawData(file.bytes.data(), qsizetype(file.bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    QImageReader reader(&buffer);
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
