// The hit sound: which wave file plays, what counts as a playable wave, the
// one reading of it per loaded game, the stream that is closed once the sound
// is over or the round ends, and the beep when nothing plays.
#include "support/fakes.h"
#include "support/files.h"
#include "support/wave.h"
#include "ui/outsidefiles.h"
#include "ui/sound.h"
#include "ui/soundoutput.h"
#include "ui/wave.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using support::append16;
using support::append32;
using waves::chunk;
using waves::formatChunk;
using waves::riff;
using waves::wave16;

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void init() {
        game_ = std::make_unique<QTemporaryDir>();
        kit_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(game_->path());
        output_ = nullptr;
        modules_ = 0;
        beeps_ = 0;
        withModule_ = true;
        hitOpens_ = 0;
        sound_ = std::make_unique<ui::QtSoundService>(ui::QtSoundService::Hooks{
            .kitFolder = kit_->path(),
            .openOutput =
                [this]() -> std::unique_ptr<ui::SoundOutput> {
                    ++modules_;
                    if (!withModule_)
                        return nullptr;
                    auto output = std::make_unique<fakes::SoundOutput>();
                    output_ = output.get();
                    return output;
                },
            .beep = [this] { ++beeps_; },
            .openFile =
                [this](const char* path, int flags) {
                    ++hitOpens_;
                    return ::open(path, flags);
                }});
    }
    void cleanup() {
        sound_.reset();
        QVERIFY(workingFolder_.restore());
    }

    void parseWave_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("frameBytes");
        QTest::addColumn<qint64>("durationMs");

        QTest::newRow("16-bit mono, 150 ms") << wave16(22050, 3307) << 1 << 22050 << int(ui::SampleFormat::Int16)
                                             << 6614 << qint64(150);
        QTest::newRow("8-bit stereo") << riff(formatChunk(1, 2, 8000, 8) + chunk("data", QByteArray(16000, '\x80')))
                                      << 2 << 8000 << int(ui::SampleFormat::UInt8) << 16000 << qint64(1000);
        QTest::newRow("32-bit float") << riff(formatChunk(3, 1, 48000, 32) + chunk("data", QByteArray(48 * 4, '\0')))
                                      << 1 << 48000 << int(ui::SampleFormat::Float) << 192 << qint64(1);
        QByteArray extensible;
        append16(extensible, 0xFFFE);
        append16(extensible, 2);
        append32(extensible, 44100);
        append32(extensible, 44100 * 4);
        append16(extensible, 4);
        append16(extensible, 16);
        append16(extensible, 22);      // extension size
        append16(extensible, 16);      // valid bits
        append32(extensible, 3);       // channel mask
        append16(extensible, 1);       // sub-format: PCM
        extensible += QByteArray(14, '\x01');
        QTest::newRow("extensible 16-bit stereo")
            << riff(chunk("fmt ", extensible) + chunk("data", QByteArray(441 * 4, '\0'))) << 2 << 44100
            << int(ui::SampleFormat::Int16) << 1764 << qint64(10);
        QTest::newRow("odd-sized chunk before the data, padded")
            << riff(formatChunk(1, 1, 8000, 16) + chunk("LIST", "abc") + chunk("data", QByteArray(160, '\0'))) << 1
            << 8000 << int(ui::SampleFormat::Int16) << 160 << qint64(10);
        QTest::newRow("cut-off data, whole frames kept")
            << riff(formatChunk(1, 1, 8000, 16)) + "data" + QByteArray::fromHex("e8030000") + QByteArray(81, '\0')
            << 1 << 8000 << int(ui::SampleFormat::Int16) << 80 << qint64(5);
        QTest::newRow("lowest rate") << wave16(ui::kMinSampleRate, 80) << 1 << ui::kMinSampleRate
                                     << int(ui::SampleFormat::Int16) << 160 << qint64(10);
        QTest::newRow("highest rate") << wave16(ui::kMaxSampleRate, 192) << 1 << ui::kMaxSampleRate
                                      << int(ui::SampleFormat::Int16) << 384 << qint64(1);
    }
    void parseWave() {
        QFETCH(QByteArray, bytes);
        const std::optional<ui::Wave> wave = ui::parseWave(bytes);
        QVERIFY(wave);
        QTEST(wave->channels, "channels");
        QTEST(wave->sampleRate, "rate");
        QTEST(int(wave->format), "format");
        QTEST(int(wave->frames.size()), "frameBytes");
        QTEST(wave->durationMs(), "durationMs");
    }

    void notAWave_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("RIFF is not enough");
        QTest::newRow("24-bit") << riff(formatChunk(1, 1, 8000, 24) + chunk("data", QByteArray(30, '\0')));
        QTest::newRow("compressed") << riff(formatChunk(2, 1, 8000, 4) + chunk("data", QByteArray(30, '\0')));
        QTest::newRow("data before its format") << riff(chunk("data", QByteArray(30, '\0')) + formatChunk(1, 1, 8000, 16));
        QTest::newRow("block size that is no frame") << riff(formatChunk(1, 2, 8000, 16, 2) + chunk("data", QByteArray(8, '\0')));
        QTest::newRow("no channels") << riff(formatChunk(1, 0, 8000, 16) + chunk("data", QByteArray(8, '\0')));
        QTest::newRow("rate 0") << riff(formatChunk(1, 1, 0, 16) + chunk("data", QByteArray(8, '\0')));
        // An output's period at a rate below 50 Hz holds no whole frame.
        QTest::newRow("1 Hz") << wave16(1, 8);
        QTest::newRow("49 Hz") << wave16(49, 8);
        QTest::newRow("just below the lowest rate") << wave16(ui::kMinSampleRate - 1, 80);
        QTest::newRow("above the highest rate") << wave16(ui::kMaxSampleRate + 1, 80);
        QTest::newRow("no whole frame") << riff(formatChunk(1, 2, 8000, 16) + chunk("data", QByteArray(3, '\0')));
        QTest::newRow("no data chunk") << riff(formatChunk(1, 1, 8000, 16));
    }
    void notAWave() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ui::parseWave(bytes));
    }

    // The stream is open for the sound's length plus the margin and closed
    // after it; a hit while it plays starts the sound again from the top.
    void streamClosesAfterTheSound() {
        QVERIFY(support::writeBytes(QStringLiteral("!!.wav"), wave16(8000, 1200)));
        sound_->prepare();
        QCOMPARE(modules_, 1);
        QVERIFY(output_ && output_->started.empty());

        QVERIFY(sound_->playAsync(QStringLiteral("!!.wav")));
        QCOMPARE(output_->started.size(), std::size_t(1));
        QVERIFY(output_->playing);
        QVERIFY(sound_->releaseTimer().isActive());
        QVERIFY(sound_->releaseTimer().isSingleShot());
        QCOMPARE(sound_->releaseTimer().interval(), 150 + ui::kSoundReleaseMarginMs);

        QVERIFY(sound_->playAsync(QStringLiteral("!!.wav")));
        QCOMPARE(output_->started.size(), std::size_t(2));
        QVERIFY(sound_->releaseTimer().isActive());

        QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer*>(&sound_->releaseTimer()), "timeout"));
        QVERIFY(!output_->playing);
        QVERIFY(!sound_->releaseTimer().isActive());
        QCOMPARE(beeps_, 0);
        QCOMPARE(modules_, 1); // loaded once, kept for the next round
    }

    // Without the module, without an audio device, or without a playable file
    // the hit beeps, and no stream stays open.
    void beepsWhenNothingPlays_data() {
        QTest::addColumn<bool>("module");
        QTest::addColumn<bool>("device");
        QTest::addColumn<QByteArray>("file"); // written as the game's "!!.wav"; empty: none
        QTest::newRow("no module") << false << true << wave16(8000, 80);
        QTest::newRow("no audio device") << true << false << wave16(8000, 80);
        QTest::newRow("no file") << true << true << QByteArray();
        QTest::newRow("not a wave") << true << true << QByteArray("MZ\x90\0 not a sound");
    }
    void beepsWhenNothingPlays() {
        QFETCH(bool, module);
        QFETCH(bool, device);
        QFETCH(QByteArray, file);
        withModule_ = module;
        if (!file.isEmpty())
            QVERIFY(support::writeBytes(QStringLiteral("!!.wav"), file));
        sound_->prepare();
        if (output_)
            output_->succeed = device;

        QVERIFY(!sound_->playAsync(QStringLiteral("!!.wav")));
        QCOMPARE(beeps_, 1);
        QVERIFY(!sound_->releaseTimer().isActive());
        QVERIFY(!output_ || !output_->playing);
    }

    // The working folder's "!!.wav" (the game's own) comes first, the kit's
    // after it; a name that is no regular file is passed over without waiting.
    void lookupOrder_data() {
        QTest::addColumn<QString>("game"); // what the game folder holds as "!!.wav"
        QTest::addColumn<bool>("kitSound");
        QTest::addColumn<int>("playedRate"); // 0: the beep
        QTest::newRow("the game's own") << "wave" << true << 16000;
        QTest::newRow("none in the game, the kit's") << "" << true << 8000;
        QTest::newRow("a FIFO in the game, the kit's") << "fifo" << true << 8000;
        QTest::newRow("a folder in the game, the kit's") << "folder" << true << 8000;
        QTest::newRow("a broken one in the game, the kit's") << "broken" << true << 8000;
        QTest::newRow("a 1 Hz one in the game, the kit's") << "1 Hz" << true << 8000;
        QTest::newRow("one larger than the limit in the game, the kit's") << "huge" << true << 8000;
        QTest::newRow("a FIFO and no kit sound") << "fifo" << false << 0;
        QTest::newRow("a 1 Hz one and no kit sound") << "1 Hz" << false << 0;
    }
    void lookupOrder() {
        QFETCH(QString, game);
        QFETCH(bool, kitSound);
        QFETCH(int, playedRate);
        const QString name = QStringLiteral("!!.wav");
        if (kitSound)
            QVERIFY(support::writeBytes(QDir(kit_->path()).filePath(name), wave16(8000, 80)));
        if (game == "wave")
            QVERIFY(support::writeBytes(name, wave16(16000, 160)));
        else if (game == "1 Hz")
            QVERIFY(support::writeBytes(name, wave16(1, 10)));
        else if (game == "huge") // a whole wave, then a hole up to one byte past the limit
            QVERIFY(support::writeBytes(name, wave16(16000, 160)) && QFile::resize(name, ui::kMaxSoundFileBytes + 1));
        else if (game == "broken")
            QVERIFY(support::writeBytes(name, "RIFF\x04\0\0\0WAVE"));
        else if (game == "fifo")
            QCOMPARE(::mkfifo(name.toLocal8Bit().constData(), 0600), 0);
        else if (game == "folder")
            QVERIFY(QDir().mkdir(name));

        const bool played = sound_->playAsync(name);
        QCOMPARE(played, playedRate != 0);
        QCOMPARE(beeps_, played ? 0 : 1);
        if (played)
            QCOMPARE(output_->started.back().sampleRate, playedRate);
    }

    // The sound is looked up and read once, when the game is loaded: the hits
    // after it open no file, even when the file has changed or gone, and the
    // next load reads the file again.
    void readOncePerLoad() {
        const QString name = QStringLiteral("!!.wav");
        QVERIFY(support::writeBytes(name, wave16(16000, 160)));
        int loadOpens = 0;
        ui::OutsideFiles files([&](const char* path, int flags) {
            ++loadOpens;
            return ::open(path, flags);
        });
        sound_->load(name, files);
        QCOMPARE(loadOpens, 1);

        QVERIFY(support::writeBytes(name, wave16(1, 10)));
        for (int hit = 0; hit < 5; ++hit)
            QVERIFY(sound_->playAsync(name));
        QVERIFY(QFile::remove(name));
        QVERIFY(sound_->playAsync(name));
        QCOMPARE(output_->started.size(), std::size_t(6));
        QCOMPARE(output_->started.back().sampleRate, 16000);
        QCOMPARE(hitOpens_, 0);
        QCOMPARE(loadOpens, 1);

        QVERIFY(support::writeBytes(QDir(kit_->path()).filePath(name), wave16(8000, 80)));
        ui::OutsideFiles next;
        sound_->load(name, next);
        QVERIFY(sound_->playAsync(name));
        QCOMPARE(output_->started.back().sampleRate, 8000);
    }

    // A hit plays at most the first kMaxSoundMs of a long sound, and the end
    // of a round stops it and closes its stream.
    void longSoundIsCutAndStopped() {
        QVERIFY(support::writeBytes(QStringLiteral("!!.wav"), wave16(8000, 8000 * 60)));
        QVERIFY(sound_->playAsync(QStringLiteral("!!.wav")));
        QCOMPARE(output_->started.back().frames.size(), qsizetype(8000) * ui::kMaxSoundMs / 1000 * 2);
        QCOMPARE(sound_->releaseTimer().interval(), ui::kMaxSoundMs + ui::kSoundReleaseMarginMs);
        QVERIFY(output_->playing);

        sound_->stop();
        QVERIFY(!output_->playing);
        QVERIFY(!sound_->releaseTimer().isActive());
        QCOMPARE(beeps_, 0);
    }

    // The sound module built beside the programs loads and gives a stream,
    // whether or not this machine has an audio device.
    void moduleLoads() {
        QPluginLoader loader(QStringLiteral(MOGU_KIT_DIR "/" MOGU_SOUND_MODULE));
        auto* module = qobject_cast<ui::SoundModule*>(loader.instance());
        QVERIFY2(module, qPrintable(loader.errorString()));
        std::unique_ptr<ui::SoundOutput> output = module->createOutput();
        QVERIFY(output);
        const std::optional<ui::Wave> wave = ui::parseWave(wave16(8000, 80));
        QVERIFY(wave);
        output->start(*wave); // false without a device; either way it returns at once
        output->stop();
    }

private:
    support::WorkingFolder workingFolder_;
    std::unique_ptr<QTemporaryDir> game_, kit_;
    std::unique_ptr<ui::QtSoundService> sound_;
    fakes::SoundOutput* output_ = nullptr;
    int modules_ = 0;
    int beeps_ = 0;
    int hitOpens_ = 0; // opens by plays of a name not loaded before
    bool withModule_ = true;
};

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
