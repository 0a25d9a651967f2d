// Any bytes as a game file, opened by the real board under the offscreen
// platform, shown with its about window unfolded and played for a few ticks:
// nothing crashes or hangs, every text from the file shows as stored, the
// round length stays bounded and the score stays a number.
#include "launcher/form1.h"
#include "support/boardcontrols.h"
#include "launcher/form2.h"
#include "settings/textnum.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "support/files.h"
#include "ui/gamefile.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folder; // the game file beside a few pictures, a FIFO and a subfolder
QString gamePath;

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "fuzz_board: %s [%s]\n", what, qPrintable(detail));
    std::abort();
}

void require(bool ok, const char* what, const QString& detail = {}) {
    if (!ok)
        fail(what, detail);
}

void requireShownAsWritten(const QLabel* label, const QString& stored, const char* what) {
    require(label->textFormat() == Qt::PlainText, what, label->text());
    require(label->text() == stored, what, label->text());
}

void requireScoreIsANumber(const QLabel* p) {
    const std::optional<double> score = mogu::strictNumber(p->text().toStdString());
    require(score && std::isfinite(*score), "the score is no number", p->text());
}

void openAndPlay(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    require(support::writeBytes(gamePath, bytes), "cannot write the game file", gamePath);

    fakes::Services fake;
    launcher::Form1 board(fake.services());
    board.show();
    if (!board.openGameFile(gamePath)) {
        require(fake.messages.shown.size() == 1 && fake.end.count == 1, "a rejected file did not end the program");
        return;
    }
    require(fake.messages.shown.empty() && fake.end.count == 0, "an accepted file showed a message");

    const QString title = board.sGet_ini("title");
    require(board.windowHandle()->title() == title, "the caption shows otherwise", board.windowHandle()->title());
    require(ui::caption(&board) == title, "the caption reads back otherwise", ui::caption(&board));
    requireShownAsWritten(support::timeDisplay(board), ui::fromUtf8(board.round.roundLength()),
                          "the time display shows another round length");
    if (const std::optional<double> length = mogu::strictNumber(board.round.roundLength()))
        require(*length <= launcher::Round::kLongestRound, "a round longer than a day", ui::fromUtf8(board.round.roundLength()));
    board.grab();

    int aboutShows = 0;
    modal::lookThenClose<launcher::Form2>(&board, [&](launcher::Form2& about) {
        ++aboutShows;
        about.toggleStrip();
        requireShownAsWritten(about.sakusya, board.sakusya(), "the about window shows another author");
        requireShownAsWritten(about.http, board.http(), "the about window shows another home page");
        about.grab();
    });
    board.showAbout();
    require(aboutShows == 1, "the about window was not shown");

    // A few ticks of a round: the first hole's mole is hit, then the empty hole.
    fake.random.values = {0.0, 0.0};
    board.startRound();
    for (int tick = 0; tick < 2; ++tick) {
        board.moleTick();
        board.holeClicked(0);
        board.holeClicked(0);
        requireScoreIsANumber(support::scoreDisplay(board));
        board.countdownTick();
    }
    for (const fakes::Message& message : fake.messages.shown)
        require(message.title == title, "the score message has another title", message.title);
    board.grab();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(*argc, *argv);
    ui::prepareApplication(*app);

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mogu-fuzz-board-XXXXXX";
    require(mkdtemp(pattern.data()) != nullptr, "cannot create a work folder", QString::fromStdString(pattern));
    folder = pattern;
    // Names the dictionary uses: a mole, a hole in a subfolder, and a FIFO.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    require(picture.save(QString::fromStdString(folder + "/mogu.ico")), "cannot write a picture");
    mkdir((folder + "/pics").c_str(), 0700);
    picture.fill(Qt::black);
    require(picture.save(QString::fromStdString(folder + "/pics/kihon.bmp")), "cannot write a picture");
    require(mkfifo((folder + "/fifo.ico").c_str(), 0600) == 0, "cannot make a FIFO");
    gamePath = QString::fromStdString(folder + "/game.mogu");
    std::atexit([] {
        for (const char* name : {"/game.mogu", "/mogu.ico", "/pics/kihon.bmp", "/fifo.ico"})
            unlink((folder + name).c_str());
        rmdir((folder + "/pics").c_str());
        rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    openAndPlay(data, size);
    // What the windows left for the event loop (deferred deletes, updates) goes now.
    QCoreApplication::processEvents();
    return 0;
}
