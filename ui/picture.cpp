#include "ui/picture.h"

#include "ui/platform.h"

#include <QFileInfo>
#include <QImageReader>

namespace ui {

Picture::Picture(QImage image)
    : image_(image.isNull() ? nullptr : std::make_shared<const QImage>(std::move(image))) {}

const QImage& Picture::image() const {
    static const QImage empty;
    return image_ ? *image_ : empty;
}

std::optional<Picture> Picture::load(const QString& fileName) {
    if (fileName.isEmpty())
        return Picture();
    const QString path = resolveFileName(fileName);
    if (!QFileInfo(path).isFile())
        return std::nullopt;

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
            || qint64(size.width()) * size.height() > kMaxPicturePixels))
        return std::nullopt;

    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return Picture(std::move(image));
}

} // namespace ui
