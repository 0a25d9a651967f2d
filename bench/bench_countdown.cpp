// How far a 60-second round ends from 60 s: the real launcher window runs
// its precise timers from START until the score message, which the fake
// message service stamps. Takes a minute.
#include "launcher/form1.h"
#include "support/fakes.h"
#include "timing.h"
#include "ui/platform.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    ui::applyScalingPolicy();
    QApplication app(argc, argv);
    ui::prepareApplication(app);

    fakes::Services fake;
    launcher::Form1 board(fake.services());
    board.show();
    double endedMs = 0;
    fake.messages.onShow = [&] {
        endedMs = bench::nowMs();
        app.quit();
    };
    std::printf("one round of %s s with precise timers...\n", qPrintable(ui::fromUtf8(board.round.roundLength())));
    std::fflush(stdout);
    const double startedMs = bench::nowMs();
    board.startRound();
    app.exec();
    const double roundMs = endedMs - startedMs;
    std::printf("round ended after %.1f ms: %+.1f ms off 60 s\n", roundMs, roundMs - 60000);
    return 0;
}
