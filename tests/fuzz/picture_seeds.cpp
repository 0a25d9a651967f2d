// Writes the picture fuzzer's seeds into the folder named: one small file of
// each format and of each shape the check takes apart (texts in a PNG, a PNG
// in an icon, data past a PNG's rows, empty data chunks, streams after the
// rows' one, data after the end, extra scans, frames, extensions and long
// codes in a GIF).
// Usage: picture_seeds FOLDER
#include "support/files.h"
#include "support/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_seeds FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using namespace pictures;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage image = sample(12, 10);
    const QByteArray png = encoded(image, "png");
    const QByteArray ico = encoded(image, "ico");
    const QByteArray jpeg = encoded(image, "jpeg", true);
    const QByteArray texts = compressedText(100) + pngChunk("tEXt", QByteArray("Title\0mole", 10));
    const std::pair<const char*, QByteArray> seeds[] = {
        {"plain.bmp", encoded(image, "bmp")},
        {"plain.ico", ico},
        {"icons.ico", icon(ico.mid(22), 12, 10, 2)},
        {"png-in-icon.ico", icon(withPngChunks(png, texts), 12, 10)},
        {"plain.png", png},
        {"texts.png", withPngChunks(png, texts)},
        {"baseline.jpg", encoded(image, "jpeg")},
        {"progressive.jpg", jpeg},
        {"scans.jpg", withScans(jpeg, kDcRefinementScan, 3)},
        {"comment.jpg", jpeg.left(2) + QByteArray::fromHex("fffe0006") + "mole" + jpeg.mid(2)},
        {"frames.gif", gif(4, 3, 3)},
        {"long-codes.gif", lzwBomb(4, 3, 4)},
        {"past-its-rows.png", greyPng(4, 4, QByteArray(4 * 5 + 100, '\0'))},
        // Past its rows by more than the check allows, behind an empty data chunk.
        {"empty-data.png", greyPngOfChunks(4, 4, {{}, zlibStream(QByteArray(4 * 5 + 2 * 1024 * 1024, '\0')), {}})},
        {"empty-data-in-icon.ico", icon(greyPngOfChunks(4, 4, {{}, zlibStream(QByteArray(4 * 5, '\0'))}), 4, 4)},
        {"two-streams.png",
         greyPngOfChunks(4, 4, {zlibStream(QByteArray(4 * 5, '\0')), zlibStream(QByteArray(100, '\0'))})},
        {"after-the-end.png", greyPng(4, 4, QByteArray(4 * 5, '\0')) + pngChunk("IDAT", zlibStream("more"))},
        {"extensions.gif", withGifBlocks(gif(4, 3), gifExtension('\xfe', "mole") + QByteArray::fromHex("21f9040100000000"))},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!support::writeBytes(folder.filePath(QString::fromLatin1(name)), bytes)) {
            std::fprintf(stderr, "picture_seeds: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
