/*
 * Each check reads header fields from a view of the file at offsets it has first compared with the
 * view's size, then returns through refused or accepted. The icon check also calls the PNG check
 * on its first entry and writes a new directory around the result with the little-endian writers.
 */
#pragma once
// What the checks of the five containers share: reading and writing
// little- and big-endian numbers over plain bytes, the two verdicts, and
// each container's check, which ui/picturecheck.cpp picks by the file's
// first bytes.
#include "ui/picturecheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace mogu::pictures {

using Verdict = CheckedPicture::Verdict;

inline constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The cast stops bytes from 0x80 up being sign-extended: FF reads as 255. The index is unchecked
// here.
inline std::uint32_t byte(std::string_view s, std::size_t at) { return static_cast<unsigned char>(s[at]); }
inline std::uint32_t le16(std::string_view s, std::size_t at) { return byte(s, at) | byte(s, at + 1) << 8; }
inline std::uint32_t le32(std::string_view s, std::size_t at) { return le16(s, at) | le16(s, at + 2) << 16; }
inline std::uint32_t be16(std::string_view s, std::size_t at) { return byte(s, at) << 8 | byte(s, at + 1); }
inline std::uint32_t be32(std::string_view s, std::size_t at) { return be16(s, at) << 16 | be16(s, at + 2); }

inline void putLe16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
// Low half first: 22 is written as 16 00 00 00.
inline void putLe32(std::string& out, std::uint32_t v) {
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}

// Sides stay 0 and bytes empty.
inline CheckedPicture refused(Verdict verdict, PictureFormat format) {
    CheckedPicture picture;
    picture.verdict = verdict;
    picture.format = format;
    return picture;
}

// Callers have passed withinPictureLimits, so narrowing the sides to int loses nothing.
inline CheckedPicture accepted(PictureFormat format, std::int64_t width, std::int64_t height, std::string bytes) {
    CheckedPicture picture;
    picture.verdict = Verdict::Accepted;
    picture.format = format;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.bytes = std::move(bytes);
    return picture;
}

CheckedPicture checkBmp(std::string_view file);
CheckedPicture checkIco(std::string_view file);
CheckedPicture checkJpeg(std::string_view file);
CheckedPicture checkGif(std::string_view file);
// The view must already start with kPngSignature; a shorter one would wrap the first size
// subtraction.
CheckedPicture checkPng(std::string_view file);

} // namespace mogu::pictures
