// Damaged pictures never crash the load and never cost unbounded memory:
// truncated and bit-flipped BMP, ICO, GIF and JPEG files, and headers that
// claim a huge size, either load as a valid picture or give nothing. A name
// that is no regular file when it is opened gives nothing at once.
#include "ui/picture.h"
#include "support/files.h"
#include "support/process.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above what the largest accepted picture (kMaxPicturePixels at 4 bytes) needs.
constexpr long kMaxGrowthKb = 320 * 1024;

QImage sample() {
    QImage image(24, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor(128, 64, 0));
    painter.drawEllipse(2, 2, 18, 15);
    painter.fillRect(0, 16, 24, 4, Qt::green);
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void put16(QByteArray& bytes, qsizetype at, quint16 v) {
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}

void put32(QByteArray& bytes, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Qt writes no GIF: a four-colour one by hand. A clear code after every two
// pixels keeps every LZW code three bits wide.
QByteArray gif(int width, int height) {
    QByteArray bytes = "GIF89a";
    bytes += QByteArray(4, '\0');
    put16(bytes, 6, quint16(width));
    put16(bytes, 8, quint16(height));
    bytes += QByteArray::fromHex("910000" "000000" "ff0000" "00ff00" "804000");
    bytes += QByteArray::fromHex("2c00000000") + QByteArray(5, '\0');
    put16(bytes, bytes.size() - 5, quint16(width));
    put16(bytes, bytes.size() - 3, quint16(height));
    bytes += char(2); // LZW minimum code size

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
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    return bytes + QByteArray("\0;", 2);
}

QByteArray valid(const QByteArray& format) {
    if (format == "gif")
        return gif(24, 20);
    return encoded(sample(), format.constData());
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
    const QSize size = picture.image().size();
    return !picture.isEmpty() && !picture.image().isNull() && size.width() <= ui::kMaxPictureSide
        && size.height() <= ui::kMaxPictureSide && qint64(size.width()) * size.height() <= ui::kMaxPicturePixels;
}

} // namespace

class TestFaultsPictures : public QObject {
    Q_OBJECT

private slots:
    void damagedPicturesLoadOrFail_data() {
        QTest::addColumn<QByteArray>("format");
        for (const char* format : {"bmp", "ico", "gif", "jpg"})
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
