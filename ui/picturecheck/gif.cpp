#include "ui/picturecheck/containers.h"

#include <algorithm>
#include <vector>

namespace mogu::pictures {
namespace {

// Where the data sub-blocks that start at `at` end: past their terminator,
// or, when the file ends first, after the last whole sub-block; `data`, when
// given, gets what the whole sub-blocks hold.
struct SubBlocks {
    std::size_t end;
    bool closed;
};
SubBlocks subBlocks(std::string_view file, std::size_t at, std::string* data = nullptr) {
    while (at < file.size()) {
        const std::size_t size = byte(file, at);
        if (size == 0)
            return {at + 1, true};
        if (file.size() - at - 1 < size)
            break;
        if (data)
            *data += file.substr(at + 1, size);
        at += 1 + size;
    }
    return {at, false};
}

void putSubBlocks(std::string& out, std::string_view data) {
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string_view block = data.substr(at, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    out += '\0';
}

// How many bytes of a frame's LZW codes a decoder needs to give the frame's
// `pixels` pixels, or to reach the end code. A decoder reads on to the end
// of the data, and one code can stand for four thousand pixels, so a few
// megabytes past a full frame cost it billions of steps. The table is kept
// as the decoders here keep it: an entry per code after the first, a code
// beyond the table standing for the previous code and its first pixel.
std::size_t lzwBytesNeeded(std::string_view data, int minimumCodeSize, std::int64_t pixels) {
    constexpr int kCodes = 4096;
    const int clear = 1 << minimumCodeSize;
    std::vector<std::int32_t> lengths(kCodes, 1);
    int codeSize = minimumCodeSize + 1, next = clear + 2, nextWider = 2 * clear;
    bool first = true;
    int previous = 0;
    std::int64_t produced = 0;
    std::uint32_t bits = 0;
    int held = 0;
    const auto lengthOf = [&](int code) { return code >= clear + 2 && code < next ? lengths[code] : 1; };
    for (std::size_t at = 0; at < data.size(); ++at) {
        bits |= byte(data, at) << held;
        held += 8;
        while (held >= codeSize) {
            const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
            bits >>= codeSize;
            held -= codeSize;
            if (code == clear) {
                codeSize = minimumCodeSize + 1;
                next = clear + 2;
                nextWider = 2 * clear;
                first = true;
                continue;
            }
            if (code == clear + 1)
                return at + 1;
            if (first) {
                produced += 1;
                first = false;
            } else {
                produced += code >= next ? lengthOf(previous) + 1 : lengthOf(code);
                if (next < kCodes) {
                    lengths[next] = lengthOf(previous) + 1;
                    if (++next >= nextWider && nextWider < kCodes) {
                        nextWider *= 2;
                        ++codeSize;
                    }
                }
            }
            previous = code;
            if (produced >= pixels)
                return at + 1;
        }
    }
    return data.size();
}

} // namespace

// The header, the global colour table, the graphic control of the first
// image (its transparency) and the first image as far as its codes fill it:
// the frames after it, and the comments and application blocks, are left out.
CheckedPicture checkGif(std::string_view file) {
    if (file.size() < 13)
        return refused(Verdict::Damaged, PictureFormat::Gif);
    const std::int64_t screenWidth = le16(file, 6);
    const std::int64_t screenHeight = le16(file, 8);
    std::size_t at = 13;
    if (byte(file, 10) & 0x80)
        at += std::size_t(3) << ((byte(file, 10) & 7) + 1);
    std::string kept(file.substr(0, std::min(at, file.size())));
    std::string_view control;
    while (at < file.size()) {
        const std::uint32_t introducer = byte(file, at);
        if (introducer == 0x21 && at + 1 < file.size()) {
            const SubBlocks blocks = subBlocks(file, at + 2);
            if (!blocks.closed)
                break;
            if (byte(file, at + 1) == 0xF9)
                control = file.substr(at, blocks.end - at);
            at = blocks.end;
            continue;
        }
        if (introducer != 0x2C || file.size() - at < 11)
            break;
        const std::int64_t left = le16(file, at + 1), top = le16(file, at + 3);
        const std::int64_t frameWidth = le16(file, at + 5), frameHeight = le16(file, at + 7);
        std::size_t data = at + 10;
        if (byte(file, at + 9) & 0x80)
            data += std::size_t(3) << ((byte(file, at + 9) & 7) + 1);
        if (data >= file.size() || frameWidth == 0 || frameHeight == 0)
            return refused(Verdict::Damaged, PictureFormat::Gif);
        const std::int64_t width = std::max(screenWidth, left + frameWidth);
        const std::int64_t height = std::max(screenHeight, top + frameHeight);
        if (!withinPictureLimits(width, height))
            return refused(Verdict::TooLarge, PictureFormat::Gif);
        const int codeSize = static_cast<int>(byte(file, data));
        if (codeSize > 11)
            return refused(Verdict::Damaged, PictureFormat::Gif);
        std::string codes;
        subBlocks(file, data + 1, &codes);
        kept += control;
        kept += file.substr(at, data + 1 - at);
        putSubBlocks(kept, std::string_view(codes).substr(0, lzwBytesNeeded(codes, codeSize, frameWidth * frameHeight)));
        kept += ';';
        return accepted(PictureFormat::Gif, width, height, std::move(kept));
    }
    return refused(Verdict::Damaged, PictureFormat::Gif);
}

} // namespace mogu::pictures
