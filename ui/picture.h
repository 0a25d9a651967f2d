#pragma once
// Pictures with identity: assigning a picture to several image boxes shares
// the one picture, and the empty picture's identity is 0.
#include "ui/picturecheck.h"
#include "settings/regularfile.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

namespace ui {

class OutsideFiles;
struct PictureFile;

class Picture {
public:
    Picture() = default; // the empty picture
    explicit Picture(QImage image);

    // How a load opens its file (open(2) unless a test says otherwise).
    using OpenCall = mogu::OpenCall;

    // A new picture from a BMP, ICO, JPEG, GIF or PNG file, found through
    // `files` (relative to `folder`, else to the working folder); an empty
    // name gives the empty picture. Nothing when the file is missing, no regular file (a FIFO, a
    // device, a folder), larger than kMaxPictureFileBytes, not a picture,
    // damaged, or too large or too costly to decode (mogu::checkPicture).
    // The open never waits, and what is decoded is the file that was opened.
    // A name of the kit's own pictures that `files` does not find gives the
    // kit's picture (kitPicture()); a file of that name still wins.
    static std::optional<Picture> load(const QString& fileName, OutsideFiles& files, const QString& folder = {});
    // The same load, with what it found on the way.
    static PictureFile loadFile(const QString& fileName, OutsideFiles& files, const QString& folder = {});
    // The same through a door of its own.
    static std::optional<Picture> load(const QString& fileName, const OpenCall& openFile = {});
    // The picture in a file's bytes, after the same check.
    static std::optional<Picture> decode(std::string_view file);
    // The picture in bytes the check accepted.
    static std::optional<Picture> decode(const mogu::CheckedPicture& checked);
    // The kit's own picture a game's picture name stands for: the maker's
    // default names ("mogu.ico", "kihon.ico") in any letter case, as Windows
    // finds them beside the kit's programs. Nothing for any other name.
    static std::optional<Picture> kitPicture(const QString& fileName);

    // A picture of its own, with an identity of its own, sharing these pixels.
    Picture duplicate() const { return isEmpty() ? Picture() : Picture(*image_); }

    quintptr identity() const { return reinterpret_cast<quintptr>(image_.get()); }
    bool isEmpty() const { return !image_; }
    const QImage& image() const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.identity() == b.identity(); }

private:
    std::shared_ptr<const QImage> image_;
};

// A picture's file as a load found it: what was opened, how it was read, the
// check's verdict, and the picture, or nothing where a step failed.
struct PictureFile {
    QString path; // the file opened; "" for no name, and for the kit's own picture
    mogu::RegularFile::State fileState = mogu::RegularFile::State::Missing;
    // When read: the verdict, and when accepted the bytes the decoder was given.
    mogu::CheckedPicture checked;
    std::optional<Picture> picture;
};

} // namespace ui
