/*
 * Loads a picture from a file, or from the kit's built-in images when the file is missing.
 * loadFile finds and reads the bytes, has them checked, and decodes only what the check accepted;
 * its result records how far it got. The other load functions go through it and keep just the
 * picture. A Picture holds its pixels in a shared constant image, whose address serves as its
 * identity.
 */
#include "ui/picture.h"

#include "assets/builtin.h"
#include "settings/keys.h"
#include "ui/gamefile.h"
#include "ui/outsidefiles.h"

#include <QBuffer>
#include <QImageReader>
#include <utility>

namespace ui {

namespace {

// The decoded picture may take what the largest accepted one takes at 16 bits
// a channel, and no more.
constexpr int kDecodeLimitMb = int(mogu::kMaxPicturePixels * 8 / (1024 * 1024)) + 1;

const char* formatName(mogu::PictureFormat format) {
    switch (format) {
    case mogu::PictureFormat::Bmp:
        return "bmp";
    case mogu::PictureFormat::Ico:
        return "ico";
    case mogu::PictureFormat::Jpeg:
        return "jpeg";
    case mogu::PictureFormat::Gif:
        return "gif";
    case mogu::PictureFormat::Png:
        return "png";
    }
    return "";
}

} // namespace

// A null image is stored as no image at all, so it has identity 0 and equals the empty picture.
Picture::Picture(QImage image)
    : image_(image.isNull() ? nullptr : std::make_shared<const QImage>(std::move(image))) {}

const QImage& Picture::image() const {
    // Gives the empty picture something lasting to return a reference to.
    static const QImage empty;
    return image_ ? *image_ : empty;
}

std::optional<Picture> Picture::load(const QString& fileName, OutsideFiles& files, const QString& folder) {
    return loadFile(fileName, files, folder).picture;
}

PictureFile Picture::loadFile(const QString& fileName, OutsideFiles& files, const QString& folder) {
    PictureFile found;
    // No name is a success with an empty picture, unlike a failed load, which leaves `picture`
    // without a value. fileState stays Missing in this case.
    if (fileName.isEmpty()) {
        found.picture = Picture();
        return found;
    }
    OutsideFiles::Found file = files.find(fileName, mogu::kMaxPictureFileBytes, folder);
    found.fileState = file.file.state;
    // Only a missing file falls back to the kit; one that exists but is too large or damaged
    // fails, even under a kit name. `path` stays empty.
    if (file.file.state == mogu::RegularFile::State::Missing) {
        found.picture = kitPicture(fileName);
        return found;
    }
    found.path = std::move(file.path);
    if (file.file.state != mogu::RegularFile::State::Read)
        return found;
    found.checked = mogu::checkPicture(file.file.bytes);
    found.picture = decode(found.checked);
    return found;
}

std::optional<Picture> Picture::load(const QString& fileName, const OpenCall& openFile) {
    // This door ends with the call, so listings are not shared with other loads.
    OutsideFiles files(openFile);
    return load(fileName, files);
}

std::optional<Picture> Picture::decode(std::string_view file) { return decode(mogu::checkPicture(file)); }

std::optional<Picture> Picture::decode(const mogu::CheckedPicture& checked) {
    if (!checked)
        return std::nullopt;
    // fromRawData copies nothing, so `checked` must keep its bytes in place until the reader is
    // done.
    QByteArray bytes = QByteArray::fromRawData(checked.bytes.data(), qsizetype(checked.bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    // Only the decoder of the format the check found sees the bytes.
    QImageReader reader(&buffer, formatName(checked.format));
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kDecodeLimitMb);
    if (!reader.canRead())
        return std::nullopt;
    QImage image = reader.read();
    // The decoder's real dimensions are held to the limits again, as they are known for certain
    // only now.
    if (image.isNull() || !mogu::withinPictureLimits(image.width(), image.height()))
        return std::nullopt;
    return Picture(std::move(image));
}

std::optional<Picture> Picture::kitPicture(const QString& fileName) {
    using mogu::assets::Builtin;
    for (const auto& [key, builtin] : {std::pair{mogu::KnownKey("mname"), Builtin::Mole},
                                       std::pair{mogu::KnownKey("aname"), Builtin::Hole}}) {
        // Compared with the whole name as given, so "MOGU.ICO" matches but "pics/mogu.ico" does
        // not.
        if (fileName.compare(fromUtf8(key->makerDefault), Qt::CaseInsensitive) == 0)
            return Picture(mogu::assets::image(builtin));
    }
    return std::nullopt;
}

} // namespace ui
