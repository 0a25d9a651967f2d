#include "ui/picturecheck/containers.h"

#include <algorithm>

namespace mogu::pictures {

// A decoder shows an icon's first entry: the copy holds that entry alone, a
// PNG in it checked as a PNG, a bitmap in it sized as the decoder sizes it
// (the entry's byte sides, or its bitmap header's when they are 0).
CheckedPicture checkIco(std::string_view file) {
    constexpr std::size_t kHeader = 6, kEntry = 16;
    if (file.size() < kHeader + kEntry)
        return refused(Verdict::Damaged, PictureFormat::Ico);
    const std::string_view entry = file.substr(kHeader, kEntry);
    const std::size_t declared = le32(entry, 8);
    const std::size_t offset = le32(entry, 12);
    if (offset < kHeader + kEntry || offset >= file.size())
        return refused(Verdict::Damaged, PictureFormat::Ico);
    const std::string_view image = file.substr(offset, std::min(declared, file.size() - offset));

    std::string inner;
    std::int64_t width = 0, height = 0;
    if (image.starts_with(kPngSignature)) {
        CheckedPicture png = checkPng(image);
        if (!png)
            return refused(png.verdict, PictureFormat::Ico);
        width = png.width;
        height = png.height;
        inner = std::move(png.bytes);
    } else {
        if (image.size() < 40)
            return refused(Verdict::Damaged, PictureFormat::Ico);
        width = byte(entry, 0) ? byte(entry, 0) : static_cast<std::int32_t>(le32(image, 4));
        height = byte(entry, 1) ? byte(entry, 1) : static_cast<std::int32_t>(le32(image, 8)) / 2;
        if (!withinPictureLimits(width, height))
            return refused(Verdict::TooLarge, PictureFormat::Ico);
        inner = image;
    }
    std::string kept(file.substr(0, 4));
    putLe16(kept, 1);
    kept += entry.substr(0, 8);
    putLe32(kept, static_cast<std::uint32_t>(inner.size()));
    putLe32(kept, static_cast<std::uint32_t>(kHeader + kEntry));
    kept += inner;
    return accepted(PictureFormat::Ico, width, height, std::move(kept));
}

} // namespace mogu::pictures
