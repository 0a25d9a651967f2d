// How often a new mole shows for the mole speed a game sets: the real launcher
// window loads a game file, START runs its precise mole timer, and every tick
// is stamped on the monotonic clock after the mole has been shown.
// Usage: bench_moles [folder]   (default: $TMPDIR or /tmp)
#include "launcher/form1.h"
#include "support/boardcontrols.h"
#include "support/fakes.h"
#include "timing.h"
#include "ui/platform.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    const char* tmp = std::getenv("TMPDIR");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLocal8Bit(tmp ? tmp : "/tmp");
    const QString path = folder + QStringLiteral("/bench-moles.mogu");
    constexpr int kTicks = 12;

    std::printf("| msp in the file | Timer1 (ms) | mean ms between moles | fastest | slowest |\n");
    std::printf("|-----------------|------------:|------:|------:|------:|\n");
    for (const char* msp : std::initializer_list<const char*>{"200", "500", nullptr}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        file.write("[data]\r\nmogu=1\r\n");
        if (msp)
            file.write(QByteArray("msp=") + msp + "\r\n");
        file.close();

        fakes::Services fake;
        launcher::Form1 board(fake.services());
        board.loadGameFile(path);
        std::vector<double> stamps;
        QObject::connect(support::timer(board, "Timer1"), &QTimer::timeout, &app, [&] {
            stamps.push_back(bench::nowMs());
            if (int(stamps.size()) > kTicks)
                app.quit();
        });
        stamps.push_back(bench::nowMs());
        board.startRound();
        app.exec();

        std::vector<double> gaps;
        for (std::size_t i = 1; i < stamps.size(); ++i)
            gaps.push_back(stamps[i] - stamps[i - 1]);
        double sum = 0;
        for (double gap : gaps)
            sum += gap;
        std::printf("| %s | %d | %.1f | %.1f | %.1f |\n", msp ? msp : "(none)",
                    support::timer(board, "Timer1")->interval(), sum / double(gaps.size()),
                    *std::min_element(gaps.begin(), gaps.end()), *std::max_element(gaps.begin(), gaps.end()));
        std::fflush(stdout);
    }
    QFile::remove(path);
    return 0;
}
