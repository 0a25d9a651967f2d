// Build-time tool: writes the files the kit ships beside its two programs, the
// default mole and hole icons, the hit sound and a sample game with every maker
// default. Usage: mogu_assetgen KIT_FOLDER
#include "assets/builtin.h"
#include "settings/keys.h"
#include "settings/profile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

void put16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}

// A one-image ICO file, 4 bits per pixel with an AND mask; empty when the picture
// needs more than 16 colours or is larger than 256×256.
QByteArray encodeIco(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    if (width < 1 || height < 1 || width > 256 || height > 256)
        return {};

    constexpr int kMasked = -1;
    std::vector<QRgb> palette;
    std::vector<int> indices;
    std::vector<bool> masked;
    const auto indexOf = [&palette](QRgb rgb) {
        const auto found = std::find(palette.begin(), palette.end(), rgb);
        if (found != palette.end())
            return int(found - palette.begin());
        palette.push_back(rgb);
        return int(palette.size()) - 1;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            masked.push_back(qAlpha(pixel) < 128);
            indices.push_back(masked.back() ? kMasked : indexOf(pixel & 0xFFFFFF));
        }
    }
    // Windows draws a masked pixel as screen XOR colour, so masked pixels must be black.
    if (std::find(masked.begin(), masked.end(), true) != masked.end()) {
        const int black = indexOf(0);
        std::replace(indices.begin(), indices.end(), kMasked, black);
    }
    if (palette.size() > 16)
        return {};

    const quint32 xorStride = quint32((width * 4 + 31) / 32 * 4);
    const quint32 andStride = quint32((width + 31) / 32 * 4);
    const quint32 bitsBytes = (xorStride + andStride) * quint32(height);
    constexpr quint32 kHeaderBytes = 40;
    constexpr quint32 kPaletteBytes = 16 * 4;
    constexpr quint32 kDirectoryBytes = 6 + 16;

    QByteArray out;
    put16(out, 0); // reserved
    put16(out, 1); // icon
    put16(out, 1); // one image
    out.append(char(width & 0xFF)); // 256 is stored as 0
    out.append(char(height & 0xFF));
    out.append(char(16)); // colours in the palette
    out.append(char(0));
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    put32(out, kHeaderBytes + kPaletteBytes + bitsBytes);
    put32(out, kDirectoryBytes);

    put32(out, kHeaderBytes);
    put32(out, quint32(width));
    put32(out, quint32(height) * 2); // the colour bits and the mask stacked
    put16(out, 1);
    put16(out, 4);
    put32(out, 0); // uncompressed
    put32(out, bitsBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (std::size_t i = 0; i < 16; ++i) {
        const QRgb rgb = i < palette.size() ? palette[i] : 0;
        out.append(char(qBlue(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qRed(rgb)));
        out.append(char(0));
    }
    // Both bitmaps run bottom row first; the left pixel sits in the high bits.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(int(xorStride), '\0');
        for (int x = 0; x < width; ++x) {
            const int index = indices[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(int(andStride), '\0');
        for (int x = 0; x < width; ++x) {
            if (masked[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

// The hit sound, a short wooden "pock": a sine whose pitch drops fast while it
// dies away, as a PCM 16-bit mono 22050 Hz wave file.
QByteArray encodeHitSound()
{
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate * 15 / 100;
    constexpr double kFadeSamples = kRate * 0.01;

    QByteArray pcm;
    double phase = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        const double t = double(i) / kRate;
        const double frequency = 420.0 + 680.0 * std::exp(-t / 0.018);
        phase += 2.0 * std::numbers::pi * frequency / kRate;
        const double attack = std::min(1.0, t / 0.0015);
        const double tail = std::min(1.0, (kSamples - 1 - i) / kFadeSamples); // no click at the end
        const double level = 0.72 * attack * tail * std::exp(-t / 0.03);
        const double value = level * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
        put16(pcm, quint16(qint16(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0))));
    }

    QByteArray out;
    out.append("RIFF");
    put32(out, quint32(36 + pcm.size()));
    out.append("WAVE");
    out.append("fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2); // bytes per second
    put16(out, 2);         // bytes per sample frame
    put16(out, 16);
    out.append("data");
    put32(out, quint32(pcm.size()));
    out.append(pcm);
    return out;
}

bool saveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "mogu_assetgen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool writeIcon(const QString& path, mogu::assets::Builtin picture)
{
    const QByteArray bytes = encodeIco(mogu::assets::image(picture));
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "mogu_assetgen: %s: the picture does not fit a 16-colour icon\n",
                     qPrintable(path));
        return false;
    }
    return saveFile(path, bytes);
}

// The file the maker writes into an empty folder with every default, made in
// memory and saved whole, so no stale entry survives.
bool writeSampleGame(const QString& path)
{
    mogu::Profile game;
    for (const mogu::KeySpec& entry : mogu::kKeys) {
        const mogu::WriteResult result = game.put(mogu::kSection, entry.key, entry.makerDefault);
        if (!result) {
            std::fprintf(stderr, "mogu_assetgen: cannot store %.*s (write status %d)\n", int(entry.key.size()),
                         entry.key.data(), int(result.status));
            return false;
        }
    }
    return saveFile(path, QByteArray::fromStdString(game.bytes()));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mogu_assetgen KIT_FOLDER\n");
        return 2;
    }
    const QDir kit(QFile::decodeName(argv[1]));
    if (!kit.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "mogu_assetgen: cannot create %s\n", argv[1]);
        return 1;
    }
    const bool ok = writeIcon(kit.filePath(QStringLiteral("mogu.ico")), mogu::assets::Builtin::Mole)
        && writeIcon(kit.filePath(QStringLiteral("kihon.ico")), mogu::assets::Builtin::Hole)
        && saveFile(kit.filePath(QStringLiteral("!!.wav")), encodeHitSound())
        && writeSampleGame(kit.filePath(QStringLiteral("sample.mogu")));
    return ok ? 0 : 1;
}
