// The built-in pictures and the files the build writes beside the programs.
#include "assets/builtin.h"
#include "settings/keys.h"
#include "settings/profilefile.h"
#include "support/bytes.h"
#include "support/files.h"
#include "support/profiletools.h"

#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using mogu::assets::Builtin;
using support::le16;
using support::le32;

namespace {

// The macro must expand to a string literal, because the compiler joins it with the "/" beside it.
QString kitFile(const char* name)
{
    return QStringLiteral(MOGU_KIT_DIR "/") + QLatin1String(name);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the table
// of rows for the test it is named after. The tests keep no state in the class, so they can run
// singly or in any order.
class TestAssets : public QObject {
    Q_OBJECT

private slots:
    // The pictures are 16-colour icons with a mask: no colour beyond 16, no half-transparent pixel.
    void builtinPictures_data()
    {
        // The column names and types must match the QFETCH lines of the test. "masked" says
        // whether the picture's four corners are transparent.
        QTest::addColumn<Builtin>("which");
        QTest::addColumn<bool>("masked");
        QTest::newRow("mole") << Builtin::Mole << true;
        QTest::newRow("hole") << Builtin::Hole << true;
        QTest::newRow("maker icon") << Builtin::MakerIcon << false;
        QTest::newRow("emblem") << Builtin::Emblem << true;
    }
    void builtinPictures()
    {
        QFETCH(Builtin, which);
        QFETCH(bool, masked);
        const QImage image = mogu::assets::image(which);
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                // Only opaque pixels count towards the 16 colours; whatever colour value lies
                // under a transparent pixel is never seen.
                if (alpha == 255)
                    colours.insert(image.pixel(x, y));
            }
        }
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
        // A masked picture must be clear at all four corners and an unmasked one opaque there; the
        // pixel near the middle is opaque in both cases.
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(qAlpha(image.pixel(corner)), masked ? 0 : 255);
        QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
        // Decoded once: every later caller shares the same pixels.
        QCOMPARE(mogu::assets::image(which).constBits(), image.constBits());
    }

    // The icons are read back by an independent reader pixel for pixel, mask included.
    void generatedIcons_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Builtin>("picture");
        QTest::newRow("mogu.ico") << kitFile("mogu.ico") << Builtin::Mole;
        QTest::newRow("kihon.ico") << kitFile("kihon.ico") << Builtin::Hole;
    }
    void generatedIcons()
    {
        QFETCH(QString, path);
        QFETCH(Builtin, picture);
        const QByteArray bytes = support::readBytes(path);
        // An icon file starts with a 6-byte header and a 16-byte directory entry, 22 bytes in all,
        // and the bitmap header takes 40 more. Checking the length first keeps the fixed offsets
        // below inside the data.
        QVERIFY2(bytes.size() >= 22 + 40, qPrintable(path));
        QCOMPARE(le16(bytes, 2), quint16(1));  // icon
        QCOMPARE(le16(bytes, 4), quint16(1));  // one image
        QCOMPARE(le16(bytes, 12), quint16(4)); // directory entry: bits per pixel
        const quint32 offset = le32(bytes, 18);
        // The entry holds the image's length at 14 and its position at 18. Their sum must be the
        // file's length, so the image runs to the very last byte with nothing after it.
        QCOMPARE(offset + le32(bytes, 14), quint32(bytes.size()));
        // The position comes from the file itself, so it is checked before the bitmap header is
        // read through it.
        QVERIFY(offset + 40 <= quint32(bytes.size()));
        QCOMPARE(le16(bytes, int(offset) + 14), quint16(4)); // bitmap header: bits per pixel

        QImageReader reader(path, "ico");
        // The reader may choose another pixel format; converting to ARGB32 makes the pixels
        // comparable with the built-in picture.
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(read.size(), QSize(32, 32));
        QCOMPARE(qAlpha(read.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(read.pixel(16, 16)), 255);
        const QImage expected = mogu::assets::image(picture);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb want = expected.pixel(x, y);
                const QRgb got = read.pixel(x, y);
                // Where the picture is transparent only the alpha must agree, since an icon's mask
                // does not keep the colour beneath; elsewhere the whole value must match.
                QVERIFY2(qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }

    void hitSound()
    {
        const QByteArray bytes = support::readBytes(kitFile("!!.wav"));
        // 44 bytes are the headers: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
        // start of the data chunk. More than that means there is some sound.
        QVERIFY(bytes.size() > 44);
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        // The RIFF length leaves out the first 8 bytes, the tag and the length field itself.
        QCOMPARE(le32(bytes, 4), quint32(bytes.size() - 8));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(le32(bytes, 16), quint32(16));
        QCOMPARE(le16(bytes, 20), quint16(1)); // PCM
        QCOMPARE(le16(bytes, 22), quint16(1)); // mono
        QCOMPARE(le32(bytes, 24), quint32(22050));
        // Bytes per second follow from the other fields: 22050 samples of 2 bytes, one channel,
        // make 44100.
        QCOMPARE(le32(bytes, 28), quint32(44100));
        QCOMPARE(le16(bytes, 32), quint16(2));
        QCOMPARE(le16(bytes, 34), quint16(16));
        QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
        const quint32 dataBytes = le32(bytes, 40);
        QCOMPARE(dataBytes, quint32(bytes.size() - 44));
        // Two bytes make one sample, so 8820 bytes would be 4410 samples, or 0.2 seconds.
        const double seconds = dataBytes / 2 / 22050.0;
        QVERIFY2(seconds > 0.1 && seconds < 0.25, qPrintable(QString::number(seconds)));
        int peak = 0;
        // Samples are signed 16-bit values. Widening to int before std::abs lets -32768 become
        // 32768, which 16 bits could not hold.
        for (quint32 at = 44; at < quint32(bytes.size()); at += 2)
            peak = std::max(peak, std::abs(int(qint16(le16(bytes, int(at))))));
        QVERIFY2(peak > 8000, qPrintable(QString::number(peak)));
    }

    // The sample holds exactly the 23 maker defaults: nothing stale, nothing missing.
    void sampleGame()
    {
        const QString path = kitFile("sample.mogu");
        const std::string file = QFile::encodeName(path).toStdString();
        for (const mogu::KeySpec& entry : mogu::kKeys) {
            // The fallback text tells a missing key from one that is present with an empty value.
            const std::string value = support::readProfileString(file, mogu::kSection, entry.key, "<missing>");
            QVERIFY2(value == entry.makerDefault, entry.key.data());
        }
        const QList<QByteArray> lines = support::readBytes(path).trimmed().split('\n');
        // The loop has found every key, so a count of one section line plus one line per key
        // leaves no room for an extra or repeated entry. Trimming the text first keeps the final
        // line end from counting as another line.
        QCOMPARE(lines.size(), 1 + int(mogu::kKeys.size()));
        QCOMPARE(lines.front().trimmed(), QByteArray("[data]"));
    }
};

// No window system is needed: QImage and QImageReader work with the plain QCoreApplication this
// macro makes.
QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"
