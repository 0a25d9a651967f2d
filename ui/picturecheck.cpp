#include "ui/picturecheck.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace mogu {

namespace {

using Verdict = CheckedPicture::Verdict;

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);

std::uint32_t byte(std::string_view s, std::size_t at) { return static_cast<unsigned char>(s[at]); }
std::uint32_t le16(std::string_view s, std::size_t at) { return byte(s, at) | byte(s, at + 1) << 8; }
std::uint32_t le32(std::string_view s, std::size_t at) { return le16(s, at) | le16(s, at + 2) << 16; }
std::uint32_t be16(std::string_view s, std::size_t at) { return byte(s, at) << 8 | byte(s, at + 1); }
std::uint32_t be32(std::string_view s, std::size_t at) { return be16(s, at) << 16 | be16(s, at + 2); }

void putLe16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
void putLe32(std::string& out, std::uint32_t v) {
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}

CheckedPicture refused(Verdict verdict, PictureFormat format) {
    CheckedPicture picture;
    picture.verdict = verdict;
    picture.format = format;
    return picture;
}

CheckedPicture accepted(PictureFormat format, std::int64_t width, std::int64_t height, std::string bytes) {
    CheckedPicture picture;
    picture.verdict = Verdict::Accepted;
    picture.format = format;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.bytes = std::move(bytes);
    return picture;
}

// The bytes a PNG's rows take before they are compressed, filter bytes
// included; 0 for a colour type and bit depth no decoder reads.
std::int64_t pngRowBytes(std::string_view header) {
    const std::int64_t width = be32(header, 0), height = be32(header, 4);
    const std::uint32_t depth = byte(header, 8), colour = byte(header, 9);
    const int channels = colour == 0 || colour == 3 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (channels == 0 || (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16))
        return 0;
    const auto rows = [&](std::int64_t w, std::int64_t h) {
        return w > 0 && h > 0 ? h * (1 + (w * channels * depth + 7) / 8) : 0;
    };
    if (byte(header, 12) == 0)
        return rows(width, height);
    // Adam7: seven passes over every 8 x 8 block, each from its own corner with its own steps.
    constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::int64_t total = 0;
    for (const auto& [x, y, dx, dy] : kPasses)
        total += rows((width - x + dx - 1) / dx, (height - y + dy - 1) / dy);
    return total;
}

// Whether the compressed rows end within kMaxPngSlack of the rows' size. A
// decoder inflates the whole stream, what is past its rows included, so a
// picture of a few pixels can hold gigabytes of zeros after them. It reads
// the data chunks in order, passing over empty ones, up to the stream's end
// and no further, and a stream whose chunks run out before its end is
// damaged to it. So only the stream's end or the budget decides here: a
// chunk used up (zlib's Z_BUF_ERROR, which an empty chunk gives at once)
// moves on to the next.
enum class Inflated { Within, Beyond, Damaged };
Inflated inflatesWithin(const std::vector<std::string_view>& data, std::int64_t rowBytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return Inflated::Damaged;
    const auto inflated = [&] {
        unsigned char scratch[65536];
        for (const std::string_view part : data) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
            stream.avail_in = static_cast<uInt>(part.size());
            for (;;) {
                stream.next_out = scratch;
                stream.avail_out = sizeof scratch;
                const int status = inflate(&stream, Z_NO_FLUSH);
                if (static_cast<std::int64_t>(stream.total_out) > rowBytes + kMaxPngSlack)
                    return Inflated::Beyond;
                if (status == Z_STREAM_END)
                    return Inflated::Within;
                if (status == Z_BUF_ERROR)
                    break;
                if (status != Z_OK)
                    return Inflated::Damaged;
            }
        }
        return Inflated::Damaged;
    }();
    inflateEnd(&stream);
    return inflated;
}

