#pragma once
// The work a PNG decoder can be made to do by the bytes it is handed, counted
// without a decoder: how much its compressed rows inflate to. A decoder
// reads the data chunks in order, passing over empty ones, and inflates on
// to the stream's end or until the data run out, whatever its rows need.
// Plain C++ and zlib, so the fuzzer can use it too.
#include <cstdint>
#include <string_view>
#include <zlib.h>

namespace pngwork {

inline std::uint32_t be32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

inline std::uint32_t le32(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;)
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The PNG a picture file hands a decoder: the file itself, or an icon's
// first entry when that holds one; empty for anything else.
inline std::string_view pngIn(std::string_view file) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (file.starts_with(kSignature))
        return file;
    if (file.size() < 22 || !file.starts_with(std::string_view("\0\0", 2)))
        return {};
    const std::uint32_t size = le32(file, 14), offset = le32(file, 18);
    if (offset >= file.size() || !file.substr(offset).starts_with(kSignature))
        return {};
    return file.substr(offset, size);
}

// The bytes every data chunk of `png` inflates to, as one stream from the
// first chunk on, counted up to `cap` (and a little past it).
inline std::int64_t inflatedBytes(std::string_view png, std::int64_t cap) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    unsigned char scratch[65536];
    bool going = true;
    for (std::size_t at = 8; going && png.size() >= at + 12;) {
        const std::uint32_t length = be32(png, at);
        if (length > png.size() - at - 12)
            break;
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IEND")
            break;
        if (type == "IDAT") {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.data() + at + 8));
            stream.avail_in = length;
            int status = Z_OK;
            while (status == Z_OK && static_cast<std::int64_t>(stream.total_out) <= cap) {
                stream.next_out = scratch;
                stream.avail_out = sizeof scratch;
                status = inflate(&stream, Z_NO_FLUSH);
            }
            going = status == Z_BUF_ERROR && static_cast<std::int64_t>(stream.total_out) <= cap;
        }
        at += 12 + std::size_t(length);
    }
    const auto total = static_cast<std::int64_t>(stream.total_out);
    inflateEnd(&stream);
    return total;
}

// The most a picture of `width` by `height` may inflate to: its rows at 8
// bytes a pixel, a filter byte before each row of the seven interlace passes
// (fewer than 2 a line and 7), and the slack the check allows past them.
inline std::int64_t inflateBound(std::int64_t width, std::int64_t height, std::int64_t slack) {
    return 8 * width * height + 2 * height + 7 + slack;
}

} // namespace pngwork
