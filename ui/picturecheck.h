#pragma once
// What a picture file may hand to a decoder. A decoder's cost is not its
// file's size: text chunks inflate to gigabytes, a few bytes of scan header
// make a whole pass over the picture, a frame of one pixel is one more step
// of a walk. So the container is walked here first, over plain bytes, and the
// decoder gets only the parts that make the first picture, or nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mogu {

// A game's pictures fill 34-pixel holes; these leave room for a photograph.
inline constexpr std::size_t kMaxPictureFileBytes = 4 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::int64_t kMaxPicturePixels = 4LL * 1024 * 1024;
// A progressive JPEG's scans each pass over the blocks they cover: at most
// this many scans, and at most this many coefficients visited over all of
// them (16 sequential passes over the largest picture in three components,
// several times what a progressive photograph takes).
inline constexpr int kMaxJpegScans = 300;
inline constexpr std::int64_t kMaxJpegCoefficients = 16 * 3 * kMaxPicturePixels;
// How much more than its rows a PNG's compressed data may inflate to.
inline constexpr std::int64_t kMaxPngSlack = 1024 * 1024;
// Segments (tables, scans, markers) a JPEG may hand its decoder.
inline constexpr int kMaxJpegSegments = 4096;

// Whether a picture of these sides is within the limits above.
constexpr bool withinPictureLimits(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width * height <= kMaxPicturePixels;
}

enum class PictureFormat { Bmp, Ico, Jpeg, Gif, Png };

// A verdict on bytes already read: how the file was read is the bounded
// reader's to say (mogu::RegularFile::State), before the check. A picture
// that fails either is skipped as a missing one is and no verdict is ever
// shown, so neither outcome is mapped onto the other.
struct CheckedPicture {
    enum class Verdict {
        Accepted,
        NotAPicture, // none of the formats read here
        Damaged,     // the container's structure is broken before its first picture
        TooLarge,    // a side or the area is beyond the limits
        TooCostly,   // more scans, coefficients, segments or data than a decoder may be asked for
    } verdict = Verdict::NotAPicture;
    PictureFormat format = PictureFormat::Bmp;
    int width = 0; // as the container says, for a GIF its logical screen when larger
    int height = 0;
    // When accepted: what the decoder gets, the file itself or a copy holding
    // only its first picture (ancillary chunks, comments, metadata and later
    // frames or icons left out).
    std::string bytes;

    explicit operator bool() const { return verdict == Verdict::Accepted; }
};

// Judges a BMP, ICO, JPEG, GIF or PNG file, an icon's entries by the first one
// (the one a decoder shows), a PNG inside an icon as a PNG.
CheckedPicture checkPicture(std::string_view file);

} // namespace mogu
