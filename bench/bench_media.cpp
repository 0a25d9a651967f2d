// The costliest files a game's folder can hold, each game loaded by the real
// board with the real hit sound (the kit's sound module) in a process of its
// own: pictures whose decoders do more than their size says, hit sounds that
// are long or slow, and names that make the load search folders. For each:
// the load's time and how far its peak memory grew, and the median time of a
// hit (the click, its sound and the board's repaint). A process that dies is
// reported with its signal.
// Usage: bench_media [folder]   (default: $TMPDIR or /tmp; about 40 MB in 120,000 files)
#include "launcher/form1.h"
#include "support/fakes.h"
#include "support/files.h"
#include "support/game.h"
#include "support/pictures.h"
#include "support/wave.h"
#include "timing.h"
#include "ui/platform.h"
#include "ui/sound.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

extern char** environ;

namespace {

using namespace pictures;

struct Shape {
    const char* name;
    const char* folder; // beside the game file, under the bench's own folder
    const char* mname;  // the picture the game names, "" for none
};

const Shape kShapes[] = {
    {"a 32 x 32 icon (as the kit's)", "icon", "mogu.ico"},
    {"PNG named .ico, 100 zTXt of 8 MB", "png-texts", "mogu.ico"},
    {"an icon holding that PNG", "icon-png", "mogu.ico"},
    {"JPEG 4096 x 4096, 10,000 scans", "jpeg-4096", "mogu.jpg"},
    {"JPEG 2048 x 2048, 10,000 scans", "jpeg-2048", "mogu.jpg"},
    {"JPEG 2048 x 2048, 300 scans", "jpeg-300", "mogu.jpg"},
    {"GIF 16 x 16, 3 MB of codes of 4,090 pixels", "gif-lzw", "mogu.gif"},
    {"PNG 16 x 16, then 2 GB of zeros (2 MB)", "png-zeros", "mogu.png"},
    {"GIF, 500,000 frames of 1 x 1", "gif-500k", "mogu.gif"},
    {"GIF, 250,000 frames of 1 x 1", "gif-250k", "mogu.gif"},
    {"PNG 2048 x 2048", "png-2048", "mogu.png"},
    {"GIF 2048 x 2048", "gif-2048", "mogu.gif"},
    {"a hit sound of 16 MB (87 s)", "sound-long", ""},
    {"a hit sound at 1 Hz", "sound-1hz", ""},
    {"a name 60 deep, 20,000 files", "deep", ""},
    {"100,000 files, no hit sound", "wide", ""},
};

// A grey 16 x 16 PNG whose compressed rows go on with `extra` bytes of zeros.
QByteArray zeroBombPng(qint64 extra) {
    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray compressed;
    QByteArray rows(16 * 17, '\0');
    const QByteArray zeros(64 * 1024 * 1024, '\0');
    const auto feed = [&](const QByteArray& input, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        stream.avail_in = uInt(input.size());
        char out[65536];
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(rows, Z_NO_FLUSH);
    for (qint64 done = 0; done < extra; done += zeros.size())
        feed(zeros, Z_NO_FLUSH);
    feed({}, Z_FINISH);
    deflateEnd(&stream);
    const QByteArray png = greyPng(16, 16, rows);
    const qsizetype data = png.indexOf("IDAT") - 4;
    return png.left(data) + pngChunk("IDAT", compressed) + pngChunk("IEND", {});
}

QByteArray flatJpeg(int side, int extraScans) {
    QImage grey(side, side, QImage::Format_RGB32);
    grey.fill(QColor(120, 130, 140));
    return withScans(encoded(grey, "jpeg", true), kDcRefinementScan, extraScans);
}

bool make(const QString& root) {
    const QDir dir(root);
    const auto put = [&](const char* folder, const char* name, const QByteArray& bytes) {
        return dir.mkpath(QString::fromLatin1(folder))
            && support::writeBytes(dir.filePath(QString::fromLatin1(folder) + '/' + QString::fromLatin1(name)), bytes);
    };
    // Just below the 8,000,000 bytes a chunk may inflate to, each under a key of its own.
    QByteArray texts;
    for (int i = 0; i < 100; ++i)
        texts += compressedText(7990000, "Comment" + QByteArray::number(i));
    const QByteArray png = encoded(sample(32, 32), "png");
    QImage flat(2048, 2048, QImage::Format_ARGB32);
    flat.fill(QColor(128, 64, 0));
    bool ok = put("icon", "mogu.ico", encoded(sample(32, 32), "ico"))
           && put("png-texts", "mogu.ico", withPngChunks(png, texts))
           && put("icon-png", "mogu.ico", icon(withPngChunks(png, texts), 32, 32))
           && put("jpeg-4096", "mogu.jpg", flatJpeg(4096, 10000))
           && put("jpeg-2048", "mogu.jpg", flatJpeg(2048, 10000))
           && put("jpeg-300", "mogu.jpg", flatJpeg(2048, 290)) // and the writer's own 10
           && put("gif-lzw", "mogu.gif", lzwBomb(16, 16, 2000000))
           && put("png-zeros", "mogu.png", zeroBombPng(qint64(2) * 1024 * 1024 * 1024))
           && put("gif-500k", "mogu.gif", gif(1, 1, 500000)) && put("gif-250k", "mogu.gif", gif(1, 1, 250000))
           && put("png-2048", "mogu.png", encoded(flat, "png")) && put("gif-2048", "mogu.gif", gif(2048, 2048))
           && put("sound-long", "!!.wav", waves::wave16(48000, (16 * 1024 * 1024 - 44) / 4, 2))
           && put("sound-1hz", "!!.wav", waves::wave16(1, 4));

    // A link to its own folder among 20,000 files, and a picture name that goes
    // through it 60 times in another letter case.
    ok = ok && put("deep", "mogu.ico", encoded(sample(32, 32), "ico"))
      && QFile::link(QStringLiteral("."), dir.filePath(QStringLiteral("deep/a")));
    for (int i = 0; ok && i < 20000; ++i)
        ok = put("deep", qPrintable(QStringLiteral("file%1.txt").arg(i)), QByteArray());
    for (int i = 0; ok && i < 100000; ++i)
        ok = put("wide", qPrintable(QStringLiteral("file%1.txt").arg(i)), QByteArray());

    for (const Shape& shape : kShapes) {
        QByteArray mname = shape.mname;
        if (QByteArray(shape.folder) == "deep")
            mname = QByteArray("A/").repeated(60) + "MOGU.ICO";
        ok = ok && put(shape.folder, "game.mogu", support::gameFile({{"mogu", "1"}, {"mname", mname}}));
    }
    return ok;
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Loads the shape's game, then hits the mole 20 times; prints "load-ms
// growth-kb hit-ms picture sound".
int runShape(int argc, char* argv[], const QString& root, const Shape& shape) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    fakes::Services fake;
    ui::QtSoundService sound(QStringLiteral(MOGU_KIT_DIR));
    launcher::Form1 board({fake.messages, fake.files, sound, fake.random, fake.end});
    board.show();
    QCoreApplication::processEvents();

    const QString folder = QDir(root).filePath(QString::fromLatin1(shape.folder));
    ui::setWorkingFolder(folder);
    const long before = peakKb();
    const double start = bench::nowMs();
    if (!board.loadGameFile(folder + QStringLiteral("/game.mogu")))
        return 1;
    const double loadMs = bench::nowMs() - start;
    const long growth = peakKb() - before;
    const bool picture = !board.m().isEmpty();

    // A refused picture leaves no mole to hit: one of the kit's size stands in.
    if (!picture) {
        QImage mole(32, 32, QImage::Format_ARGB32);
        mole.fill(Qt::red);
        board.setMolePicture(ui::Picture(mole));
    }
    board.startRound();
    std::vector<double> hits;
    for (int hit = 0; hit < 20; ++hit) {
        fake.random.values = {0.0};
        board.moleTick();
        board.repaint();
        const double before = bench::nowMs();
        board.holeClicked(0);
        board.repaint();
        hits.push_back(bench::nowMs() - before);
    }
    // The last sound plays on, as it would after a hit in a round.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    const bool plays = sound.playAsync(QStringLiteral("!!.wav"));
    std::printf("%.1f %ld %.2f %s %s\n", loadMs, growth, bench::median(hits),
                *shape.mname ? (picture ? "loads" : "refused") : "-", plays ? "plays" : "beeps");
    // Qt Multimedia's sound server connection can abort while it is torn down
    // at exit; that is no part of what is measured here.
    std::fflush(stdout);
    _exit(0);
}

struct Child {
    std::string out;
    int status = 0;
};

Child spawn(const std::vector<std::string>& args) {
    Child child;
    int fds[2];
    if (pipe(fds) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            child.out.append(buffer, std::size_t(got));
        else if (errno != EINTR)
            break;
    }
    close(fds[0]);
    if (spawned == 0)
        waitpid(pid, &child.status, 0);
    return child;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = argc > 1 && argv[1][0] != '-' ? argv[1] : (tmp && *tmp ? tmp : "/tmp");
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return make(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "--shape") == 0) {
        alarm(600); // a shape that never ends is reported as killed
        return runShape(argc, argv, QString::fromLocal8Bit(argv[4]), kShapes[std::atoi(argv[3])]);
    }

    const std::string self = std::string("/proc/") + std::to_string(getpid()) + "/exe";
    char exe[4096] = {};
    if (readlink(self.c_str(), exe, sizeof exe - 1) < 0)
        return 1;
    const std::string root = folder + "/mogu-bench-media." + std::to_string(getpid());
    std::printf("hostile game folders: each game loaded in a process of its own (%s)\n", folder.c_str());
    const Child made = spawn({exe, "--make", "-", root});
    if (!WIFEXITED(made.status) || WEXITSTATUS(made.status) != 0) {
        std::fprintf(stderr, "bench_media: could not write the files into %s\n", root.c_str());
        return 1;
    }
    std::printf("| game folder | load (ms) | peak memory growth (MB) | hit (ms) | picture | hit sound |\n");
    std::printf("|---|---:|---:|---:|---|---|\n");
    for (std::size_t i = 0; i < std::size(kShapes); ++i) {
        const Child child = spawn({exe, "--shape", "-", std::to_string(i), root});
        double loadMs = 0, hitMs = 0;
        long growthKb = 0;
        char picture[16] = {}, sound[16] = {};
        if (WIFSIGNALED(child.status)) {
            std::printf("| %s | killed by signal %d (%s) | | | | |\n", kShapes[i].name, WTERMSIG(child.status),
                        strsignal(WTERMSIG(child.status)));
        } else if (std::sscanf(child.out.c_str(), "%lf %ld %lf %15s %15s", &loadMs, &growthKb, &hitMs, picture, sound)
                   == 5) {
            std::printf("| %s | %.1f | %.1f | %.2f | %s | %s |\n", kShapes[i].name, loadMs, double(growthKb) / 1024,
                        hitMs, picture, sound);
        } else {
            std::printf("| %s | failed (exit %d) | | | | |\n", kShapes[i].name, WEXITSTATUS(child.status));
        }
        std::fflush(stdout);
    }
    QDir(QString::fromStdString(root)).removeRecursively();
    return 0;
}
