#include "ui/picturecheck/containers.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace mogu::pictures {
namespace {

constexpr std::string_view kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);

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

} // namespace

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

} // namespace mogu::pictures
