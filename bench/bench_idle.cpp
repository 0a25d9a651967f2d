// The launcher at rest after a round with hits: its board (Form1) with the
// real sound service, a game from the kit, a round of ten hits with the real
// hit sound, the score message answered at once; then the event loop alone
// for 10 s. Reports the process's CPU time and thread wake-ups over those
// 10 s, and the stream count and CPU of the sound server when PULSE_PID names
// one. --old-effect plays the hits the way the launcher used to (one
// QSoundEffect, stop() and play() per hit) for comparison.
// Usage: bench_idle [--old-effect]
#include "launcher/form1.h"
#include "support/boardcontrols.h"
#include "support/fakes.h"
#include "ui/platform.h"
#include "ui/qtservices.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// How the launcher played its hit sound before the sound module.
class OldEffectSound final : public ui::SoundService {
public:
    void prepare() override {}
    void load(const QString&, ui::OutsideFiles&) override {}
    void stop() override {}
    bool playAsync(const QString& fileName) override {
        if (!effect_) {
            effect_ = std::make_unique<QSoundEffect>();
            effect_->setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(fileName)));
        }
        effect_->stop();
        effect_->play();
        return true;
    }

private:
    std::unique_ptr<QSoundEffect> effect_;
};

void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Context switches of every thread of the process: each wake-up of a sleeping thread is one.
long long wakeUps() {
    long long total = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream status(("/proc/self/task/" + task + "/status").toStdString());
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atoll(line.substr(line.find(':') + 1).c_str());
        }
    }
    return total;
}

// utime + stime of another process, in seconds.
double processCpuSeconds(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = content.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(content.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15)
            ticks += std::atof(field.c_str());
        if (i == 15)
            break;
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    const bool oldEffect = QCoreApplication::arguments().contains(QStringLiteral("--old-effect"));
    const QString kit = QStringLiteral(MOGU_KIT_DIR);
    ui::setWorkingFolder(kit);

    fakes::Messages messages; // the score message is answered at once
    ui::QtFileChooser files;
    ui::QtSoundService kitSound(kit);
    OldEffectSound oldSound;
    ui::ClockRandomSource random;
    ui::QtProgramEnd end;
    ui::SoundService& sound = oldEffect ? static_cast<ui::SoundService&>(oldSound) : kitSound;
    launcher::Form1 board({messages, files, sound, random, end});
    board.show();
    if (!board.openGameFile(kit + QStringLiteral("/sample.mogu"))) {
        std::fprintf(stderr, "the kit's sample game did not load\n");
        return 1;
    }

    board.startRound();
    int hits = 0;
    while (hits < 10) {
        board.moleTick();
        for (int i = 0; i < 5; ++i) {
            if (support::hole(board, i)->picture() == board.m()) {
                board.holeClicked(i);
                ++hits;
                break;
            }
        }
        runEventsFor(300);
    }
    board.round.setRemaining("1");
    board.countdownTick(); // the round ends, its message answered
    runEventsFor(1000);    // the last sound plays out

    const long pulsePid = std::getenv("PULSE_PID") ? std::atol(std::getenv("PULSE_PID")) : 0;
    const double cpuBefore = cpuSeconds();
    const long long wakeUpsBefore = wakeUps();
    const double serverBefore = pulsePid ? processCpuSeconds(pulsePid) : 0;
    const double seconds = 10;
    runEventsFor(int(seconds * 1000));
    const double cpu = cpuSeconds() - cpuBefore;
    const long long woken = wakeUps() - wakeUpsBefore;
    const double server = pulsePid ? processCpuSeconds(pulsePid) - serverBefore : 0;

    const QString score = messages.shown.empty() ? QString() : messages.shown.back().text;
    std::printf("%s: score %s after %d hits; over %.0f s at rest: CPU %.3f %% of a core, %lld thread wake-ups "
                "(%.1f per second)",
                oldEffect ? "old QSoundEffect" : "sound module", qPrintable(score), hits, seconds,
                cpu / seconds * 100, woken, double(woken) / seconds);
    if (pulsePid)
        std::printf("; sound server CPU %.3f %% of a core", server / seconds * 100);
    std::printf("\n");
    std::fflush(stdout);
    if (const char* hold = std::getenv("MOGU_BENCH_HOLD")) // let the caller look at the server's streams
        runEventsFor(std::atoi(hold));
    return 0;
}
