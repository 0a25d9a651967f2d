#pragma once
// Picture files the tests, the benchmarks and the fuzzer's seeds make for
// themselves: Qt's encoders for BMP, ICO, JPEG and PNG, GIF by hand, and the
// pieces hostile files are made of (PNG chunks, JPEG scans, GIF frames, icon
// entries). Qt Gui only.
#include "support/bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace pictures {

using support::put16;
using support::put32;

// A brown head over green grass on a transparent ground.
inline QImage sample(int width = 24, int height = 20) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor(128, 64, 0));
    painter.drawEllipse(2, 2, width - 6, height - 5);
    painter.fillRect(0, height - 4, width, 4, Qt::green);
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A four-colour GIF of `frames` frames of the same size, each with its own
// image block; a clear code after every two pixels keeps every LZW code
// three bits wide. Qt writes no GIF.
inline QByteArray gif(int width, int height, int frames = 1) {
    QByteArray bytes = "GIF89a";
    bytes += QByteArray(4, '\0');
    put16(bytes, 6, quint16(width));
    put16(bytes, 8, quint16(height));
    bytes += QByteArray::fromHex("910000" "000000" "ff0000" "00ff00" "804000");

    QByteArray data;
    quint32 bits = 0;
    int used = 0;
    const auto code = [&](quint32 c) {
        bits |= c << used;
        used += 3;
        for (; used >= 8; used -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    };
    for (int i = 0; i < width * height; ++i) {
        if (i % 2 == 0)
            code(4);
        code(quint32((i / width + i % width) % 4));
    }
    code(5);
    if (used > 0)
        data += char(bits & 0xFF);
    QByteArray image = QByteArray::fromHex("2c00000000") + QByteArray(5, '\0');
    put16(image, 5, quint16(width));
    put16(image, 7, quint16(height));
    image += char(2); // LZW minimum code size
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        image += char(block.size());
        image += block;
    }
    image += '\0';

    bytes.reserve(bytes.size() + image.size() * frames + 1);
    for (int frame = 0; frame < frames; ++frame)
        bytes += image;
    return bytes + ';';
}

// A GIF whose one frame's codes first build a table entry of every length up
// to 4090 pixels, then stand for that longest entry `repeats` times: each
// 12-bit code costs a decoder 4090 pixels, whatever the frame's size.
inline QByteArray lzwBomb(int width, int height, int repeats) {
    QByteArray bytes = gif(width, height, 0);
    bytes.chop(1); // the trailer
    QByteArray image = QByteArray::fromHex("2c00000000") + QByteArray(5, '\0');
    put16(image, 5, quint16(width));
    put16(image, 7, quint16(height));
    image += char(2);
    QByteArray data;
    quint32 bits = 0;
    int used = 0;
    const auto code = [&](quint32 c, int size) {
        bits |= c << used;
        used += size;
        for (; used >= 8; used -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    };
    int size = 3;
    code(4, size); // clear
    code(0, size);
    // Each code is the entry about to be made: the previous string and its first pixel.
    for (quint32 next = 6; next < 4096;) {
        code(next, size);
        if (++next == (1u << size) && size < 12)
            ++size;
    }
    for (int i = 0; i < repeats; ++i)
        code(4095, 12);
    code(5, 12);
    if (used > 0)
        data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        image += char(block.size());
        image += block;
    }
    return bytes + image + '\0' + ';';
}

// `gif` with `blocks` (extensions) put in before its first image.
inline QByteArray withGifBlocks(const QByteArray& gif, const QByteArray& blocks) {
    const qsizetype image = gif.indexOf(QByteArray::fromHex("2c00000000"), 13);
    return gif.left(image) + blocks + gif.mid(image);
}

// An extension block of `label` holding `data` in sub-blocks.
inline QByteArray gifExtension(char label, const QByteArray& data) {
    QByteArray block("\x21", 1);
    block += label;
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray part = data.mid(at, 255);
        block += char(part.size());
        block += part;
    }
    return block + '\0';
}

