#include "ui/picturecheck/containers.h"

#include <algorithm>
#include <vector>

namespace mogu::pictures {
namespace {

// Where the next marker starts at or after `at`: an FF that is not a stuffed
// FF 00 or a fill byte before another FF. npos when the data ends first.
std::size_t nextMarker(std::string_view file, std::size_t at) {
    for (; at + 1 < file.size(); ++at) {
        if (byte(file, at) == 0xFF && byte(file, at + 1) != 0x00 && byte(file, at + 1) != 0xFF)
            return at;
    }
    return std::string_view::npos;
}

} // namespace

// Frame and scan segments are kept with the entropy-coded data after them;
// comments and application segments other than JFIF and Adobe's are left
// out. Each scan is costed by the blocks of its components times the
// coefficients of its band.
CheckedPicture checkJpeg(std::string_view file) {
    struct Component {
        int id, h, v;
    };
    std::vector<Component> components;
    std::int64_t width = 0, height = 0;
    int maxH = 1, maxV = 1;
    bool progressive = false;
    int scans = 0, segments = 0;
    std::int64_t coefficients = 0;

    std::string kept(file.substr(0, 2));
    std::size_t at = 2;
    bool keepTail = true; // the bytes after a kept segment (a scan's data) up to the next marker
    for (;;) {
        const std::size_t marker = nextMarker(file, at);
        if (marker == std::string_view::npos) {
            if (keepTail)
                kept += file.substr(at);
            break;
        }
        if (keepTail)
            kept += file.substr(at, marker - at);
        const std::uint32_t code = byte(file, marker + 1);
        if (code == 0xD9)
            break;
        if (code == 0xD8)
            return refused(Verdict::Damaged, PictureFormat::Jpeg);
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            kept += file.substr(marker, 2);
            at = marker + 2;
            keepTail = true;
            continue;
        }
        if (file.size() - marker < 4)
            break;
        const std::size_t length = be16(file, marker + 2);
        if (length < 2)
            return refused(Verdict::Damaged, PictureFormat::Jpeg);
        if (file.size() - marker - 2 < length)
            break;
        const std::string_view body = file.substr(marker + 4, length - 2);
        at = marker + 2 + length;

        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) {
            if (!components.empty() || body.size() < 6)
                return refused(Verdict::Damaged, PictureFormat::Jpeg);
            height = be16(body, 1);
            width = be16(body, 3);
            const std::size_t count = byte(body, 5);
            if (count == 0 || body.size() < 6 + 3 * count)
                return refused(Verdict::Damaged, PictureFormat::Jpeg);
            // A height of 0 waits for a line count after the first scan, which the decoders here refuse.
            if (!withinPictureLimits(width, height))
                return refused(height == 0 ? Verdict::Damaged : Verdict::TooLarge, PictureFormat::Jpeg);
            for (std::size_t i = 0; i < count; ++i) {
                const int sampling = static_cast<int>(byte(body, 7 + 3 * i));
                const Component component{static_cast<int>(byte(body, 6 + 3 * i)), std::max(1, sampling >> 4),
                                          std::max(1, sampling & 15)};
                maxH = std::max(maxH, component.h);
                maxV = std::max(maxV, component.v);
                components.push_back(component);
            }
            progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
        } else if (code == 0xDA) {
            if (components.empty() || body.empty())
                return refused(Verdict::Damaged, PictureFormat::Jpeg);
            const std::size_t count = byte(body, 0);
            if (count == 0 || body.size() < 1 + 2 * count + 3)
                return refused(Verdict::Damaged, PictureFormat::Jpeg);
            const std::int64_t start = std::min<std::int64_t>(byte(body, 1 + 2 * count), 63);
            const std::int64_t end = std::min<std::int64_t>(byte(body, 2 + 2 * count), 63);
            const std::int64_t band = progressive ? std::max<std::int64_t>(end - start + 1, 1) : 64;
            for (std::size_t i = 0; i < count; ++i) {
                const int id = static_cast<int>(byte(body, 1 + 2 * i));
                const auto component =
                    std::find_if(components.begin(), components.end(), [id](const Component& c) { return c.id == id; });
                if (component == components.end())
                    return refused(Verdict::Damaged, PictureFormat::Jpeg);
                const std::int64_t columns = ((width * component->h + maxH - 1) / maxH + 7) / 8;
                const std::int64_t rows = ((height * component->v + maxV - 1) / maxV + 7) / 8;
                coefficients += columns * rows * band;
            }
            if (++scans > kMaxJpegScans || coefficients > kMaxJpegCoefficients)
                return refused(Verdict::TooCostly, PictureFormat::Jpeg);
        }
        keepTail = !((code >= 0xE1 && code <= 0xEF && code != 0xEE) || code == 0xFE);
        if (!keepTail)
            continue;
        if (++segments > kMaxJpegSegments)
            return refused(Verdict::TooCostly, PictureFormat::Jpeg);
        kept += file.substr(marker, 2 + length);
    }
    if (components.empty() || scans == 0)
        return refused(Verdict::Damaged, PictureFormat::Jpeg);
    kept += "\xFF\xD9";
    return accepted(PictureFormat::Jpeg, width, height, std::move(kept));
}

} // namespace mogu::pictures
