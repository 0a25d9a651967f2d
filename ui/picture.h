#pragma once
// Pictures with identity: assigning a picture to several image boxes shares
// the one picture, and the empty picture's identity is 0.
#include "settings/regularfile.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace ui {

class Picture {
public:
    Picture() = default; // the empty picture
    explicit Picture(QImage image);

    // How a load opens its file (open(2) unless a test says otherwise).
    using OpenCall = mogu::OpenCall;

    // A new picture from a BMP, ICO, JPEG or GIF file, found relative to the
    // working folder; an empty name gives the empty picture. Nothing when the
    // file is missing, no regular file (a FIFO, a device, a folder), not a
    // picture, damaged or implausibly large. The open never waits, and what is
    // decoded is the file that was opened.
    static std::optional<Picture> load(const QString& fileName, const OpenCall& openFile = {});

    // A picture of its own, with an identity of its own, sharing these pixels.
    Picture duplicate() const { return isEmpty() ? Picture() : Picture(*image_); }

    quintptr identity() const { return reinterpret_cast<quintptr>(image_.get()); }
    bool isEmpty() const { return !image_; }
    const QImage& image() const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.identity() == b.identity(); }

private:
    std::shared_ptr<const QImage> image_;
};

// Largest picture file, side and area a load accepts; a file or a header that
// claims more is refused before any pixels are decoded.
inline constexpr std::size_t kMaxPictureFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 8192;
inline constexpr qint64 kMaxPicturePixels = 32LL * 1024 * 1024;

} // namespace ui