// The signature, IHDR, PLTE, tRNS and IDAT chunks, then IEND: every other
// ancillary chunk (texts, profiles, animation frames) is left out, a critical
// chunk no decoder knows refuses the file, and a file cut short ends where
// its last whole chunk ends.
CheckedPicture checkPng(std::string_view file) {
    std::string kept(kPngSignature);
    std::size_t at = kPngSignature.size();
    std::int64_t width = 0, height = 0;
    bool header = false;
    std::int64_t rowBytes = 0;
    std::vector<std::string_view> data;
    while (file.size() - at >= 12) {
        const std::uint32_t length = be32(file, at);
        if (length > 0x7FFFFFFF || length > file.size() - at - 12)
            break;
        const std::string_view type = file.substr(at + 4, 4);
        const std::string_view chunk = file.substr(at, 12 + std::size_t(length));
        at += chunk.size();
        if (!std::all_of(type.begin(), type.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
            return refused(Verdict::Damaged, PictureFormat::Png);
        if (!header) {
            if (type != "IHDR" || length != 13)
                return refused(Verdict::Damaged, PictureFormat::Png);
            width = be32(chunk, 8);
            height = be32(chunk, 12);
            if (!withinPictureLimits(width, height))
                return refused(Verdict::TooLarge, PictureFormat::Png);
            rowBytes = pngRowBytes(chunk.substr(8, 13));
            if (rowBytes == 0)
                return refused(Verdict::Damaged, PictureFormat::Png);
            header = true;
        } else if (type == "IHDR") {
            return refused(Verdict::Damaged, PictureFormat::Png);
        } else if (type == "IEND") {
            break;
        } else if (type != "PLTE" && type != "IDAT" && type != "tRNS") {
            if (type[0] >= 'A' && type[0] <= 'Z')
                return refused(Verdict::Damaged, PictureFormat::Png);
            continue;
        }
        if (type == "IDAT")
            data.push_back(chunk.substr(8, length));
        kept += chunk;
    }
    if (!header || data.empty())
        return refused(Verdict::Damaged, PictureFormat::Png);
    if (const Inflated rows = inflatesWithin(data, rowBytes); rows != Inflated::Within)
        return refused(rows == Inflated::Beyond ? Verdict::TooCostly : Verdict::Damaged, PictureFormat::Png);
    kept += kPngEnd;
    return accepted(PictureFormat::Png, width, height, std::move(kept));
}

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

// Where the next marker starts at or after `at`: an FF that is not a stuffed
// FF 00 or a fill byte before another FF. npos when the data ends first.
std::size_t nextMarker(std::string_view file, std::size_t at) {
    for (; at + 1 < file.size(); ++at) {
        if (byte(file, at) == 0xFF && byte(file, at + 1) != 0x00 && byte(file, at + 1) != 0xFF)
            return at;
    }
    return std::string_view::npos;
}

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

// Where the data sub-blocks that start at `at` end: past their terminator,
// or, when the file ends first, after the last whole sub-block.
struct SubBlocks {
    std::size_t end;
    bool closed;
};
SubBlocks subBlocks(std::string_view file, std::size_t at) {
    while (at < file.size()) {
        const std::size_t size = byte(file, at);
        if (size == 0)
            return {at + 1, true};
        if (file.size() - at - 1 < size)
            break;
        at += 1 + size;
    }
    return {at, false};
}

// The data of the sub-blocks that start at `at`, as far as they are whole.
std::string subBlockData(std::string_view file, std::size_t at) {
    std::string data;
    while (at < file.size()) {
        const std::size_t size = byte(file, at);
        if (size == 0 || file.size() - at - 1 < size)
            break;
        data += file.substr(at + 1, size);
        at += 1 + size;
    }
    return data;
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
        const std::string codes = subBlockData(file, data + 1);
        kept += control;
        kept += file.substr(at, data + 1 - at);
        putSubBlocks(kept, std::string_view(codes).substr(0, lzwBytesNeeded(codes, codeSize, frameWidth * frameHeight)));
        kept += ';';
        return accepted(PictureFormat::Gif, width, height, std::move(kept));
    }
    return refused(Verdict::Damaged, PictureFormat::Gif);
}

} // namespace

CheckedPicture checkPicture(std::string_view file) {
    if (file.starts_with("BM"))
        return checkBmp(file);
    if (file.starts_with(kPngSignature))
        return checkPng(file);
    if (file.starts_with("\xFF\xD8\xFF"))
        return checkJpeg(file);
    if (file.starts_with("GIF87a") || file.starts_with("GIF89a"))
        return checkGif(file);
    if (file.size() >= 6 && le16(file, 0) == 0 && (le16(file, 2) == 1 || le16(file, 2) == 2) && le16(file, 4) >= 1)
        return checkIco(file);
    return refused(Verdict::NotAPicture, PictureFormat::Bmp);
}

} // namespace mogu
