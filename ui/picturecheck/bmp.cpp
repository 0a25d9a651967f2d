#include "ui/picturecheck/containers.h"

namespace mogu::pictures {

// A bitmap holds one picture, which its decoder reads as its header sizes
// it: the file goes on whole once its sides are within the limits.
CheckedPicture checkBmp(std::string_view file) {
    if (file.size() < 26)
        return refused(Verdict::Damaged, PictureFormat::Bmp);
    const std::uint32_t headerSize = le32(file, 14);
    std::int64_t width = 0, height = 0;
    if (headerSize == 12) {
        width = le16(file, 18);
        height = le16(file, 20);
    } else {
        width = static_cast<std::int32_t>(le32(file, 18));
        height = static_cast<std::int32_t>(le32(file, 22));
    }
    if (!withinPictureLimits(width, height < 0 ? -height : height))
        return refused(Verdict::TooLarge, PictureFormat::Bmp);
    return accepted(PictureFormat::Bmp, width, height < 0 ? -height : height, std::string(file));
}

} // namespace mogu::pictures
