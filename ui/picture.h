#pragma once
// Pictures with identity: assigning a picture to several image boxes shares
// the one picture, and the empty picture's identity is 0.
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace ui {

class Picture {
public:
    Picture() = default; // the empty picture
    explicit Picture(QImage image);

    // A new picture from a BMP, ICO, JPEG or GIF file, found relative to the
    // working folder; an empty name gives the empty picture. Nothing when the
    // file is missing, not a picture, damaged or implausibly large.
    static std::optional<Picture> load(const QString& fileName);

    quintptr identity() const { return reinterpret_cast<quintptr>(image_.get()); }
    bool isEmpty() const { return !image_; }
    const QImage& image() const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.identity() == b.identity(); }

private:
    std::shared_ptr<const QImage> image_;
};

// Largest picture side and area a load accepts; a header that claims more is
// refused before any pixels are decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr qint64 kMaxPicturePixels = 32LL * 1024 * 1024;

} // namespace ui
