// Damaged pictures never crash the load and never cost unbounded memory:
// truncated and bit-flipped BMP, ICO, GIF, JPEG and PNG files, and headers that
// claim a huge size, either load as a valid picture or give nothing; files
// made to be costly to decode give their first picture or nothing, and a
// decoder is handed no more work than the check measured. A name
// that is no regular file when it is opened gives nothing at once.
#include "ui/picturecheck.h"
#include "ui/picture.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/pngwork.h"
#include "support/process.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above what the largest accepted picture (kMaxPicturePixels at 8 bytes) needs.
constexpr long kMaxGrowthKb = 128 * 1024;

using support::put32;

QByteArray valid(const QByteArray& format) {
    if (format == "gif")
        return pictures::gif(24, 20);
    return pictures::encoded(pictures::sample(), format.constData());
}

// The same file with a header that claims far more pixels than it holds.
QList<QByteArray> huge(const QByteArray& format, const QByteArray& file) {
    QList<QByteArray> claims;
    if (format == "bmp") {
        for (const auto& [w, h] : {std::pair{30000, 30000}, {8000, 8000}, {4000, 4000}}) {
            QByteArray bytes = file;
            put32(bytes, 18, quint32(w));
            put32(bytes, 22, quint32(h));
            claims << bytes;
        }
    } else if (format == "ico") {
        // The entry's own bitmap header (after the 6-byte header and one 16-byte entry).
        QByteArray bytes = file;
        const quint32 offset = quint32(quint8(bytes[18])) | quint32(quint8(bytes[19])) << 8;
        put32(bytes, offset + 4, 100000);
        put32(bytes, offset + 8, 200000);
        claims << bytes;
    } else if (format == "gif") {
        // The logical screen at byte 6, the image's own size at byte 30; a
        // tall screen costs little memory but passes no size limit.
        QByteArray tall = file;
        tall.replace(6, 4, QByteArray::fromHex("18002823"));
        QByteArray screen = file;
        screen.replace(6, 4, QByteArray::fromHex("ffffffff"));
        QByteArray both = screen;
        both.replace(30, 4, QByteArray::fromHex("ffffffff"));
        claims << tall << screen << both;
    } else if (format == "jpg") {
        const qsizetype sof = file.indexOf(QByteArray::fromHex("ffc0"));
        QByteArray bytes = file;
        if (sof >= 0)
            bytes.replace(sof + 5, 4, QByteArray::fromHex("fff0fff0"));
        claims << bytes;
    }
    return claims;
}

bool plausible(const ui::Picture& picture) {
    return !picture.isEmpty() && mogu::withinPictureLimits(picture.image().width(), picture.image().height());
}

} // namespace

class TestFaultsPictures : public QObject {
    Q_OBJECT

private slots:
    void damagedPicturesLoadOrFail_data() {
        QTest::addColumn<QByteArray>("format");
        for (const char* format : {"bmp", "ico", "gif", "jpg", "png"})
            QTest::newRow(format) << QByteArray(format);
    }

    void damagedPicturesLoadOrFail() {
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
        const QByteArray file = valid(format);
        QVERIFY(support::writeBytes(path, file));
        const std::optional<ui::Picture> intact = ui::Picture::load(path);
        QVERIFY2(intact && plausible(*intact), "the undamaged picture must load");
        QCOMPARE(intact->image().size(), QSize(24, 20));

        const long before = support::peakKb();
        int loaded = 0, refused = 0;
        const auto tryLoad = [&](const QByteArray& bytes, const QString& what) {
            if (!support::writeBytes(path, bytes))
                return false;
            const std::optional<ui::Picture> picture = ui::Picture::load(path);
            if (picture && !plausible(*picture)) {
                qWarning("%s: %s loaded as an implausible picture", format.constData(), qPrintable(what));
                return false;
            }
            ++(picture ? loaded : refused);
            return true;
        };

        for (qsizetype length = 0; length < file.size(); length += length < 64 ? 1 : 7)
            QVERIFY(tryLoad(file.left(length), QStringLiteral("cut at %1").arg(length)));
        std::mt19937 random(4242);
        std::uniform_int_distribution<qsizetype> at(0, file.size() * 8 - 1);
        std::uniform_int_distribution<int> flips(1, 8);
        for (int variant = 0; variant < 300; ++variant) {
            QByteArray bytes = file;
            for (int n = flips(random); n > 0; --n) {
                const qsizetype bit = at(random);
                bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
            }
            QVERIFY(tryLoad(bytes, QStringLiteral("bit-flip variant %1").arg(variant)));
        }
        for (const QByteArray& claim : huge(format, file))
            QVERIFY(tryLoad(claim, QStringLiteral("a huge claim")));

        const long growth = support::peakKb() - before;
        qInfo("%s: %d damaged files loaded, %d gave nothing; peak memory grew by %ld KB", format.constData(), loaded,
              refused, growth);
        QVERIFY2(growth < kMaxGrowthKb, qPrintable(QStringLiteral("peak memory grew by %1 KB").arg(growth)));
    }