// CRC-32 as a PNG chunk carries it.
inline quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    const quint32 length = quint32(data.size());
    for (int i = 0; i < 4; ++i)
        chunk[i] = char(length >> (24 - 8 * i));
    const QByteArray body = type + data;
    const quint32 crc = crc32(body);
    chunk += body;
    for (int i = 0; i < 4; ++i)
        chunk += char(crc >> (24 - 8 * i));
    return chunk;
}

// `bytes` as one zlib stream, without Qt's length prefix.
inline QByteArray zlibStream(const QByteArray& bytes) { return qCompress(bytes, 9).mid(4); }

// A zTXt chunk of `key` whose text inflates to `size` bytes.
inline QByteArray compressedText(qsizetype size, const QByteArray& key = "Comment") {
    return pngChunk("zTXt", key + QByteArray("\0\0", 2) + zlibStream(QByteArray(size, 'a')));
}

// A grey PNG of `width` by `height` whose data chunks hold `data`, each
// part as it stands (a zlib stream, a piece of one, or nothing).
inline QByteArray greyPngOfChunks(int width, int height, const QByteArrayList& data) {
    QByteArray header(13, '\0');
    for (int i = 0; i < 4; ++i) {
        header[i] = char(quint32(width) >> (24 - 8 * i));
        header[4 + i] = char(quint32(height) >> (24 - 8 * i));
    }
    header[8] = 8; // bits, then colour type 0 (grey), compression, filter and interlace 0
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    for (const QByteArray& part : data)
        png += pngChunk("IDAT", part);
    return png + pngChunk("IEND", {});
}

// The same with one data chunk holding `rows` compressed: the rows, each
// after its filter byte, and whatever follows them.
inline QByteArray greyPng(int width, int height, const QByteArray& rows) {
    return greyPngOfChunks(width, height, {zlibStream(rows)});
}

// `png` with `chunks` put in straight after its header chunk.
inline QByteArray withPngChunks(const QByteArray& png, const QByteArray& chunks) {
    constexpr qsizetype kAfterHeader = 8 + 12 + 13;
    return png.left(kAfterHeader) + chunks + png.mid(kAfterHeader);
}

// An icon whose first entry (of `entries`) holds `image`, a PNG or a bitmap
// without its file header, sized `width` by `height` (0 for 256 or more).
inline QByteArray icon(const QByteArray& image, int width, int height, int entries = 1) {
    QByteArray bytes = QByteArray::fromHex("000001000000");
    put16(bytes, 4, quint16(entries));
    const quint32 first = quint32(6 + 16 * entries);
    for (int i = 0; i < entries; ++i) {
        QByteArray entry(16, '\0');
        entry[0] = char(width);
        entry[1] = char(height);
        put16(entry, 4, 1);
        put16(entry, 6, 32);
        put32(entry, 8, quint32(image.size()));
        put32(entry, 12, first);
        bytes += entry;
    }
    return bytes + image;
}

// `jpeg` (a progressive colour JPEG as Qt writes it) with `count` copies of
// `scan` before its end: a scan header whose data is missing costs a decoder
// a pass over every block all the same.
inline QByteArray withScans(const QByteArray& jpeg, const QByteArray& scan, int count) {
    QByteArray bytes = jpeg.left(jpeg.size() - 2);
    bytes.reserve(bytes.size() + scan.size() * count + 2);
    for (int i = 0; i < count; ++i)
        bytes += scan;
    return bytes + "\xff\xd9";
}
// A refinement of the DC coefficients of all three components.
inline const QByteArray kDcRefinementScan = QByteArray::fromHex("ffda000c03010002110311000010");
// A first pass over all the luma's AC coefficients.
inline const QByteArray kLumaAcScan = QByteArray::fromHex("ffda0008010100013f00");

} // namespace pictures