    // Files made to cost a decoder what no size limit sees: text chunks that
    // inflate, scans that each pass over the picture, frames walked to learn a
    // size. The check hands the decoder only the first picture (transparency
    // kept) or refuses the file, and the load gives that picture or nothing.
    void hostileContainers_data() {
        using Verdict = mogu::CheckedPicture::Verdict;
        using namespace pictures;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("transparentCorner");
        QTest::addColumn<QByteArrayList>("absent");  // what neither the decoder nor the picture may see
        QTest::addColumn<qsizetype>("keptAtMost"); // bytes handed to the decoder, 0 for any
        const auto row = [](const char* name, const QByteArray& file, const char* fileName, Verdict verdict,
                            QSize size = {}, bool transparent = false, QByteArrayList absent = {},
                            qsizetype keptAtMost = 0) {
            QTest::newRow(name) << file << QString::fromLatin1(fileName) << int(verdict) << size << transparent
                                << absent << keptAtMost;
        };
        const QSize small(24, 20);

        const QByteArray png = encoded(sample(), "png");
        QByteArray texts;
        for (int i = 0; i < 100; ++i)
            texts += compressedText(64 * 1024);
        row("PNG named .ico, 100 zTXt chunks", withPngChunks(png, texts), "mole.ico", Verdict::Accepted, small, true,
            {"zTXt", "Comment"});
        const QByteArray ancillary = pngChunk("tEXt", QByteArray("Title\0plain", 11))
                                   + pngChunk("iTXt", QByteArray("Title\0\0\0\0\0inter", 15))
                                   + pngChunk("iCCP", QByteArray("icc\0\0", 5) + qCompress(QByteArray(1000, 'p')).mid(4))
                                   + pngChunk("eXIf", "MM\0*") + pngChunk("sPLT", QByteArray("s\0\x08", 3))
                                   + pngChunk("acTL", QByteArray(8, '\0')) + pngChunk("fcTL", QByteArray(26, '\0'))
                                   + pngChunk("prVt", "private");
        row("PNG with texts, a profile, EXIF, a palette and animation", withPngChunks(png, ancillary), "mole.png",
            Verdict::Accepted, small, true, {"tEXt", "iTXt", "iCCP", "eXIf", "sPLT", "acTL", "fcTL", "prVt", "Title"});
        row("PNG with a critical chunk no decoder knows", withPngChunks(png, pngChunk("CRIT", "x")), "mole.png",
            Verdict::Damaged);
        QByteArray header = png.mid(16, 13);
        header.replace(0, 8, QByteArray::fromHex("0000138800001388")); // 5000 x 5000
        row("PNG claiming 5000 x 5000", png.left(8) + pngChunk("IHDR", header) + png.mid(33), "mole.png",
            Verdict::TooLarge);
        row("PNG without its data", png.left(33), "mole.png", Verdict::Damaged);
        const QByteArray rows = QByteArray(16 * 17, '\0');
        row("PNG whose data inflates to its rows", greyPng(16, 16, rows), "mole.png", Verdict::Accepted, QSize(16, 16));
        const QByteArray zeros(2 * 1024 * 1024, '\0');
        row("PNG whose data inflates 2 MB past its rows", greyPng(16, 16, rows + zeros), "mole.png",
            Verdict::TooCostly);
        // A decoder passes over empty data chunks and reads one stream to its end.
        const QByteArray past = zlibStream(rows + zeros);
        row("PNG with an empty data chunk before 2 MB past its rows", greyPngOfChunks(16, 16, {{}, past}), "mole.png",
            Verdict::TooCostly);
        row("PNG with 2 MB past its rows between empty data chunks",
            greyPngOfChunks(16, 16, {past.left(100), {}, {}, past.mid(100), {}}), "mole.png", Verdict::TooCostly);
        row("PNG whose data stream has no end", greyPngOfChunks(16, 16, {zlibStream(rows).chopped(4)}), "mole.png",
            Verdict::Damaged);
        row("PNG whose data stream asks for a preset dictionary",
            greyPngOfChunks(16, 16, {QByteArray::fromHex("78bb00000001") + zlibStream(rows).mid(2)}), "mole.png",
            Verdict::Damaged);
        row("PNG with a second stream of 2 MB after its rows",
            greyPngOfChunks(16, 16, {zlibStream(rows), zlibStream(zeros)}), "mole.png", Verdict::Accepted,
            QSize(16, 16));
        row("PNG with 2 MB of data after its end", greyPng(16, 16, rows) + pngChunk("IDAT", zlibStream(zeros)),
            "mole.png", Verdict::Accepted, QSize(16, 16), false, {}, greyPng(16, 16, rows).size());

        const QByteArray ico = encoded(sample(), "ico");
        row("icon holding a PNG with 100 zTXt chunks", icon(withPngChunks(png, texts), 24, 20), "mole.ico",
            Verdict::Accepted, small, true, {"zTXt", "Comment"});
        row("icon holding a PNG with an empty data chunk before 2 MB past its rows",
            icon(greyPngOfChunks(16, 16, {{}, past}), 16, 16), "mole.ico", Verdict::TooCostly);
        row("icon of three entries", icon(ico.mid(22), 24, 20, 3), "mole.ico", Verdict::Accepted, small, true, {},
            ico.size());
        QByteArray wide = ico.mid(22);
        put32(wide, 4, 100000);
        row("icon whose bitmap claims 100000 pixels across", icon(wide, 0, 20), "mole.ico", Verdict::TooLarge);

        const QByteArray jpeg = encoded(sample(), "jpeg", true);
        row("progressive JPEG, 1000 more scans", withScans(jpeg, kDcRefinementScan, 1000), "mole.jpg",
            Verdict::TooCostly);
        row("progressive JPEG, 100 more scans", withScans(jpeg, kDcRefinementScan, 100), "mole.jpg", Verdict::Accepted,
            small);
        QImage grey(2048, 2048, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        row("2048 x 2048 progressive JPEG, 150 more luma passes", withScans(encoded(grey, "jpeg", true), kLumaAcScan, 150),
            "mole.jpg", Verdict::TooCostly);
        const QByteArray comment = QByteArray::fromHex("fffe0010") + "secret comment";
        const QByteArray exif = QByteArray::fromHex("ffe1000a") + QByteArray("Exif\0\0MM", 8);
        row("JPEG with a comment and EXIF", jpeg.left(2) + comment + exif + jpeg.mid(2), "mole.jpg", Verdict::Accepted,
            small, false, {"secret comment", "Exif"});

        row("GIF of 100000 frames of 1 x 1", gif(1, 1, 100000), "mole.gif", Verdict::Accepted, QSize(1, 1), false, {},
            64);
        // 22 codes of the growing table fill 16 x 16 pixels; the rest would cost a decoder 4 million.
        row("GIF whose codes stand for far more pixels than its frame", lzwBomb(16, 16, 1000), "mole.gif",
            Verdict::Accepted, QSize(16, 16), false, {}, 128);
        const QByteArray blocks = gifExtension('\xfe', "secret comment")
                                + gifExtension('\xff', QByteArray("NETSCAPE2.0\x03\x01\0\0", 15))
                                + QByteArray::fromHex("21f9040100000000"); // colour 0 transparent
        row("GIF with a comment, an application block and a transparent colour", withGifBlocks(gif(24, 20), blocks),
            "mole.gif", Verdict::Accepted, small, true, {"secret comment", "NETSCAPE"});

        row("TIFF", QByteArray("II*\0") + QByteArray(100, '\0'), "mole.bmp", Verdict::NotAPicture);
        row("text", "not a picture", "mole.ico", Verdict::NotAPicture);
    }
    void hostileContainers() {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(int, verdict);
        QFETCH(QSize, size);
        QFETCH(bool, transparentCorner);
        QFETCH(QByteArrayList, absent);
        QFETCH(qsizetype, keptAtMost);

        const mogu::CheckedPicture checked = mogu::checkPicture(file.toStdString());
        QCOMPARE(int(checked.verdict), verdict);
        const QByteArray kept = QByteArray::fromStdString(checked.bytes);
        for (const QByteArray& part : absent)
            QVERIFY2(!kept.contains(part), part.constData());
        if (keptAtMost)
            QVERIFY2(kept.size() <= keptAtMost, qPrintable(QString::number(kept.size())));

        QTemporaryDir dir;
        QVERIFY(support::writeBytes(dir.filePath(name), file));
        const std::optional<ui::Picture> picture = ui::Picture::load(dir.filePath(name));
        QCOMPARE(bool(picture), bool(checked));
        if (!picture)
            return;
        QCOMPARE(QSize(checked.width, checked.height), size);
        QCOMPARE(picture->image().size(), size);
        QCOMPARE(picture->image().pixelColor(0, 0).alpha() == 0, transparentCorner);
        // What was left out changes no pixel: the decoder makes the same of the whole file.
        QCOMPARE(picture->image().convertToFormat(QImage::Format_ARGB32),
                 QImage::fromData(file).convertToFormat(QImage::Format_ARGB32));
        const QString texts = picture->image().textKeys().join(' ') + picture->image().text();
        for (const QByteArray& part : absent)
            QVERIFY2(!texts.contains(QString::fromLatin1(part)), qPrintable(texts));
        // However its data is cut up, a PNG handed on inflates to its rows and the slack at most.
        if (const std::string_view png = pngwork::pngIn(checked.bytes); !png.empty()) {
            const std::int64_t bound = pngwork::inflateBound(checked.width, checked.height, mogu::kMaxPngSlack);
            QCOMPARE_LE(pngwork::inflatedBytes(png, bound), bound);
        }
    }

    // A FIFO put in the picture's place just before the open (where a check
    // made before the open saw a picture), a FIFO, a link to one, a device and
    // a folder: each gives nothing, and no open waits for a writer.
    void onlyRegularFilesAreRead_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"FIFO swapped in at the open", "FIFO", "link to a FIFO", "/dev/zero", "folder"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void onlyRegularFilesAreRead() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = dir.filePath(QStringLiteral("picture.bmp"));
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(support::writeBytes(picture, valid("bmp")));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        QString name = picture;
        bool swap = false;
        if (kind == "FIFO") {
            name = fifo;
        } else if (kind == "link to a FIFO") {
            name = dir.filePath(QStringLiteral("link.bmp"));
            QCOMPARE(symlink(QFile::encodeName(fifo).constData(), QFile::encodeName(name).constData()), 0);
        } else if (kind == "/dev/zero") {
            name = kind;
        } else if (kind == "folder") {
            name = dir.path();
        } else {
            swap = true;
        }

        int opens = 0;
        bool blocking = false;
        const ui::Picture::OpenCall open = [&](const char* path, int flags) {
            ++opens;
            if (swap)
                rename(QFile::encodeName(fifo).constData(), path);
            blocking = blocking || !(flags & O_NONBLOCK);
            return ::open(path, flags | O_NONBLOCK);
        };
        QVERIFY(!ui::Picture::load(name, open));
        QCOMPARE(opens, 1);
        QVERIFY2(!blocking, "an open that waits for a FIFO's writer");
    }
};

QTEST_GUILESS_MAIN(TestFaultsPictures)
#include "tst_faults_pictures.moc"
